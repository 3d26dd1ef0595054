// SIGTERM, SIGINT and SIGHUP end the run: the loop sees Requested() and shuts down in order (the store
// is committed write by write, so nothing set is lost). A frame that does not end within kGraceSeconds
// of the signal, or a second signal, ends the process at once with 128 + the signal's number and one
// line on standard error.
#pragma once

class TerminationSignal {
 public:
  static constexpr unsigned kGraceSeconds = 3;
  // Installs the handlers; safe to call more than once.
  static void Install();
  static bool Requested();
  static int Signal();  // the signal received, 0 when none
};

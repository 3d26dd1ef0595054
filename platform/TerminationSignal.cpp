/*
 * Turns the first termination signal into a flag for the loop to poll and starts an alarm; a
 * second signal, or the alarm going off first, ends the process from inside the handler.
 */
#include "platform/TerminationSignal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {
volatile sig_atomic_t g_signal = 0;

void Say(const char* text) {
  size_t n = 0;
  while (text[n]) n++;
  [[maybe_unused]] ssize_t written = write(STDERR_FILENO, text, n);
}

// Only async-signal-safe calls below: write, alarm, _exit.
void OnAlarm(int) {
  Say("douse: stopped by a termination signal while a frame was still running\n");
  // For SIGTERM, number 15, the exit code is 143.
  _exit(128 + (g_signal ? int(g_signal) : SIGTERM));
}

void OnSignal(int sig) {
  if (g_signal) {
    Say("douse: stopped by a second termination signal\n");
    _exit(128 + sig);
  }
  g_signal = sig;
  alarm(TerminationSignal::kGraceSeconds);
}
}  // namespace

void TerminationSignal::Install() {
  static std::atomic<bool> installed{false};
  // The exchange lets only the first caller through, even when threads race.
  if (installed.exchange(true)) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnSignal;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  sa.sa_handler = OnAlarm;
  sigaction(SIGALRM, &sa, nullptr);
}

bool TerminationSignal::Requested() { return g_signal != 0; }
int TerminationSignal::Signal() { return int(g_signal); }

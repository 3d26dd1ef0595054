// The flags of the douse binary.
#pragma once
#include <optional>
#include <string>

struct Options {
  bool headless = false;
  std::string dataDir;               // empty: the platform's per-user folder
  std::string script;                // a file, or "-" for standard input
  std::optional<long long> frames;   // stop after N frames
  std::optional<int> seed;
  std::string screenshot;            // a PNG of the last frame
  bool help = false;
};

class CommandLine {
 public:
  // Throws std::invalid_argument with a one-line message on an unknown flag or a bad value.
  static Options Parse(int argc, char** argv);
  static const char* Usage();
};

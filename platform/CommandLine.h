// The flags of a run of the game or of an example program (the README lists them):
//   [--headless] [--data-dir DIR] [--script FILE|-] [--frames N] [--seed N] [--screenshot FILE] [--help]
// A program that keeps no data between runs (every example) has no --data-dir.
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
  // `withDataDir`: the program keeps files and takes --data-dir.
  static Options Parse(int argc, char** argv, bool withDataDir = true);
  static std::string Usage(const std::string& program = "douse", bool withDataDir = true);
};

/*
 * Turns command-line arguments into Options and builds the help text. Parse walks the arguments
 * once, accepting values as "--flag value" or "--flag=value", and throws at the first one it can't
 * accept. Asking for help doesn't end the walk, so a bad flag after --help still throws.
 */
#include "platform/CommandLine.h"

#include <stdexcept>

namespace {
// Accepts the text only if the whole of it is a number in range, both ends included. For "12x" the
// conversion stops after 2 of 3 characters, so it is refused.
long long ParseInteger(const std::string& flag, const std::string& v, long long lo, long long hi) {
  size_t used = 0;
  long long n = 0;
  try {
    n = std::stoll(v, &used, 10);
  } catch (...) {
    // Text without a number and overflow both throw in stoll; zero sends them to the same error
    // below.
    used = 0;
  }
  if (used == 0 || used != v.size() || n < lo || n > hi)
    throw std::invalid_argument(flag + ": \"" + v + "\" is not a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
  return n;
}
}  // namespace

std::string CommandLine::Usage(const std::string& program, bool withDataDir) {
  std::string dataDir = withDataDir ? " [--data-dir DIR]" : "";
  std::string text =
      "usage: " + program + " [--headless]" + dataDir +
      " [--script FILE|-] [--frames N] [--seed N] [--screenshot FILE] [--help]\n"
      "  --headless         no window and no audio; frames run on a virtual clock of 1/60 s each\n";
  if (withDataDir) text += "  --data-dir DIR     where the game keeps its files (default: the per-user data folder)\n";
  text +=
      "  --script FILE      run an automation script ('-' reads standard input)\n"
      "  --frames N         stop after N frames\n"
      "  --seed N           seed every clock-seeded random generator with N\n"
      "  --screenshot FILE  write a PNG of the last frame\n"
      "  --help             this text\n";
  return text;
}

Options CommandLine::Parse(int argc, char** argv, bool withDataDir) {
  Options o;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    std::string value;
    bool hasInline = false;
    // Splits at the first '=', so "--script=a=b" gives the flag "--script" and the value "a=b".
    if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
      value = a.substr(a.find('=') + 1);
      a = a.substr(0, a.find('='));
      hasInline = true;
    }
    // Without an inline value this takes the following argument and advances i, so the loop
    // doesn't read it as a flag. Call it once per flag.
    auto next = [&]() -> std::string {
      if (hasInline) return value;
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    // A switch given a value, such as "--headless=1", matches no branch and ends as an unknown
    // flag, as does --data-dir when withDataDir is false.
    if (a == "--headless" && !hasInline) o.headless = true;
    else if (a == "--help" && !hasInline) o.help = true;
    else if (a == "--data-dir" && withDataDir) {
      o.dataDir = next();
      // An inline form such as "--data-dir=" gets this far with an empty value.
      if (o.dataDir.empty()) throw std::invalid_argument("--data-dir: empty path");
    } else if (a == "--script") {
      o.script = next();
      if (o.script.empty()) throw std::invalid_argument("--script: empty path");
    } else if (a == "--frames") o.frames = ParseInteger(a, next(), 0, 1000000000000LL);
    else if (a == "--seed") o.seed = int(ParseInteger(a, next(), -2147483648LL, 2147483647LL));
    else if (a == "--screenshot") {
      o.screenshot = next();
      if (o.screenshot.empty()) throw std::invalid_argument("--screenshot: empty path");
    } else throw std::invalid_argument("unknown flag \"" + std::string(argv[i]) + "\"");
  }
  return o;
}

// The automation script: plain text, one command a line, `#` starts a comment.
//
// Verbs: wait S | frames N | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 S | click NAME | shot FILE |
//        dump FILE|- | expect PATH OP VALUE | quit, and verbs that subsystems add (ScriptRunner::AddVerb).
// Coordinates are in the 1080 x 1920 reference screen, origin at the top left.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Math.h"
#include "platform/ScriptTask.h"

struct ScriptCommand {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;  // quotes removed
};

class ScriptRunner;

struct ScriptVerb {
  int minArgs = 0, maxArgs = 0;
  // Checks the arguments at load time; returns an error text or empty.
  std::function<std::string(const std::vector<std::string>&)> check;
  std::function<ScriptTask(ScriptRunner&, const ScriptCommand&)> run;
};

// What the script needs from the subsystems that are present; each is optional.
struct ScriptHooks {
  std::function<bool(const std::string& name, std::string& error)> click;
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  // Frames are drawn (true) or only simulated; play is the same either way.
  std::function<void(bool on)> drawing;
};

class ScriptRunner {
 public:
  // Parses and checks a whole script; throws ScriptFailure{2, "<source>:<line>: ..."} on an unknown verb or bad argument.
  static std::vector<ScriptCommand> Parse(const std::string& text, const std::string& source);
  static void AddVerb(const std::string& name, ScriptVerb verb);
  static ScriptHooks& Hooks();

  ScriptRunner(std::vector<ScriptCommand> commands, std::string source);

  // Before each frame: runs commands until one needs frames to pass. False once the script is over.
  bool BeforeFrame();
  bool Finished() const { return m_finished; }
  int ExitCode() const { return m_exitCode; }
  const std::string& Source() const { return m_source; }

  // Helpers for verbs.
  static ScriptTask Frames(int n);
  static ScriptTask Drag(Vec2 from, Vec2 to, float seconds);
  std::string Where(const ScriptCommand& c) const { return m_source + ":" + std::to_string(c.line); }
  // The number an argument spells, checked against [lo, hi] before anything converts it (by default the
  // range of a float, which every coordinate and time becomes); throws std::invalid_argument with a
  // short text ("\"1e309\" is not a number from 0 to 35791394").
  static double Number(const std::string& s, double lo = -3.4028234663852886e38, double hi = 3.4028234663852886e38);
  // The longest wait a script can ask for: 2^31 - 1 frames of 1/60 s.
  static constexpr double kMaxSeconds = 35791394.0;
  static constexpr double kMaxFrames = 2147483647.0;
  // Frames of 1/60 s in a number of seconds already checked against [0, kMaxSeconds].
  static int FramesOf(double seconds);

  // Reads a dotted path ("houses.0.out") in a dump; empty when absent.
  static std::optional<nlohmann::json> Lookup(const nlohmann::json& dump, const std::string& path);
  // Compares as `expect` does; false when the kinds differ.
  static bool Compare(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected);

 private:
  static std::map<std::string, ScriptVerb>& Verbs();
  std::vector<ScriptCommand> m_commands;
  std::string m_source;
  size_t m_next = 0;
  ScriptTask m_current;
  int m_framesLeft = 0;
  bool m_finished = false;
  int m_exitCode = 0;
};

/*
 * Runs text scripts that drive the engine one frame at a time. Parse registers the built-in verbs
 * and checks the whole script against the verb table before anything runs. BeforeFrame, called
 * ahead of each frame, then starts commands in order; each verb yields a coroutine task that
 * either waits some frames or finishes at once, letting the next command run in the same frame.
 * Verbs reach the interface and drawing through the shared hooks, and fail when a hook is not set.
 * Script failures carry code 2 from parsing and 1 from running.
 */
#include "platform/ScriptRunner.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <iostream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Quote.h"

namespace {
// A quote opens a text just at the start of a token and there is no escape: a"b c" splits into a"b
// and c". A closing quote ends the token even without a following space. On an unclosed quote the
// tokens so far are returned with badQuote set.
std::vector<std::string> SplitArgs(const std::string& line, bool& badQuote) {
  std::vector<std::string> out;
  badQuote = false;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
    if (i >= line.size()) break;
    std::string tok;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) { badQuote = true; return out; }
      tok = "\"" + line.substr(i + 1, end - i - 1) + "\"";  // keep the quotes: expect tells texts from numbers
      i = end + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
    }
    out.push_back(tok);
  }
  return out;
}

// Text without a surrounding pair comes back unchanged, so names without spaces may be written
// bare.
std::string Unquote(const std::string& s) {
  return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

// Answers with the first bad argument's message; an empty string means the check passed.
std::string NumbersCheck(const std::vector<std::string>& a) {
  for (auto& s : a) {
    try {
      ScriptRunner::Number(s);
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
  }
  return "";
}

// One argument from 0 to hi.
std::function<std::string(const std::vector<std::string>&)> RangeCheck(double hi) {
  // hi is captured by value because the check outlives this call in the verb table. Parse verifies
  // the argument count first, so a[0] exists.
  return [hi](const std::vector<std::string>& a) -> std::string {
    try {
      ScriptRunner::Number(a[0], 0, hi);
    } catch (const std::invalid_argument& e) {
      return e.what();
    }
    return "";
  };
}

Vec2 PointArg(const std::vector<std::string>& a, size_t i) {
  return {float(ScriptRunner::Number(a[i])), float(ScriptRunner::Number(a[i + 1]))};
}

// The frame's wait keeps events apart: a down and an up on successive lines fall into different
// frames. The point is taken by value, as the coroutine outlives the caller's temporary.
ScriptTask PointerTask(PointerPhase phase, Vec2 p) {
  Input::Push({phase, p});
  co_await AdvanceFrames{1};
}

// Quotes are tested first, so "true" in quotes stays a text while a bare true becomes a boolean.
// Anything that is neither a keyword nor a number throws from Number.
nlohmann::json ParseValue(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  if (s == "true") return true;
  if (s == "false") return false;
  if (s == "null") return nullptr;
  return ScriptRunner::Number(s, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// Runs once, at the first Parse. A verb added earlier under a built-in name is replaced here; one
// added later replaces the built-in.
void RegisterBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& v = ScriptRunner::AddVerb;
  // Each entry gives the least and greatest argument count, the parse-time check (or null) and the
  // function that makes the task.
  v("wait", {1, 1, RangeCheck(ScriptRunner::kMaxSeconds), [](ScriptRunner&, const ScriptCommand& c) {
       return ScriptRunner::Frames(ScriptRunner::FramesOf(ScriptRunner::Number(c.args[0], 0, ScriptRunner::kMaxSeconds)));
     }});
  v("frames", {1, 1, RangeCheck(ScriptRunner::kMaxFrames), [](ScriptRunner&, const ScriptCommand& c) {
       // The cast drops fractions: 2.9 waits two frames.
       return ScriptRunner::Frames(int(ScriptRunner::Number(c.args[0], 0, ScriptRunner::kMaxFrames)));
     }});
  v("down", {2, 2, NumbersCheck, [](ScriptRunner&, const ScriptCommand& c) { return PointerTask(PointerPhase::Down, PointArg(c.args, 0)); }});
  v("move", {2, 2, NumbersCheck, [](ScriptRunner&, const ScriptCommand& c) { return PointerTask(PointerPhase::Move, PointArg(c.args, 0)); }});
  v("up", {2, 2, NumbersCheck, [](ScriptRunner&, const ScriptCommand& c) { return PointerTask(PointerPhase::Up, PointArg(c.args, 0)); }});
  v("drag", {5, 5,
             [](const std::vector<std::string>& a) {
               // All five must be numbers before the last one, the seconds, is also held to its
               // range.
               std::string e = NumbersCheck(a);
               return e.empty() ? RangeCheck(ScriptRunner::kMaxSeconds)({a[4]}) : e;
             },
             [](ScriptRunner&, const ScriptCommand& c) {
               return ScriptRunner::Drag(PointArg(c.args, 0), PointArg(c.args, 2), float(ScriptRunner::Number(c.args[4])));
             }});
  // The task keeps references to the runner and the command, so both must stay in place until it
  // is done; the command is an element of the runner's own list.
  v("click", {1, 1, nullptr, [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
       std::string err;
       auto& hook = ScriptRunner::Hooks().click;
       if (!hook) throw ScriptFailure{1, r.Where(c) + ": click: no interface in this run"};
       if (!hook(Unquote(c.args[0]), err))
         throw ScriptFailure{1, r.Where(c) + ": click " + Unquote(c.args[0]) + ": " + err};
       // Lets a frame pass with the click's effect before the next command.
       co_await AdvanceFrames{1};
     }});
  v("shot", {1, 1, nullptr, [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
       std::string err;
       auto& hook = ScriptRunner::Hooks().screenshot;
       if (!hook) throw ScriptFailure{1, r.Where(c) + ": shot: nothing is drawn in this run"};
       if (!hook(Unquote(c.args[0]), err)) throw ScriptFailure{1, r.Where(c) + ": shot: " + err};
       // No wait, so the next command follows in the same frame. The co_return is also what makes
       // this lambda a coroutine.
       co_return;
     }});
  v("draw", {1, 1,
             [](const std::vector<std::string>& a) -> std::string {
               // Quotes are still part of the token here, so a quoted "on" is refused.
               return a[0] == "on" || a[0] == "off" ? "" : "expects on or off";
             },
             [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
               auto& hook = ScriptRunner::Hooks().drawing;
               if (!hook) throw ScriptFailure{1, r.Where(c) + ": draw: nothing is drawn in this run"};
               hook(c.args[0] == "on");
               co_return;
             }});
  v("dump", {1, 1, nullptr, [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
       std::string text = Engine::Get().Dump().dump(2);
       std::string file = Unquote(c.args[0]);
       // A dash prints to standard output instead of writing a file.
       if (file == "-") {
         std::cout << text << std::endl;
       } else {
         std::ofstream out(file);
         // Testing the stream after the write catches a failed open as well.
         if (!(out << text << "\n")) throw ScriptFailure{1, r.Where(c) + ": dump: cannot write " + file};
       }
       co_return;
     }});
  v("expect", {3, 3,
               [](const std::vector<std::string>& a) -> std::string {
                 static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
                 bool ok = false;
                 for (auto* o : ops) ok |= a[1] == o;
                 if (!ok) return "unknown comparison \"" + Quote::Text(a[1]) + "\"";
                 try {
                   // A trial parse, made for its exception alone, so a bad value is reported
                   // before the script starts.
                   ParseValue(a[2]);
                 } catch (...) {
                   return "\"" + Quote::Text(a[2]) + "\" is not a number, true, false or a quoted text";
                 }
                 return "";
               },
               [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
                 // A new dump is taken for each expect, so it sees what earlier commands of the
                 // same frame have changed.
                 nlohmann::json dump = Engine::Get().Dump();
                 auto actual = ScriptRunner::Lookup(dump, c.args[0]);
                 nlohmann::json expected = ParseValue(c.args[2]);
                 // An absent path fails with every operator, != included.
                 if (!actual || !ScriptRunner::Compare(*actual, c.args[1], expected))
                   throw ScriptFailure{1, r.Where(c) + ": expect " + c.args[0] + " " + c.args[1] + " " +
                                              expected.dump() + " failed: actual " +
                                              (actual ? actual->dump() : std::string("absent"))};
                 co_return;
               }});
  v("quit", {0, 0, nullptr, [](ScriptRunner&, const ScriptCommand&) -> ScriptTask {
       // This just raises the request; BeforeFrame sees it once the task returns and starts no
       // further command.
       Engine::Get().RequestQuit();
       co_return;
     }});
}
}  // namespace

// Built on first use, so verbs can be added from static initializers in other files whatever their
// order.
std::map<std::string, ScriptVerb>& ScriptRunner::Verbs() {
  static std::map<std::string, ScriptVerb> verbs;
  return verbs;
}

void ScriptRunner::AddVerb(const std::string& name, ScriptVerb verb) { Verbs()[name] = std::move(verb); }

ScriptHooks& ScriptRunner::Hooks() {
  static ScriptHooks hooks;
  return hooks;
}

// Accepts a finite number that fills the whole string and lies within lo and hi, both included;
// otherwise throws invalid_argument with a readable message. "12px" fails on its tail, and "nan"
// and "inf" fail as not finite.
double ScriptRunner::Number(const std::string& s, double lo, double hi) {
  auto fail = [&](const std::string& why) -> double {
    throw std::invalid_argument("\"" + Quote::Text(s) + "\" " + why);
  };
  // strtod would skip leading white space, so it has to be refused beforehand.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return fail("is not a number");
  // strtod leaves errno alone on success; an old ERANGE would otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return fail("is not a number");
  // strtod answers a number beyond the range of a double with ERANGE (and an infinity or a zero).
  if (errno == ERANGE || !std::isfinite(d) || d < lo || d > hi) {
    auto spell = [](double v) {
      std::ostringstream out;
      // Whole bounds are printed without an exponent, 1000000 rather than 1e+06. The 1e15 limit
      // keeps the cast within long long.
      if (std::fabs(v) < 1e15 && v == std::floor(v)) out << (long long)v;
      else out << v;
      return out.str();
    };
    return fail("is not a number from " + spell(lo) + " to " + spell(hi));
  }
  return d;
}

// Converts at 60 frames a second, rounding to nearest: 0.5 gives 30, 0.01 gives 1 and 0.005 gives
// 0. The cap is compared as a double, before the cast to int.
int ScriptRunner::FramesOf(double seconds) {
  double frames = std::round(std::clamp(seconds, 0.0, kMaxSeconds) * 60.0);
  return frames >= kMaxFrames ? int(kMaxFrames) : int(frames);
}

// Throws at the first bad line, so a mistake on the last line stops the script before its first
// command has any effect. Blank and comment lines are counted too, which keeps reported line
// numbers true to the text.
std::vector<ScriptCommand> ScriptRunner::Parse(const std::string& text, const std::string& source) {
  RegisterBuiltins();
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    n++;
    // Handles text with CRLF line ends, as getline removes just the newline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A '#' outside quotes starts a comment.
    bool inQuote = false;
    // Each quote flips the state: in click "a#b" # note, the first # stays and the second cuts the
    // line. A # inside a bare word cuts it as well.
    for (size_t i = 0; i < line.size(); i++) {
      if (line[i] == '"') inQuote = !inQuote;
      if (line[i] == '#' && !inQuote) { line = line.substr(0, i); break; }
    }
    bool badQuote = false;
    auto words = SplitArgs(line, badQuote);
    std::string where = source + ":" + std::to_string(n) + ": ";
    if (badQuote) throw ScriptFailure{2, where + "a quote is not closed"};
    if (words.empty()) continue;
    ScriptCommand c{n, words[0], {words.begin() + 1, words.end()}};
    auto it = Verbs().find(c.verb);
    if (it == Verbs().end()) throw ScriptFailure{2, where + "unknown verb \"" + Quote::Text(c.verb) + "\""};
    const ScriptVerb& v = it->second;
    if (int(c.args.size()) < v.minArgs || int(c.args.size()) > v.maxArgs)
      throw ScriptFailure{2, where + c.verb + " takes " +
                                 (v.minArgs == v.maxArgs ? std::to_string(v.minArgs)
                                                         : std::to_string(v.minArgs) + " to " + std::to_string(v.maxArgs)) +
                                 " argument(s), got " + std::to_string(c.args.size())};
    // Comes after the count test, so a check may index its arguments freely.
    if (v.check) {
      std::string e = v.check(c.args);
      if (!e.empty()) throw ScriptFailure{2, where + c.verb + ": " + e};
    }
    out.push_back(std::move(c));
  }
  return out;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string source)
    : m_commands(std::move(commands)), m_source(std::move(source)) {}

// True means the script is still waiting and the frame should run; false means it has ended. With
// "frames 3" the first call stores 2 and returns true, the next two count down, and the fourth
// goes on with the script.
bool ScriptRunner::BeforeFrame() {
  if (m_finished) return false;
  if (m_framesLeft > 0) {
    m_framesLeft--;
    return true;
  }
  try {
    for (;;) {
      if (!m_current.Done()) {
        int frames = m_current.Resume();
        // A task that asks for no frames, as "wait 0" does, goes round the loop again without
        // giving up the frame.
        if (frames > 0) {
          m_framesLeft = frames - 1;
          return true;
        }
        if (Engine::Get().QuitRequested()) break;
        continue;
      }
      if (m_next >= m_commands.size()) break;
      // m_next moves on before the command runs, so the handler below finds the current command at
      // m_next - 1.
      const ScriptCommand& c = m_commands[m_next++];
      // Stores the task; the next pass of the loop resumes it.
      m_current = Verbs().at(c.verb).run(*this, c);
    }
  } catch (const ScriptFailure& f) {
    // These messages already name their place in the script; other exceptions get source and line
    // added below.
    std::cerr << f.message << std::endl;
    Log::Error(f.message);
    m_exitCode = f.code;
  } catch (const std::exception& e) {
    std::string msg = m_source + ":" + std::to_string(m_commands.empty() ? 0 : m_commands[m_next - 1].line) + ": " + e.what();
    std::cerr << msg << std::endl;
    m_exitCode = 1;
  }
  // Reached on normal end, quit and failure alike, so later calls return false at once.
  m_finished = true;
  return false;
}

ScriptTask ScriptRunner::Frames(int n) { co_await AdvanceFrames{n}; }

ScriptTask ScriptRunner::Drag(Vec2 from, Vec2 to, float seconds) {
  Input::Push({PointerPhase::Down, from});
  co_await AdvanceFrames{1};
  // At least one move is made, so a drag of 0 seconds still reaches its target. 0.5 seconds gives
  // 30 moves, 32 frames with the press and the release.
  int moves = std::max(1, int(std::lround(seconds * 60.0f)));
  // Counting from 1 skips the start point, already sent with the press, and makes the last
  // fraction exactly 1.
  for (int i = 1; i <= moves; i++) {
    Input::Push({PointerPhase::Move, Vec2::Lerp(from, to, float(i) / float(moves))});
    co_await AdvanceFrames{1};
  }
  Input::Push({PointerPhase::Up, to});
  co_await AdvanceFrames{1};
}

// Follows dot-separated keys and array indexes, so a key containing a dot cannot be reached. An
// empty path returns the whole dump. A missing step gives nullopt, which differs from a null that
// is present.
std::optional<nlohmann::json> ScriptRunner::Lookup(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* cur = &dump;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '.')) {
    if (cur->is_object()) {
      auto it = cur->find(part);
      if (it == cur->end()) return std::nullopt;
      cur = &*it;
    } else if (cur->is_array()) {
      char* end = nullptr;
      long i = std::strtol(part.c_str(), &end, 10);
      // The part must be entirely a valid index. Failing that, "length" and "count" answer the
      // array's size at once; on an object they are ordinary keys.
      if (part.empty() || *end || i < 0 || size_t(i) >= cur->size()) {
        if (part == "length" || part == "count") return nlohmann::json(cur->size());
        return std::nullopt;
      }
      cur = &(*cur)[size_t(i)];
    } else {
      return std::nullopt;
    }
  }
  return *cur;
}

// Reduces both values to a sign and then applies the operator. Values of different kinds satisfy
// != and nothing else.
bool ScriptRunner::Compare(const nlohmann::json& a, const std::string& op, const nlohmann::json& e) {
  int cmp;
  if (a.is_number() && e.is_number()) {
    double x = a.get<double>(), y = e.get<double>();
    // The tolerance grows with the larger value and is at least 1e-6: 1000000 and 1000000.5 count
    // as equal, so < is false for them too.
    double tol = 1e-6 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
    cmp = std::fabs(x - y) <= tol ? 0 : (x < y ? -1 : 1);
  } else if (a.is_boolean() && e.is_boolean()) {
    cmp = a.get<bool>() == e.get<bool>() ? 0 : (a.get<bool>() ? 1 : -1);
    // Booleans have no order here: even <= on two equal values is false.
    if (op != "==" && op != "!=") return false;
  } else if (a.is_string() && e.is_string()) {
    // Texts compare character by character, not as numbers: "10" is less than "9".
    int c = a.get<std::string>().compare(e.get<std::string>());
    cmp = c == 0 ? 0 : (c < 0 ? -1 : 1);
  } else if (a.is_null() && e.is_null()) {
    // Two nulls are equal, so <= and >= hold as well as ==.
    cmp = 0;
  } else {
    return op == "!=";
  }
  if (op == "==") return cmp == 0;
  if (op == "!=") return cmp != 0;
  if (op == "<") return cmp < 0;
  if (op == "<=") return cmp <= 0;
  if (op == ">") return cmp > 0;
  if (op == ">=") return cmp >= 0;
  return false;
}

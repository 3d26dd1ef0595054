/*
 * Lets a script play levels by feeding pointer events to Input, and reports the state of play in
 * the dump. The verbs are registered during static initialization, the dump provider by Install.
 * For a hint, the solution text is read from the map, ParseSolution turns it into steps, or into
 * one step per hint stroke when there are none, and PlaySteps performs them through DragPath and
 * Hold, waiting frames between events. Errors in a solution travel as std::invalid_argument until
 * PlaySolution turns them into a ScriptFailure that carries the script position.
 */
#include "gameplay/LevelAutomation.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "data/Game.h"
#include "data/LevelRef.h"
#include "data/User.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Hint.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/WaterPipe.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Quote.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/anim/PathFollower.h"
#include "platform/render/Camera.h"
#include "platform/water/WaterSpawner.h"

namespace {
// PlaySteps uses this speed both to estimate a stroke and to drag it, so the estimate matches what
// is played.
constexpr float kStrokePixelsPerFrame = 30.0f;
constexpr int kFramesAfterStroke = 20;

Camera* GameCameraOrMain(GamePlay* game) {
  return game && game->GameCamera ? game->GameCamera.Get() : Camera::Main();
}

int ParticlesPoured(const LayerPrefab* level) {
  int n = 0;
  if (!level) return n;
  for (auto& ref : level->WaterPipes)
    if (WaterPipe* pipe = ref.Get(); pipe && pipe->WaterSpawner) n += pipe->WaterSpawner->SpawnedCount();
  return n;
}

// Without a game no key is written, and LevelError appears only when there is one, so a reader of
// the dump must allow for absent keys.
void DumpAutomation(nlohmann::json& j) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  j["GameState"] = GameStateName(game->GameState);
  j["CurrentLevel"] = game->CurrentLevel();
  j["LevelID"] = game->LevelData.LevelID;
  j["LevelRow"] = game->LevelRow();
  j["IsStageReady"] = game->IsStageReady();
  j["FinishCount"] = game->FinishCount;
  j["Score"] = game->Score();
  j["Progress"] = game->Progress();
  j["CanPutOutFire"] = game->CanPutOutFire;
  j["CoinsGet"] = game->CoinsGet;
  j["ResetCount"] = game->ResetCount;
  if (!game->LevelError().empty()) j["LevelError"] = game->LevelError();
  LayerPrefab* level = game->Level.Get();
  j["FinishNum"] = level ? level->FinishNum : 0;
  // A level without houses would otherwise count as won at once, since 0 >= 0.
  j["Won"] = level && level->FinishNum > 0 && game->FinishCount >= level->FinishNum;
  // The time is -1 until the result state is reached.
  j["WinTime"] = game->GameState == GameState::Result ? game->GameUsedTime : -1.0f;
  j["Poured"] = ParticlesPoured(level);  // particles the level's pipes have let out
  j["level"] = level ? level->Object()->Name() : "";
  j["hints"] = {{"showing", level && level->IsShowHint()},
                {"index", level ? level->HintIdx() : 0},
                {"count", level ? int(level->hints.size()) : 0}};
}

// A hint plays at most this much game time; a map whose strokes are huge or have a great many points
// is refused before the first frame rather than dragged through for hours.
constexpr double kMaxHintSeconds = 300;
// One drag of DragPath takes at most this many frames, whatever its length.
constexpr double kMaxDragSteps = 1 << 20;

// A step value from 0 to hi; the range is checked before anything converts it.
float StepNumber(const std::string& s, const std::string& what, double hi = ScriptRunner::kMaxSeconds) {
  // The error is thrown again with the caller's prefix, so that the message names the solution
  // line.
  try {
    return float(ScriptRunner::Number(s, 0, hi));
  } catch (const std::invalid_argument& e) {
    throw std::invalid_argument(what + ": " + e.what());
  }
}

// Frames a drag along points takes at pixelsPerFrame, as DragPath walks it (down and up included).
double DragFrames(const std::vector<Vec2>& points, float pixelsPerFrame) {
  // One frame for the pointer down and one for the up; DragPath takes these two off again to get
  // the moves of a single leg.
  double frames = 2;
  for (size_t i = 1; i < points.size(); i++) {
    // The differences are taken in double, so that squaring large float coordinates does not
    // overflow.
    double dx = double(points[i].x) - points[i - 1].x, dy = double(points[i].y) - points[i - 1].y;
    // A speed below one pixel a frame counts as one, which also keeps the divisor from being zero.
    // A leg of 100 pixels at 30 a frame gives 3.33, rounded up to 4 steps.
    double steps = std::ceil(std::sqrt(dx * dx + dy * dy) / std::max(1.0, double(pixelsPerFrame)));
    // Two equal points still take one step. A length that is not finite is given the maximum,
    // because it could not be converted to an int afterwards.
    frames += std::isfinite(steps) ? std::clamp(steps, 1.0, kMaxDragSteps) : kMaxDragSteps;
  }
  return frames;
}

ScriptTask Hold(Vec2 at, float seconds) {
  Input::Push({PointerPhase::Down, at});
  // Even a hold of 0 seconds keeps the pointer down for one frame; otherwise down and up would be
  // pushed in the same frame.
  co_await AdvanceFrames{std::max(1, ScriptRunner::FramesOf(seconds))};
  Input::Push({PointerPhase::Up, at});
  co_await AdvanceFrames{1};
}

ScriptTask PlaySolution(ScriptRunner& runner, const ScriptCommand& c) {
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->Level) throw ScriptFailure{1, runner.Where(c) + ": hint: no level is being played"};
  std::string name = game->Level->Object()->Name();
  std::vector<SolutionStep> steps;
  try {
    steps = LevelAutomation::CurrentSolution();
  } catch (const std::invalid_argument& e) {
    throw ScriptFailure{1, runner.Where(c) + ": hint: solution of " + name + ", " + e.what()};
  }
  // ParseSolution falls back to the hint strokes, so an empty list means that the map has neither
  // steps nor a usable stroke.
  if (steps.empty()) throw ScriptFailure{1, runner.Where(c) + ": hint: level " + name + " has no hints"};
  try {
    // An overlong solution is refused before any input, but a missing hold target is noticed only
    // when its step is reached, so this can fail with earlier steps already played.
    co_await LevelAutomation::PlaySteps(std::move(steps));
  } catch (const std::invalid_argument& e) {
    throw ScriptFailure{1, runner.Where(c) + ": hint: " + e.what()};
  }
}

ScriptTask GoToLevel(ScriptRunner& runner, const ScriptCommand& c) {
  GamePlay* game = GamePlay::Instance();
  if (!game) throw ScriptFailure{1, runner.Where(c) + std::string(": level: no game in this run")};
  // The level being left stops pouring first; its last particle would otherwise fall into the new one.
  if (game->Level)
    for (auto& ref : game->Level->WaterPipes)
      if (WaterPipe* pipe = ref.Get(); pipe && pipe->WaterSpawner) pipe->WaterSpawner->Stop();
  // The number is stored before Restart, which builds the level from it. The range, the same as in
  // PositiveIntCheck, makes the conversion to int fit.
  Game::User().SetLevelNum(int(ScriptRunner::Number(c.args[0], 1, INT_MAX)));
  game->Restart();
  co_await AdvanceFrames{2};
}

// Looks at the state once a frame and returns as soon as the result is reached. Running out of
// time is not a failure: the task just ends, and the script has to find out from the state whether
// the level was won.
ScriptTask WaitForWin(ScriptRunner&, const ScriptCommand& c) {
  int frames = ScriptRunner::FramesOf(ScriptRunner::Number(c.args[0], 0, ScriptRunner::kMaxSeconds));
  for (int i = 0; i < frames; i++) {
    GamePlay* game = GamePlay::Instance();
    if (game && game->GameState == GameState::Result) co_return;
    co_await AdvanceFrames{1};
  }
}

// Returns the complaint about the argument, or an empty text when it is acceptable.
std::string PositiveIntCheck(const std::vector<std::string>& args) {
  try {
    ScriptRunner::Number(args[0], 1, INT_MAX);
  } catch (const std::invalid_argument& e) {
    return std::string("expects a level number: ") + e.what();
  }
  return {};
}

// Uses the same bounds as WaitForWin, so a value accepted here does not throw there.
std::string SecondsCheck(const std::vector<std::string>& args) {
  try {
    ScriptRunner::Number(args[0], 0, ScriptRunner::kMaxSeconds);
  } catch (const std::invalid_argument& e) {
    return std::string("expects a number of seconds: ") + e.what();
  }
  return {};
}

// Scripts are read before the scene is built, so the verbs are known from the start.
[[maybe_unused]] const bool kVerbsAdded = (ScriptRunner::AddVerb("hint", {0, 0, nullptr, PlaySolution}),
                                           ScriptRunner::AddVerb("level", {1, 1, PositiveIntCheck, GoToLevel}),
                                           ScriptRunner::AddVerb("waitwin", {1, 1, SecondsCheck, WaitForWin}), true);
}  // namespace

void LevelAutomation::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Get().AddDumpProvider(DumpAutomation);
}

// Hints without a follower or without points are left out, so stroke numbers count the usable
// strokes and can differ from the hints' own numbers: if hint 2 of 3 has no points, stroke 2 is
// hint 3.
std::vector<std::vector<Vec2>> LevelAutomation::HintStrokes() {
  std::vector<std::vector<Vec2>> out;
  GamePlay* game = GamePlay::Instance();
  Camera* cam = GameCameraOrMain(game);
  if (!game || !game->Level || !cam) return out;
  for (auto& ref : game->Level->hints) {
    Hint* hint = ref.Get();
    if (!hint || !hint->Follower) continue;
    // The path is in the space of the hint's parent.
    SceneObject* space = hint->Object()->Parent();
    std::vector<Vec2> stroke;
    for (Vec2 p : hint->Follower->Points)
      stroke.push_back(cam->WorldToScreenPoint(space ? space->TransformPoint(p) : p));
    if (!stroke.empty()) out.push_back(std::move(stroke));
  }
  return out;
}

std::vector<SolutionStep> LevelAutomation::ParseSolution(const std::string& text, int strokes) {
  std::vector<SolutionStep> steps;
  std::istringstream in(text);
  int lineNo = 0;
  // Stays false for a text of blank lines and comments alone, which is then treated like an empty
  // one.
  bool any = false;
  for (std::string line; std::getline(in, line);) {
    lineNo++;
    // The comment is cut before the line is split, so it may follow a step. Skipped lines are
    // still counted, which keeps the reported numbers in line with the text.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    any = true;
    std::string where = "line " + std::to_string(lineNo);
    // The count includes the step's own word: hold needs 3 words, and its message speaks of 2
    // values.
    auto need = [&](size_t n) {
      if (w.size() != n) throw std::invalid_argument(where + ": " + w[0] + " takes " + std::to_string(n - 1) + " values");
    };
    SolutionStep step;
    if (w[0] == "stroke") {
      need(2);
      float n = StepNumber(w[1], where, 1e9);
      // Fractions, zero and numbers past the last stroke are refused here, before the conversion
      // to an index; "stroke 1" then becomes index 0.
      if (n != std::floor(n) || n < 1 || n > strokes)
        throw std::invalid_argument(where + ": the level has no hint stroke " + w[1]);
      step.kind = SolutionStep::Kind::Stroke;
      step.stroke = int(n) - 1;
    } else if (w[0] == "wait") {
      need(2);
      step.kind = SolutionStep::Kind::Wait;
      step.seconds = StepNumber(w[1], where);
    } else if (w[0] == "hold") {
      need(3);
      step.kind = SolutionStep::Kind::Hold;
      // The name is not looked up while parsing; PlaySteps searches for it when the step's turn
      // comes.
      step.target = w[1];
      step.seconds = StepNumber(w[2], where);
    } else if (w[0] == "drag") {
      need(6);
      step.kind = SolutionStep::Kind::Drag;
      step.from = {StepNumber(w[1], where, 1e9), StepNumber(w[2], where, 1e9)};
      step.to = {StepNumber(w[3], where, 1e9), StepNumber(w[4], where, 1e9)};
      step.seconds = StepNumber(w[5], where);
    } else {
      throw std::invalid_argument(where + ": unknown step \"" + Quote::Text(w[0]) + "\"");
    }
    steps.push_back(step);
  }
  if (!any)
    for (int i = 0; i < strokes; i++) {
      SolutionStep step;
      step.kind = SolutionStep::Kind::Stroke;
      step.stroke = i;
      steps.push_back(step);
    }
  return steps;
}

std::vector<SolutionStep> LevelAutomation::CurrentSolution() {
  return ParseSolution(CurrentSolutionText(), int(HintStrokes().size()));
}

// The steps are taken by value because the coroutine outlives the call expression: a reference to
// a caller's temporary could dangle after the first wait.
ScriptTask LevelAutomation::PlaySteps(std::vector<SolutionStep> steps) {
  // The strokes are worked out once, so the estimate and the drags use the same screen points even
  // if the camera moves in between.
  auto strokes = HintStrokes();
  // Worked out before the first frame: a huge stroke or one of a great many points is refused whole.
  double frames = 0;
  for (const SolutionStep& step : steps) {
    switch (step.kind) {
      case SolutionStep::Kind::Stroke:
        // Counts the drag and the pause after it: a straight stroke of 300 pixels costs 10 moves,
        // 2 frames for down and up and 20 of pause, 32 in all. An index without a stroke costs
        // nothing, as it is skipped in play too.
        if (size_t(step.stroke) < strokes.size())
          frames += DragFrames(strokes[size_t(step.stroke)], kStrokePixelsPerFrame) + kFramesAfterStroke;
        break;
      case SolutionStep::Kind::Wait: frames += double(step.seconds) * 60; break;
      // The extra frame is the one Hold waits after the release, so 2 seconds come to 121 frames.
      case SolutionStep::Kind::Hold: frames += double(step.seconds) * 60 + 1; break;
      case SolutionStep::Kind::Drag: frames += double(step.seconds) * 60 + 2; break;
    }
  }
  // The limit is 18000 frames. The negated comparison also refuses a total that is not a number,
  // and the cap in the message keeps llround within its range.
  if (!(frames <= kMaxHintSeconds * 60))
    throw std::invalid_argument("the solution would take " + std::to_string(std::llround(std::min(frames / 60, 1e15))) +
                                " s of play, more than the " + std::to_string(int(kMaxHintSeconds)) +
                                " s a hint may take");
  for (const SolutionStep& step : steps) {
    // The game is fetched again for each step, since the level may have gone during the waits of
    // the one before.
    GamePlay* game = GamePlay::Instance();
    if (!game || !game->Level) co_return;
    switch (step.kind) {
      case SolutionStep::Kind::Stroke:
        if (size_t(step.stroke) >= strokes.size()) break;
        co_await DragPath(strokes[size_t(step.stroke)], kStrokePixelsPerFrame);
        co_await AdvanceFrames{kFramesAfterStroke};
        break;
      case SolutionStep::Kind::Wait:
        co_await AdvanceFrames{ScriptRunner::FramesOf(step.seconds)};
        break;
      case SolutionStep::Kind::Hold: {
        SceneObject* target = game->Level->Object()->Find(step.target);
        Camera* cam = GameCameraOrMain(game);
        if (!target || !cam)
          throw std::invalid_argument("level " + game->Level->Object()->Name() + " has no object \"" + step.target + "\"");
        // The position is read once, as the press begins; the finger stays at that screen point
        // even if the object moves.
        Vec3 p = target->Position();
        co_await Hold(cam->WorldToScreenPoint(Vec2{p.x, p.y}), step.seconds);
        break;
      }
      case SolutionStep::Kind::Drag: {
        // Spreads the length over the frames of the drag: 600 pixels in 2 seconds is 600 / 120 = 5
        // a frame. A duration under one frame counts as one, so 0 seconds does not divide by zero.
        float pixels = Vec2::Distance(step.from, step.to) / std::max(1.0f, step.seconds * 60.0f);
        std::vector<Vec2> line(2);  // gcc 12 cannot keep a braced list alive across the wait
        line[0] = step.from;
        line[1] = step.to;
        co_await DragPath(std::move(line), pixels);
        break;
      }
    }
  }
}

std::string LevelAutomation::CurrentSolutionText() {
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->Level || game->LevelRow() < 0) return {};
  std::string letter = game->GroupLetter();
  // The cast matters because tolower is undefined for negative char values.
  for (char& ch : letter) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  // A resource that fails to load counts as a map without a solution, so the hint strokes are
  // played instead.
  try {
    // Two lookups: the level reference is loaded for the player's group, and its Level then names
    // the map to read.
    nlohmann::json map = Resources::LoadJson(LevelRef::Load(game->LevelData.GetLevelRefResPath(letter)).Level);
    for (const auto& p : map.value("properties", nlohmann::json::array()))
      if (p.value("name", "") == "solution" && p.value("type", "") == "string") return p.value("value", "");
  } catch (const ResourceLoadError&) {
  }
  return {};
}

ScriptTask LevelAutomation::DragPath(std::vector<Vec2> points, float pixelsPerFrame) {
  // An empty path sends no events at all; front and back below need at least one point. A single
  // point gives a plain press and release.
  if (points.empty()) co_return;
  Input::Push({PointerPhase::Down, points.front()});
  co_await AdvanceFrames{1};
  for (size_t i = 1; i < points.size(); i++) {
    Vec2 a = points[i - 1], b = points[i];
    // DragFrames counts at least one step per leg besides the two for down and up, so the division
    // below is never by zero. With 4 steps the moves land at 0.25, 0.5, 0.75 and 1 of the leg, the
    // last on its end point.
    int steps = int(DragFrames({a, b}, pixelsPerFrame)) - 2;
    for (int s = 1; s <= steps; s++) {
      Input::Push({PointerPhase::Move, Vec2::Lerp(a, b, float(s) / float(steps))});
      co_await AdvanceFrames{1};
    }
  }
  Input::Push({PointerPhase::Up, points.back()});
  co_await AdvanceFrames{1};
}

/*
 * Turns a strategy name into finger strokes on the current level and plays them for the script
 * verb. CheckName vets the name, then the coroutine Play either trims the level's own solution or
 * asks Strokes for paths, which ScreenPoints derives from where the pipes and houses stand on
 * screen. Strokes are awaited one after another.
 */
#include "gameplay/LevelStrategies.h"

#include <algorithm>

#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/LevelAutomation.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/WaterPipe.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/render/Camera.h"

namespace {
constexpr float kCutPixelsPerFrame = 30.0f;
constexpr float kPlayBottom = 1750.0f;  // above the banner strip
constexpr float kBelowPipe = 40.0f;     // a cut starts just under the spout, not on the pipe
const Vec2 kEmptyTap{60, 260};

// Empty when there is no game, level or camera, so callers get no strokes rather than an error.
template <class T>
std::vector<Vec2> ScreenPoints() {
  std::vector<Vec2> out;
  GamePlay* game = GamePlay::Instance();
  Camera* cam = game && game->GameCamera ? game->GameCamera.Get() : Camera::Main();
  if (!game || !game->Level || !cam) return out;
  for (T* c : game->Level->Object()->GetComponentsInChildren<T>()) {
    Vec3 p = c->Object()->Position();
    out.push_back(cam->WorldToScreenPoint(Vec2{p.x, p.y}));
  }
  return out;
}

ScriptTask Play(ScriptRunner& runner, const ScriptCommand& c) {
  const std::string& name = c.args[0];
  // Checked up front because Strokes would just return an empty list, and the verb would end as if
  // it had played.
  if (!GamePlay::Instance() || !GamePlay::Instance()->Level)
    throw ScriptFailure{1, runner.Where(c) + ": strategy: no level is being played"};
  if (name == "partial") {
    std::vector<SolutionStep> steps;
    try {
      steps = LevelAutomation::CurrentSolution();
    } catch (const std::invalid_argument& e) {
      throw ScriptFailure{1, runner.Where(c) + ": strategy: " + e.what()};
    }
    // Searching backwards finds the last stroke; steps of another kind after it stay. A reverse
    // iterator's base() is one past its element, so in A, B, C with B found, last.base() is C and
    // next(last).base() is B.
    auto last = std::find_if(steps.rbegin(), steps.rend(),
                             [](const SolutionStep& s) { return s.kind == SolutionStep::Kind::Stroke; });
    if (last != steps.rend()) steps.erase(std::next(last).base());
    try {
      co_await LevelAutomation::PlaySteps(std::move(steps));
    } catch (const std::invalid_argument& e) {
      throw ScriptFailure{1, runner.Where(c) + ": strategy: " + e.what()};
    }
    co_return;
  }
  for (auto& stroke : LevelStrategies::Strokes(name)) co_await LevelAutomation::DragPath(stroke, kCutPixelsPerFrame);
}

std::string CheckName(const std::vector<std::string>& args) {
  const auto& names = LevelStrategies::Names();
  // An empty string means the name is accepted.
  if (std::find(names.begin(), names.end(), args[0]) != names.end()) return {};
  return "expects tap, vertical, direct or partial";
}

[[maybe_unused]] const bool kVerbAdded = (ScriptRunner::AddVerb("strategy", {1, 1, CheckName, Play}), true);
}  // namespace

const std::vector<std::string>& LevelStrategies::Names() {
  static const std::vector<std::string> names{"tap", "vertical", "direct", "partial"};
  return names;
}

std::vector<std::vector<Vec2>> LevelStrategies::Strokes(const std::string& name) {
  std::vector<std::vector<Vec2>> strokes;
  if (name == "tap") {
    strokes.push_back({kEmptyTap});
  } else if (name == "vertical") {
    // Screen y grows downwards: a pipe at (540, 300) is cut from (540, 340) to (540, 1750).
    for (Vec2 p : ScreenPoints<WaterPipe>())
      strokes.push_back({{p.x, p.y + kBelowPipe}, {p.x, kPlayBottom}});
  } else if (name == "direct") {
    // Two pipes and three houses give six strokes, grouped by pipe.
    auto houses = ScreenPoints<OnFireFinish>();
    for (Vec2 p : ScreenPoints<WaterPipe>())
      for (Vec2 h : houses) strokes.push_back({{p.x, p.y + kBelowPipe}, h});
  }
  return strokes;
}

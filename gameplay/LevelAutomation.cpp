#include "gameplay/LevelAutomation.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GamePlay.h"
#include "gameplay/Hint.h"
#include "gameplay/LayerPrefab.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/ScriptRunner.h"
#include "platform/anim/PathFollower.h"
#include "platform/render/Camera.h"

namespace {
constexpr float kStrokePixelsPerFrame = 30.0f;
constexpr int kFramesAfterStroke = 20;

void Dump(nlohmann::json& j) {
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
  j["level"] = level ? level->Object()->Name() : "";
  j["hints"] = {{"showing", level && level->IsShowHint()},
                {"index", level ? level->HintIdx() : 0},
                {"count", level ? int(level->hints.size()) : 0}};
}

ScriptTask PlayHints(ScriptRunner& runner, const ScriptCommand& c) {
  GamePlay* game = GamePlay::Instance();
  if (!game || !game->Level) throw ScriptFailure{1, runner.Where(c) + ": hint: no level is being played"};
  auto strokes = LevelAutomation::HintStrokes();
  if (strokes.empty())
    throw ScriptFailure{1, runner.Where(c) + ": hint: level " + game->Level->Object()->Name() + " has no hints"};
  for (auto& stroke : strokes) {
    co_await LevelAutomation::DragPath(stroke, kStrokePixelsPerFrame);
    co_await AdvanceFrames{kFramesAfterStroke};
  }
}

// Scripts are read before the scene is built, so the verb is known from the start.
[[maybe_unused]] const bool kHintVerbAdded = (ScriptRunner::AddVerb("hint", {0, 0, nullptr, PlayHints}), true);
}  // namespace

void LevelAutomation::Install() {
  static bool done = false;
  if (done) return;
  done = true;
  Engine::Get().AddDumpProvider(Dump);
}

std::vector<std::vector<Vec2>> LevelAutomation::HintStrokes() {
  std::vector<std::vector<Vec2>> out;
  GamePlay* game = GamePlay::Instance();
  Camera* cam = game && game->GameCamera ? game->GameCamera.Get() : Camera::Main();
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

ScriptTask LevelAutomation::DragPath(std::vector<Vec2> points, float pixelsPerFrame) {
  if (points.empty()) co_return;
  Input::Push({PointerPhase::Down, points.front()});
  co_await AdvanceFrames{1};
  for (size_t i = 1; i < points.size(); i++) {
    Vec2 a = points[i - 1], b = points[i];
    int steps = std::max(1, int(std::ceil(Vec2::Distance(a, b) / std::max(1.0f, pixelsPerFrame))));
    for (int s = 1; s <= steps; s++) {
      Input::Push({PointerPhase::Move, Vec2::Lerp(a, b, float(s) / float(steps))});
      co_await AdvanceFrames{1};
    }
  }
  Input::Push({PointerPhase::Up, points.back()});
  co_await AdvanceFrames{1};
}

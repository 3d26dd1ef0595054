/*
 * Offers debug actions as named operations and a level number property on one component. Current
 * creates that component on first use, on an object that survives scene loads. The actions act on
 * the running game through its shared instances, and those that need the analytics wrapper or the
 * interface do nothing when it is absent. The three fail screen actions share OpenFail and differ
 * in its two flags.
 */
#include "device/SROptions.h"

#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/User.h"
#include "device/screenshot.h"
#include "framework/GameEvents.h"
#include "gameplay/GamePlay.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "screens/FailScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(SROptions) {
  t.Operation("ClearPreferences", &SROptions::ClearPreferences, "Utilities");
  t.Operation("LevelsA", &SROptions::LevelsA, "关卡");
  t.Operation("LevelsB", &SROptions::LevelsB, "关卡");
  t.Operation("LevelsC", &SROptions::LevelsC, "关卡");
  t.template Property<int>(
      "LevelNum", [](const SROptions& o) { return o.LevelNum(); }, [](SROptions& o, int v) { o.SetLevelNum(v); },
      "关卡号");
  t.Operation("TakeScreenshot", &SROptions::TakeScreenshot, "Utilities", "Screenshot");
  t.Operation("Rate", &SROptions::Rate, "Utilities", "Rate");
  t.Operation("ShowFailScreen", &SROptions::ShowFailScreen, "Screens", "Fail screen");
  t.Operation("ShowFailScreenRevive", &SROptions::ShowFailScreenRevive, "Screens", "Fail screen, revive");
  t.Operation("ShowFailScreenScore", &SROptions::ShowFailScreenScore, "Screens", "Fail screen, score");
  t.Operation("ShowGuideScreen", &SROptions::ShowGuideScreen, "Screens", "Tutorial");
  t.Operation("ShowPausedScreen", &SROptions::ShowPausedScreen, "Screens", "Pause");
}

namespace {
Ref<SROptions> g_current;

GAWrapper* Wrapper() { return GAWrapper::Instance(); }

// The fail screen in one of its layouts and modes, as a binding outside the game would open it: the
// level is lost first (the game controller's fail step), so it stands still behind the screen.
void OpenFail(bool isArrive, bool canRevive) {
  UIManager* ui = UIManager::Instance();
  // A fail screen already open is left as it is, and the level is not failed a second time.
  if (!ui || FailScreen::Instance()) return;
  FailScreen* templ = ui->FailScreenPrefab ? ui->FailScreenPrefab->GetComponent<FailScreen>() : nullptr;
  if (!templ) return;
  GamePlay* game = GamePlay::Instance();
  // Checked before GameFail, so a finished win is not turned into a loss.
  if (game && game->GameState == GameState::Result) {
    Log::Warning("debug options: the level is won; it cannot be lost");
    return;
  }
  if (game) game->GameFail();
  bool was = templ->IsArrive;
  // The layout flag is set on the shared prefab just for the ShowFailUI call and then put back, so
  // fail screens opened later by the game keep the prefab's own layout.
  templ->IsArrive = isArrive;
  ui->ShowFailUI();
  templ->IsArrive = was;
  // The revive mode only where a video can pay for the revive; otherwise the plain mode's restart.
  if (FailScreen* screen = FailScreen::Instance(); screen && canRevive) screen->Show(FailScreen::CanRevive());
}
}  // namespace

SROptions* SROptions::Current() {
  // The reference is empty at first and again after OnDestroy, so a destroyed component is
  // replaced at the next call.
  if (!g_current) {
    SceneObject* o = SceneObject::Create("SROptions");
    o->SetSurvivesSceneLoad();
    g_current = o->AddComponent<SROptions>();
  }
  return g_current.Get();
}

void SROptions::OnDestroy() {
  // Another instance being destroyed must not clear the reference to the current one.
  if (g_current.Get() == this) g_current = nullptr;
}

void SROptions::OnPropertyChanged(const std::string& propertyName) { PropertyChanged.Invoke(propertyName); }

// A value changed after this writes its key back into the emptied store, as SetLevelNum does at
// once.
void SROptions::ClearPreferences() {
  Log::Info("Clearing PlayerPrefs");
  // The values already loaded stay as they are until the next start.
  PrefStore::DeleteAll();
}

void SROptions::LevelsA() {
  if (GAWrapper* w = Wrapper()) w->ABLevel.SetA();
}
void SROptions::LevelsB() {
  if (GAWrapper* w = Wrapper()) w->ABLevel.SetB();
}
void SROptions::LevelsC() {
  if (GAWrapper* w = Wrapper()) w->ABLevel.SetC();
}

int SROptions::LevelNum() const { return Game::User().LevelNum(); }

void SROptions::SetLevelNum(int value) {
  // Levels count from 1; a lower number would name no row of any table.
  if (value < 1) {
    Log::Warning("debug options: LevelNum " + std::to_string(value) + " is below 1; kept " +
                 std::to_string(LevelNum()));
    return;
  }
  // Stored first, then announced, so a listener that reads LevelNum sees the new number. A refused
  // value returns above and announces nothing.
  Game::User().SetLevelNum(value);
  OnPropertyChanged("LevelNum");
}

// Searches the scene's roots in order and sets a request flag on the first screenshot component
// found; the picture itself is not taken here.
void SROptions::TakeScreenshot() {
  for (SceneObject* root : Scene::Current().Roots())
    if (auto* shot = root->GetComponentInChildren<screenshot>()) {
      shot->TakeAShot = true;
      return;
    }
  Log::Warning("debug options: no screenshot component in the scene");
}

void SROptions::Rate() { RateEvent().Run(); }

// The first flag selects the arrive layout, the second asks for the revive mode, which OpenFail
// grants only if FailScreen::CanRevive agrees.
void SROptions::ShowFailScreen() { OpenFail(false, false); }
void SROptions::ShowFailScreenRevive() { OpenFail(false, true); }
void SROptions::ShowFailScreenScore() { OpenFail(true, false); }

void SROptions::ShowGuideScreen() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowGuideScreen();
}

void SROptions::ShowPausedScreen() {
  if (UIManager* ui = UIManager::Instance()) ui->ShowPausedScreen();
}

// The screen manager: shows and hides the permanent screens as play moves between its states, and opens
// the on-demand screens from their templates under the popup layer (the settings screen under the top
// layer).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Ref.h"

class GameScreen;
class MainScreen;
class SceneObject;
class TouchPad;

class UIManager : public Component {
 public:
  static UIManager* Instance();

  Ref<SceneObject> CoinUi;  // the coin counter (a CoinUI); also the template of the counters coins fly to
  Ref<SceneObject> Top;
  Ref<SceneObject> Popup;
  Ref<SceneObject> ScoreTipRoot;
  Ref<::MainScreen> MainScreen;
  Ref<::GameScreen> GameScreen;
  Ref<::TouchPad> TouchPad;
  Ref<SceneObject> GuideScreenPrefab;
  Ref<SceneObject> SuccScreenPrefab;
  Ref<SceneObject> SuccScreenOldPrefab;
  Ref<SceneObject> FailScreenPrefab;
  Ref<SceneObject> ReviveScreenPrefab;
  Ref<SceneObject> PausedScreenPrefab;
  Ref<SceneObject> SkinRewardPrefab;
  Ref<SceneObject> CoinRewardPrefab;
  Ref<SceneObject> SettingScreenPrefab;
  Ref<SceneObject> ScoreTipPrefab;
  Ref<SceneObject> ShopScreenPrefab;  // the car shop, opened under the top layer by the skin button

  void Awake() override;
  void OnDestroy() override;

  void SetScore(int score);
  void SetProgresss(float p);
  void ResetGameScreen(int levelNum, float progress, int score);
  void ShowHallUI();
  void ShowGameUI();
  void ShowResultUI();
  void ShowReviveUI() {}
  void ShowFailUI();
  void ShowSuccScreen();
  void ShowSuccOldScreen();
  void ShowPausedScreen();
  void ShowGuideScreen();
  SceneObject* ShowSkinReward();
  void ShowCoinReward();
  void ShowSettingScreen();
  // Opens the shop unless it is open; its own close button destroys it.
  void ShowShopScreen();

  // The kind of popup opened last ("SuccScreen", "SuccScreenOld", "SkinReward", ...), empty when the
  // popup layer was cleared after it.
  std::string LastPopup() const { return m_lastPopup; }
  // Every open screen made from a template, in opening order: {"class": ..., "template": ...}, the
  // template being the field it was made from.
  nlohmann::json OpenScreens() const;
  // Adds the `screens` key to the automation dump (once per run).
  static void AddDump();

 private:
  struct Opened {
    Ref<SceneObject> object;
    std::string className;
    std::string templateName;
  };
  void ClearPopups();
  SceneObject* Open(const Ref<SceneObject>& templ, SceneObject* layer, const std::string& className,
                    const std::string& templateName);
  bool IsOpen(const std::string& className) const;
  // A reward popup without a template of its own: a plain panel that goes on to the next level when
  // tapped, so a won level never leaves the player without a way on.
  SceneObject* OpenStandIn(const std::string& name);
  // A won level's popup whose template is missing: its coins are stored, the error names the template,
  // and the stand-in lets play go on.
  void StandInForWin(const std::string& name, const std::string& templateName, bool templateSet);

  std::string m_lastPopup;
  std::vector<Opened> m_opened;
};

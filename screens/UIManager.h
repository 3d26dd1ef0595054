// The screen manager: shows and hides the permanent screens as play moves between its states and opens
// the popups under its popup layer.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class GameScreen;
class SceneObject;
class TouchPad;

class UIManager : public Component {
 public:
  static UIManager* Instance();

  Ref<SceneObject> Top;
  Ref<SceneObject> Popup;
  Ref<::GameScreen> GameScreen;
  Ref<::TouchPad> TouchPad;
  Ref<SceneObject> SuccScreenPrefab;
  Ref<SceneObject> SuccScreenOldPrefab;
  Ref<SceneObject> SkinRewardPrefab;
  Ref<SceneObject> CoinRewardPrefab;

  void Awake() override;
  void OnDestroy() override;

  void SetScore(int score);
  void SetProgresss(float p);
  void ResetGameScreen(int levelNum, float progress, int score);
  void ShowGameUI();
  void ShowResultUI();
  void ShowSuccScreen();
  void ShowSuccOldScreen();
  void ShowSkinReward();
  void ShowCoinReward();

  // The popup opened last, empty when none is open.
  std::string LastPopup() const { return m_lastPopup; }

 private:
  void ClearPopups();
  // The popup from a template, or, while the popup has no template of its own, a plain panel that
  // goes on to the next level when tapped.
  void OpenPopup(const Ref<SceneObject>& templ, const std::string& name);

  std::string m_lastPopup;
};

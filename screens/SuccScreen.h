// The success screen: congratulates the player on the won level and offers the next level or another
// go at this one. One component serves both designs; they differ in their templates. Players of group A
// also get a rating drawn from a band chosen by how fast the level was won.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "framework/UISingletonScreen.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

class Animator;
class HeldCoins;
class SceneObject;
class UiImage;
class UiText;

class SuccScreen : public UISingletonScreen<SuccScreen> {
 public:
  Ref<UiText> SuccText;
  Ref<UiText> RankText;
  std::vector<Color> RankColors;  // by band 0 to 3
  std::vector<std::string> SuccTexts;
  Ref<UiImage> Emoji;
  std::vector<std::string> EmojiSprites;
  Ref<::Animator> Anim;
  Ref<SceneObject> TouchMask;
  Ref<SceneObject> BtnContinue1;
  Ref<SceneObject> BtnTryAgain;
  Ref<SceneObject> BtnContinue2;
  Ref<SceneObject> StarRoot;
  std::vector<Ref<::Animator>> Stars;
  Ref<SceneObject> Coin;
  Ref<UiText> CoinText;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ClickNextLevel();
  void OnClickTryAgain();

  // The rating band of a win after `seconds` of play: 0 under 10 s, 1 under 20, 2 under 40, else 3.
  static int RankBand(float seconds);

 private:
  void Fill();
  void NextLevel();
  // Starts the next level; also after the screen is gone.
  static void MoveOn();
  // Stores the won level again, takes its coins back and plays it again; also after the screen is gone.
  static void Replay(int level, const std::shared_ptr<HeldCoins>& coins);
  // Places the first n stars centred, when fewer than all of them show.
  void LayoutStars(int n);
  Routine StarSequence();

  bool m_chosen = false;  // a button was pressed: the screen is on its way out
  // The won level's coins, stored as the screen opens: a run killed on it keeps them, as it goes on at
  // the next level. The counters show them as the next level starts.
  std::shared_ptr<HeldCoins> m_coins;
};

// Builds the interface of coins, powers and rewards: the coin counter, the game screen's shop,
// put-out-fire, hint and skip buttons, and the templates of the shop, the coin reward and the skin
// reward. One source file per screen; the look is the one of ScreenBuilder's screens.
#pragma once

class CoinUI;
class GameScreen;
class SceneObject;

class EconomyScreens {
 public:
  // The counter: a pill with the coin and the balance, under `parent` at the top of the screen, hidden.
  static CoinUI* BuildCoinCounter(SceneObject* parent);
  // The shop button, the put-out-fire button with its guide and extinguisher, the hint and skip buttons.
  static void BuildGameButtons(GameScreen* screen);

  // Templates, kept for the whole run.
  static SceneObject* ShopScreenTemplate();
  static SceneObject* CoinRewardTemplate();
  static SceneObject* SkinRewardTemplate();
};

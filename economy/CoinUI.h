// The coin counter: the balance with a coin icon. It follows the balance through its change notification,
// leaving out the coins a popup has credited but not shown arriving yet (HeldCoins).
// One sits on the canvas (UIManager::CoinUi); copies of it serve as the target of flying coins.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class Animation;
class RectTransform;
class UiText;

class CoinUI : public Component {
 public:
  Ref<Animation> Icon;  // the icon's bounce clip
  Ref<Animation> Num;   // the number's bounce clip
  Ref<UiText> CoinNum;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Shows `num` and sizes the text box to it: (max(0, L - 1) * 23 + 160) wide for L characters. The
  // counter itself widens with the box (never below its template's width), so its background holds it.
  void SetNum(int num);
  void PlayIconAnim();
  void PlayNumAnim();
  void StopIconAnim();
  void StopNumAnim();

  static float TextWidth(const std::string& text);

 private:
  static float NumberRight(const RectTransform& num, float width);
  void OnBalance(int balance);

  bool m_subscribed = false;
  bool m_measured = false;  // the template's widths below were read, at the first number shown
  float m_baseWidth = -1;   // the counter's template width; below 0 when its number is laid out otherwise
  float m_margin = 0;       // the counter's width beyond the number's right edge
};

// Asks the mediator for the bottom banner 3 seconds after the game starts, asks again half a second
// after no network could deliver, and refreshes a banner of the engine vendor's network every 40 s.
#pragma once
#include "ads/AdType.h"
#include "platform/Component.h"

class BannerAd : public Component {
 public:
  static BannerAd* Instance();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Require();
  void Callback(bool succ, bool reward, Advertiser ad);
  void RefreshEngineBanner();

  bool IsRequiring() const { return m_isRequiring; }

 private:
  bool m_isRequiring = false;
  bool m_enabledOnce = false;
  bool m_owner = false;
};

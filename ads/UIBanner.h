// The banner strip of the interface: a bar reserved at the bottom of the screen, sized from the banner
// height the adapters report (Ads::BannerHeight) plus the margins, scaled by the device scale.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class RectTransform;
class SceneObject;

class UIBanner : public Component {
 public:
  static UIBanner* Instance();

  Ref<SceneObject> BannerCanvas;  // the object holding the strip's canvas
  Ref<RectTransform> Banner;      // the strip

  void Awake() override;
  void OnDestroy() override;

  void Show();
  void Hide();
  // The banner height becomes 35 units scaled by the device scale; then ResetSize(). The argument is
  // not used.
  void ResetSize(int pd);
  // Only while the strip is active: resizes it one frame later.
  void ResetSize();
  void UpdateSize();
  // The device scale the Google SDK reports (1 when it cannot be had).
  static float GetDeviceScale();

 private:
  Routine SizeLater();
  RoutineId m_sizing{};
  bool m_owner = false;
};

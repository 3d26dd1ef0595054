// One car tile of the shop: the car's icon (or the locked picture), the frame of the selected car, the
// roulette's highlight and the unlock effect.
#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;
class CarSkinInfo;
class SceneObject;
class UiImage;

class CarSkinItemUI : public Component {
 public:
  Ref<UiImage> Icon;
  std::string UnlockSprite;  // shown for a car not owned
  Ref<SceneObject> BgSelect;
  Ref<SceneObject> BgRandoming;
  CarSkinInfo* Data = nullptr;  // the catalogue row shown (not saved with the tile)
  std::function<void(CarSkinItemUI*)> onClick;
  Ref<Animator> Anim;  // unlock effect, state "Play"

  void Awake() override;

  void Setup(CarSkinInfo* data);
  void RefreshIcon();
  void SetSelect(bool on);
  void SetRandoming(bool on);
  void PlayunlockAnim();
  void OnClick();

  bool IsSelected() const;
  bool IsRandoming() const;
};

// The first-use guide of the put-out-fire power: a marker on the button, then on a burning house once
// the button is pressed; tapping the house completes it for good.
#pragma once
#include "framework/BoolAttrValue.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class PutOutFireButton;
class RectTransform;
class SceneObject;

class PutOutFireGuide : public Component {
 public:
  PutOutFireGuide();

  Ref<::PutOutFireButton> PutOutFireButton;
  Ref<SceneObject> GuidePrefab;  // the marker's template
  Ref<RectTransform> Guide;      // the marker, made on demand
  BoolAttrValue HasDoGuide;
  bool IsGuiding = false;

  void Awake() override;

  void StartGuide();
  void Guide2();
  void Finish();
  void Clear();
  void CancelGuide();
};

// Keeps its object turned as the camera is turned (the main camera unless one is set).
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Camera;

class AlignToView : public Component {
 public:
  Ref<Camera> AlignToCamera;

  void Update() override;
};

// A platform that a level button sends sliding along its path.
#pragma once
#include "gameplay/InteractableObject.h"

class Spline;

class InteractPlatform : public InteractableObject {
 public:
  float animTime = 1.0f;  // seconds for the slide
  Ref<Spline> spline;
  Ref<SceneObject> visual;

  void Interact() override;
};

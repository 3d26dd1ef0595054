// A platform that a level button sets moving by playing its clip.
#pragma once
#include "gameplay/InteractableObject.h"

class Animation;

class InteractAnimPlatform : public InteractableObject {
 public:
  Ref<Animation> anim;

  void Interact() override;
};

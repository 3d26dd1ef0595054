// Scene data of the put-out-fire effect (an animator, particles and a delay); it has no behaviour.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;
class SceneObject;

class PutOutFireTap : public Component {
 public:
  Ref<Animator> anim;
  Ref<SceneObject> particles;
  float putOutFireDelay = 0;
};

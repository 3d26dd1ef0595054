// The base of everything a level button can trigger: a pipe that waits for it, a sliding platform.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class SceneObject;

class InteractableObject : public Component {
 public:
  Ref<SceneObject> buttonAnimPosition;  // where the push flash shows; the object itself when empty

  virtual void Interact() {}
  SceneObject* GetButtonAnimPosition() const;
};

// Settings for a whole subtree of the interface: its opacity (multiplied down through nested groups),
// whether its graphics take the pointer, and whether its buttons respond.
#pragma once
#include "platform/Component.h"

class SceneObject;

class CanvasGroup : public Component {
 public:
  float Alpha = 1;
  bool BlocksRaycasts = true;  // false: the pointer passes through everything below to what is behind
  bool Interactable = true;

  // Every enabled group on `o` and its ancestors lets its buttons respond.
  static bool AllowsInteraction(const SceneObject* o);
};

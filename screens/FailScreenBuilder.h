// The fail screen's template (and the revive screen's), in the interface's look.
#pragma once

class SceneObject;

class FailScreenBuilder {
 public:
  // Kept for the whole run. Both layouts are in it; `isArrive` picks the score layout over the
  // progress layout.
  static SceneObject* FailScreenTemplate(bool isArrive = false);
  static SceneObject* ReviveScreenTemplate();
};

// Operations on the scene hierarchy and on placements. A scene object is its own transform here.
#pragma once
#include <optional>
#include <string>
#include <vector>

class SceneObject;

class TransformExtension {
 public:
  // Destroys (deferred) every direct child.
  static void DestroyChildren(SceneObject* trans);
  // `root` and all its descendants, depth-first from a stack: a node's last child is met first.
  static std::vector<SceneObject*> GetAllChildren(SceneObject* root);
  // A copy of the template as a child of `trans`, keeping the template's local placement; renamed when a
  // name is given.
  static SceneObject* AddChildFromTemplate(SceneObject* trans, const SceneObject* templ,
                                           const std::optional<std::string>& name = std::nullopt);

  static void SetWorldX(SceneObject* trans, float v);
  static void SetWorldY(SceneObject* trans, float v);
  static void SetWorldZ(SceneObject* trans, float v);
  static void SetLocalX(SceneObject* trans, float v);
  static void SetLocalY(SceneObject* trans, float v);
  static void SetLocalZ(SceneObject* trans, float v);
  static void SetScaleX(SceneObject* trans, float v);
  static void SetScaleY(SceneObject* trans, float v);
  static void SetScaleZ(SceneObject* trans, float v);
  static void SetLocalXOffset(SceneObject* trans, float offset);
  static void SetLocalYOffset(SceneObject* trans, float offset);
  static void SetLocalZOffset(SceneObject* trans, float offset);
  static void SetWorldYOffset(SceneObject* trans, float offset);
  // On an interface element (its RectTransform); nothing without one.
  static void SetAnchoredPosY(SceneObject* trans, float y);
  static void SetAnchoredPosYOffset(SceneObject* trans, float offset);
};

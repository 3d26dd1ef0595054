/*
 * Walks, clears and fills the hierarchy, and changes single components of a placement. The setters
 * share three helpers that read the whole vector, let a lambda change one component and write the
 * vector back, so the other two keep their values. The anchored setters go through the object's
 * RectTransform instead.
 */
#include "framework/TransformExtension.h"

#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/ui/RectTransform.h"

// Since destruction is deferred, children added right after this call share the parent with the
// old ones for a while.
void TransformExtension::DestroyChildren(SceneObject* trans) {
  for (SceneObject* child : trans->Children()) SceneObject::Destroy(child);
}

std::vector<SceneObject*> TransformExtension::GetAllChildren(SceneObject* root) {
  std::vector<SceneObject*> out;
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* t = stack.back();
    stack.pop_back();
    out.push_back(t);
    // Children are pushed in order and popped from the back: a root with children A and B gives
    // root, B, all below B, then A. The root goes in unchecked, so it must not be null.
    for (int i = 0; i < t->ChildCount(); i++) stack.push_back(t->Child(i));
  }
  return out;
}

SceneObject* TransformExtension::AddChildFromTemplate(SceneObject* trans, const SceneObject* templ,
                                                      const std::optional<std::string>& name) {
  SceneObject* copy = Prefab::Instantiate(*templ, trans);
  // An empty string still counts as a name; only nullopt leaves the copy's name alone.
  if (name) copy->SetName(*name);
  return copy;
}

namespace {
// f gets a reference to a local copy, so nothing reaches the object until the setter call after
// it.
template <class F>
void World(SceneObject* t, F&& f) {
  Vec3 p = t->Position();
  f(p);
  t->SetPosition(p);
}
template <class F>
void Local(SceneObject* t, F&& f) {
  Vec3 p = t->LocalPosition();
  f(p);
  t->SetLocalPosition(p);
}
template <class F>
void Scale(SceneObject* t, F&& f) {
  Vec3 s = t->LocalScale();
  f(s);
  t->SetLocalScale(s);
}
}  // namespace

void TransformExtension::SetWorldX(SceneObject* t, float v) { World(t, [&](Vec3& p) { p.x = v; }); }
void TransformExtension::SetWorldY(SceneObject* t, float v) { World(t, [&](Vec3& p) { p.y = v; }); }
void TransformExtension::SetWorldZ(SceneObject* t, float v) { World(t, [&](Vec3& p) { p.z = v; }); }
void TransformExtension::SetLocalX(SceneObject* t, float v) { Local(t, [&](Vec3& p) { p.x = v; }); }
void TransformExtension::SetLocalY(SceneObject* t, float v) { Local(t, [&](Vec3& p) { p.y = v; }); }
void TransformExtension::SetLocalZ(SceneObject* t, float v) { Local(t, [&](Vec3& p) { p.z = v; }); }
void TransformExtension::SetScaleX(SceneObject* t, float v) { Scale(t, [&](Vec3& s) { s.x = v; }); }
void TransformExtension::SetScaleY(SceneObject* t, float v) { Scale(t, [&](Vec3& s) { s.y = v; }); }
void TransformExtension::SetScaleZ(SceneObject* t, float v) { Scale(t, [&](Vec3& s) { s.z = v; }); }
void TransformExtension::SetLocalXOffset(SceneObject* t, float o) { Local(t, [&](Vec3& p) { p.x += o; }); }
void TransformExtension::SetLocalYOffset(SceneObject* t, float o) { Local(t, [&](Vec3& p) { p.y += o; }); }
void TransformExtension::SetLocalZOffset(SceneObject* t, float o) { Local(t, [&](Vec3& p) { p.z += o; }); }
void TransformExtension::SetWorldYOffset(SceneObject* t, float o) { World(t, [&](Vec3& p) { p.y += o; }); }

void TransformExtension::SetAnchoredPosY(SceneObject* t, float y) {
  if (RectTransform* r = RectTransform::Of(t)) r->SetAnchoredPosY(y);
}

void TransformExtension::SetAnchoredPosYOffset(SceneObject* t, float offset) {
  // Relative to the present position, so repeated calls add up: from y = 10, an offset of -3 gives
  // 7, then 4.
  if (RectTransform* r = RectTransform::Of(t)) r->SetAnchoredPosY(r->AnchoredPosition.y + offset);
}

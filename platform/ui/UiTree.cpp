/*
 * Flattens the scene's canvases into lists of graphics in painting order. Canvases picks and sorts
 * the outer canvases, Collect fills one canvas's list through the recursive Visit, and Raycast
 * reads the same lists backwards, so what is drawn last is hit first. Nothing is kept between
 * calls.
 */
#include "platform/ui/UiTree.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiGraphic.h"

namespace {
void Visit(const SceneObject& o, const UiFrame& parent, float alpha, bool blocks, bool root,
           std::vector<UiElement>& out) {
  UiFrame frame = parent;
  // A nested canvas restarts from the screen frame but still inherits alpha and blocking from
  // above.
  if (root || o.GetComponent<Canvas>()) frame = UiFrame::Screen();
  else if (const RectTransform* rt = RectTransform::Of(&o)) frame = rt->Place(parent);
  for (const CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
    if (!g->Enabled()) continue;
    // Both values are this call's own copies, so a group affects its object and descendants, not
    // later siblings.
    alpha *= g->Alpha;
    blocks = blocks && g->BlocksRaycasts;
  }
  for (UiGraphic* g : o.GetComponents<UiGraphic>())
    if (g->IsActiveAndEnabled()) out.push_back({g, frame, alpha, blocks});
  for (int i = 0; i < o.ChildCount(); i++) {
    const SceneObject* ch = o.Child(i);
    if (ch->ActiveSelf()) Visit(*ch, frame, alpha, blocks, false, out);
  }
}
}  // namespace

std::vector<Canvas*> UiTree::Canvases() {
  std::vector<Canvas*> out;
  for (SceneObject* root : Scene::Current().Roots())
    for (Canvas* c : root->GetComponentsInChildren<Canvas>()) {
      if (!c->Enabled()) continue;
      const SceneObject* p = c->Object()->Parent();
      // Visit reaches a nested canvas through the outer one; listing it too would draw its
      // graphics twice.
      if (p && p->GetComponentInParent<Canvas>()) continue;
      out.push_back(c);
    }
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->SortingOrder < b->SortingOrder; });
  return out;
}

void UiTree::Collect(const Canvas& canvas, std::vector<UiElement>& out) {
  const SceneObject* o = canvas.Object();
  if (!o || !o->ActiveInHierarchy()) return;
  Visit(*o, UiFrame::Screen(), 1.0f, true, true, out);
}

UiGraphic* UiTree::Raycast(Vec2 screen) {
  std::vector<Canvas*> canvases = Canvases();
  std::vector<UiElement> elements;
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    elements.clear();
    Collect(**c, elements);
    for (auto e = elements.rbegin(); e != elements.rend(); ++e)
      if (e->BlocksRaycasts && e->Graphic->RaycastHit(e->Frame, screen)) return e->Graphic;
  }
  return nullptr;
}

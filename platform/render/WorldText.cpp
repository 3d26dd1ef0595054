/*
 * Submits the text of the enabled, active components to the Renderer, in the order of a shared
 * list that OnEnable and OnDisable maintain. SubmitDraw leaves out text with nothing to show.
 */
#include "platform/render/WorldText.h"

#include <algorithm>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Renderer.h"

DOUSE_COMPONENT(WorldText) {
  t.Field("text", &WorldText::Text);
  t.Field("size", &WorldText::Size);
  t.Field("color", &WorldText::Color);
  t.Field("hAlign", &WorldText::HAlign);
  t.Field("vAlign", &WorldText::VAlign);
  t.Field("sortingOrder", &WorldText::SortingOrder);
}

namespace {
std::vector<WorldText*>& EnabledWorldTexts() {
  static std::vector<WorldText*> all;
  return all;
}
}  // namespace

void WorldText::OnEnable() { EnabledWorldTexts().push_back(this); }
void WorldText::OnDisable() {
  auto& all = EnabledWorldTexts();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void WorldText::SubmitDraw() {
  if (Text.empty() || Size <= 0 || Color.a <= 0) return;
  // The callback holds a bare this, so the component must still exist when the Renderer runs it.
  Renderer::Get().Submit(DrawPass::World, SortingOrder, [this] {
    Vec3 scale = Object()->LossyScale();
    // Text has one size for both axes, so the larger scale wins: Size 0.5 at scale (2, 1) gives 1.
    float size = Size * std::max(scale.x, scale.y);
    // An empty box at the position: the alignment says which side of the text touches it.
    Vec2 p = Object()->Position().XY();
    Renderer::Get().DrawText(Text, Rect{p.x, p.y, 0, 0}, size, Color, HAlign, VAlign);
  });
}

void WorldText::SubmitAll() {
  for (WorldText* t : EnabledWorldTexts())
    if (t->IsActiveAndEnabled()) t->SubmitDraw();
}

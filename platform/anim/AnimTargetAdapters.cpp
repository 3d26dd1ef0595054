// Lets animation drive the drawing and interface components that do not implement the target interfaces
// themselves. Only this file knows their types; their headers do not know animation.
#include "platform/anim/AnimTargets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiGraphic.h"

namespace {
const bool kAdapted = [] {
  AnimTargets::AdaptColor<SpriteRenderer>([](const SpriteRenderer& s) { return s.Color; },
                                          [](SpriteRenderer& s, Color c) { s.Color = c; });
  AnimTargets::AdaptColor<UiGraphic>([](const UiGraphic& g) { return g.Color; },
                                     [](UiGraphic& g, Color c) { g.Color = c; });
  AnimTargets::AdaptAlpha<CanvasGroup>([](const CanvasGroup& g) { return g.Alpha; },
                                       [](CanvasGroup& g, float a) { g.Alpha = a; });
  AnimTargets::AdaptAnchored<RectTransform>([](const RectTransform& r) { return r.AnchoredPosition; },
                                            [](RectTransform& r, Vec2 p) { r.AnchoredPosition = p; });
  return true;
}();
}  // namespace

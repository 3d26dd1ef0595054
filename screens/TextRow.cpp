/*
 * Measures each active label first, then places all from the left end of the centred total, every
 * frame, so a changed text moves its neighbours.
 */
#include "screens/TextRow.h"

#include <string>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(TextRow) {
  t.Field("Gap", &TextRow::Gap);
  t.Field("Texts", &TextRow::Texts);
}

float TextRow::TextWidth(const UiText& text) {
  if (text.Text.empty()) return 0;
  Renderer& r = Renderer::Get();
  if (r.Running()) return r.MeasureText(text.Text, text.FontSize, 0, text.UsesDisplayFace()).x;
  // A guess of 0.55 font sizes per byte: "Level" at size 40 gives 5 x 40 x 0.55 = 110.
  return float(text.Text.size()) * text.FontSize * 0.55f;
}

void TextRow::LateUpdate() { Layout(); }

void TextRow::Layout() {
  std::vector<std::pair<RectTransform*, float>> parts;
  float total = 0;
  for (const Ref<UiText>& ref : Texts) {
    UiText* text = ref.Get();
    RectTransform* rt = text ? RectTransform::Of(text->Object()) : nullptr;
    if (!rt || !text->Object()->ActiveSelf()) continue;
    const float w = TextWidth(*text);
    if (!parts.empty()) total += Gap;
    total += w;
    parts.emplace_back(rt, w);
  }
  // Widths 100 and 50 with a gap of 18 total 168: x starts at -84, and the centres fall at -34 and
  // 59.
  float x = -total * 0.5f;
  for (auto& [rt, w] : parts) {
    rt->AnchorAt({0.5f, 0.5f});
    rt->SetSizeDeltaX(w + 2);  // a pixel to spare each side, so the measured text is not wrapped
    rt->SetAnchoredPosX(x + w * 0.5f);
    x += w + Gap;
  }
}

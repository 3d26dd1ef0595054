#include "platform/ui/UiText.h"

#include "platform/render/Renderer.h"

DOUSE_COMPONENT(UiText) {
  DescribeUiGraphic(t);
  t.Field("Text", &UiText::Text);
  t.Field("FontSize", &UiText::FontSize);
  t.Field("HAlign", &UiText::HAlign);
  t.Field("VAlign", &UiText::VAlign);
  t.Field("Wrap", &UiText::Wrap);
  t.Field("BestFit", &UiText::BestFit);
  t.Field("MinFontSize", &UiText::MinFontSize);
  t.Field("Face", &UiText::Face);
}

float UiText::FittedFontSize(Vec2 box) const {
  if (!BestFit || Text.empty() || !Renderer::Get().Running()) return FontSize;
  Renderer& r = Renderer::Get();
  auto fits = [&](float size) {
    Vec2 m = r.MeasureText(Text, size, Wrap ? box.x : 0, UsesDisplayFace());
    return m.x <= box.x + 0.5f && m.y <= box.y + 0.5f;
  };
  if (fits(FontSize)) return FontSize;
  // Largest size that fits, to a tenth of a pixel; the text's measure grows with its size.
  float lo = MinFontSize, hi = FontSize;
  if (!fits(lo)) return lo;
  while (hi - lo > 0.1f) {
    float mid = (lo + hi) * 0.5f;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

void UiText::Draw(const UiFrame& f, float alpha) {
  ::Color col = DrawColor(alpha);
  if (Text.empty() || col.a <= 0.0f) return;
  const UiAffine& m = f.ToScreen;
  float sx = m.ApplyVector({1, 0}).Length(), sy = m.ApplyVector({0, 1}).Length();
  Vec2 size{f.Local.w * sx, f.Local.h * sy};
  if (size.x <= 0.0f || size.y <= 0.0f || sy <= 0.0f) return;
  Vec2 c = m.Apply(f.Local.Center());
  Rect box{c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  // Best fit is judged in layout pixels, then the element's scale applies (a punch scales the text too).
  float px = FittedFontSize({f.Local.w, f.Local.h}) * sy;
  Renderer::Get().DrawText(Text, box, px, col, int(HAlign), int(VAlign), Wrap ? size.x : 0, UsesDisplayFace());
}

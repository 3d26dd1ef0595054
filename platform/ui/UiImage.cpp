#include "platform/ui/UiImage.h"

#include <cmath>

#include "platform/SceneObject.h"

DOUSE_COMPONENT(UiImage) {
  DescribeUiGraphic(t);
  t.Field("SpriteName", &UiImage::SpriteName);
  t.Field("Type", &UiImage::Type);
  t.Field("FillMethod", &UiImage::FillMethod);
  t.Field("FillOrigin", &UiImage::FillOrigin);
  t.Field("FillAmount", &UiImage::FillAmount);
  t.Field("PreserveAspect", &UiImage::PreserveAspect);
}

const Sprite* UiImage::GetSprite() const {
  const std::string& name = OverrideSprite.empty() ? SpriteName : OverrideSprite;
  // An unknown name is looked up again: the sprite may be made later (the lookup warns only once).
  if (!m_resolved || !m_sprite || name != m_resolvedName) {
    m_resolvedName = name;
    m_sprite = name.empty() ? nullptr : Renderer::Get().FindSprite(name);
    m_resolved = true;
  }
  return m_sprite;
}

void UiImage::SetNativeSize() {
  const Sprite* s = GetSprite();
  RectTransform* rt = RectTransform::Of(Object());
  if (s && rt) rt->SizeDelta = {float(s->width), float(s->height)};
}

void UiImage::Draw(const UiFrame& f, float alpha) {
  ::Color col = DrawColor(alpha);
  if (col.a <= 0.0f) return;
  Renderer& r = Renderer::Get();
  const Sprite* s = GetSprite();
  // A plain rectangle still goes through a sprite so that fills work on it too.
  if (!s && (SpriteName.empty() && OverrideSprite.empty())) {
    static const Sprite* white = Renderer::Get().FindSprite("ui_white");
    s = white;
  }

  Rect local = f.Local;
  if (PreserveAspect && s && s->width > 0 && s->height > 0 && Type != UiImageType::Sliced && local.h != 0) {
    float spriteAspect = float(s->width) / float(s->height);
    if (local.w / local.h > spriteAspect) {
      float w = local.h * spriteAspect;
      local.x += (local.w - w) * 0.5f;
      local.w = w;
    } else {
      float h = local.w / spriteAspect;
      local.y += (local.h - h) * 0.5f;
      local.h = h;
    }
  }

  const UiAffine& m = f.ToScreen;
  float sx = m.ApplyVector({1, 0}).Length(), sy = m.ApplyVector({0, 1}).Length();
  Vec2 size{std::fabs(local.w) * sx, std::fabs(local.h) * sy};
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  Vec2 center = m.Apply(local.Center());
  // The turn as seen on screen, read from where local "up" points (unaffected by a mirrored x).
  float angle = std::atan2(-m.C, -m.D) * kRad2Deg;
  // The canvas map itself flips y, so an unmirrored element has a negative determinant.
  bool mirrored = m.Determinant() > 0;
  bool turned = std::fabs(angle) > 0.01f;

  if (!s) {
    r.DrawRect({center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y}, col);
    return;
  }
  bool sliced = Type == UiImageType::Sliced && s->HasBorder();
  if ((turned || mirrored) && Type != UiImageType::Filled) {
    // These draws place the sprite's own pivot; put it where it falls inside the rectangle.
    Vec2 pivotAt = m.Apply({local.x + s->pivot.x * local.w, local.y + s->pivot.y * local.h});
    if (sliced) r.DrawSpriteSliced(s, pivotAt, size, angle, col);
    else r.DrawSprite(s, pivotAt, {mirrored ? -size.x : size.x, size.y}, angle, col);
    return;
  }
  Rect box{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  if (Type == UiImageType::Filled)
    r.DrawSpriteRect(s, box, col, false, Mathf::Clamp01(FillAmount), int(FillMethod), FillOrigin);
  else
    r.DrawSpriteRect(s, box, col, sliced);
}

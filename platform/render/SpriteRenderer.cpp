/*
 * Turns the enabled sprite renderers into draws for the Renderer. OnEnable and OnDisable maintain
 * a shared list; SubmitAll walks it, orders the active ones by depth and has SubmitDraw pass on
 * the placement, size and colour of those with something to show. Drawing and measuring both go
 * through GetSprite, which finds the sprite by name and remembers the answer.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Renderer.h"

DOUSE_COMPONENT(SpriteRenderer) {
  t.Field("sprite", &SpriteRenderer::SpriteName);
  t.Field("color", &SpriteRenderer::Color);
  t.Field("sortingOrder", &SpriteRenderer::SortingOrder);
  t.Field("size", &SpriteRenderer::Size);
  t.Field("drawMode", &SpriteRenderer::DrawMode);
  t.Field("flipX", &SpriteRenderer::FlipX);
  t.Field("flipY", &SpriteRenderer::FlipY);
  t.Field("material", &SpriteRenderer::Material);
}

namespace {
std::vector<SpriteRenderer*>& EnabledRenderers() {
  static std::vector<SpriteRenderer*> all;
  return all;
}
struct Queued {
  float z;
  SpriteRenderer* r;
};
}  // namespace

void SpriteRenderer::OnEnable() { EnabledRenderers().push_back(this); }
void SpriteRenderer::OnDisable() {
  auto& all = EnabledRenderers();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Marks the name as already looked up, so GetSprite returns this very pointer without asking the
// Renderer until SpriteName changes. The pointer is only borrowed: the sprite must outlive its use
// here.
void SpriteRenderer::SetSprite(const Sprite* sprite) {
  SpriteName = sprite ? sprite->name : std::string();
  m_sprite = sprite;
  m_cachedName = SpriteName;
  m_resolved = true;
}

const Sprite* SpriteRenderer::GetSprite() const {
  // A lookup that found nothing is remembered as well, so an unknown name costs one search and not
  // one a frame.
  if (!m_resolved || m_cachedName != SpriteName) {
    m_cachedName = SpriteName;
    m_sprite = SpriteName.empty() ? nullptr : Renderer::Get().FindSprite(SpriteName);
    m_resolved = true;
  }
  return m_sprite;
}

Vec2 SpriteRenderer::DrawnSize() const {
  if (Size.x != 0 || Size.y != 0) return Size;
  const Sprite* s = GetSprite();
  return s ? s->WorldSize() : Vec2{};
}

Rect SpriteRenderer::WorldBounds() const {
  const Sprite* s = GetSprite();
  if (!Object()) return {};
  Vec3 scale = Object()->LossyScale();
  Vec2 size = DrawnSize();
  float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
  Vec2 pivot = s ? s->pivot : Vec2{0.5f, 0.5f};
  // A flip and a negative scale cancel out. Mirrored once, a pivot of 0.25 becomes 0.75, so a box
  // 4 wide reaches from -3 to 1 about the position instead of from -1 to 3.
  if (FlipX != (scale.x < 0)) pivot.x = 1 - pivot.x;
  if (FlipY != (scale.y < 0)) pivot.y = 1 - pivot.y;
  // The four corners about the pivot, turned with the object.
  float rad = Object()->Rotation() * kDeg2Rad, c = std::cos(rad), sn = std::sin(rad);
  Vec2 pos = Object()->Position().XY();
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (int i = 0; i < 4; i++) {
    float lx = ((i & 1) ? 1 - pivot.x : -pivot.x) * w;
    float ly = ((i & 2) ? 1 - pivot.y : -pivot.y) * h;
    Vec2 p{pos.x + lx * c - ly * sn, pos.y + lx * sn + ly * c};
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::SubmitDraw() {
  const Sprite* s = GetSprite();
  if (!s || Color.a <= 0) return;
  SceneObject* o = Object();
  Vec3 scale = o->LossyScale();
  Vec2 size = DrawnSize();
  // The signs stay in the size to carry the mirroring; a size with a negative side is not drawn
  // sliced below.
  size = {size.x * scale.x * (FlipX ? -1.0f : 1.0f), size.y * scale.y * (FlipY ? -1.0f : 1.0f)};
  SpriteDraw d;
  d.sprite = s;
  d.center = o->Position().XY();
  d.size = size;
  d.rotation = o->Rotation();
  d.color = Color;
  d.blend = Material == "additive" ? BlendMode::Additive : BlendMode::Alpha;
  d.sliced = DrawMode == SpriteDrawMode::Sliced && s->HasBorder() && size.x > 0 && size.y > 0;
  Renderer::Get().SubmitSprite(DrawPass::World, SortingOrder, d);
}

void SpriteRenderer::SubmitAll() {
  // Within one sorting order, the farther from the camera (greater z) draws first, then enable order.
  static std::vector<Queued> queue;
  queue.clear();
  for (SpriteRenderer* r : EnabledRenderers())
    if (r->IsActiveAndEnabled()) queue.push_back({r->Object()->Position().z, r});
  // Only z is compared here; SortingOrder goes to the Renderer with each draw. An unstable sort
  // could swap sprites of equal z.
  std::stable_sort(queue.begin(), queue.end(), [](const Queued& a, const Queued& b) { return a.z > b.z; });
  for (auto& q : queue) q.r->SubmitDraw();
}

/*
 * Turns a polygon into a grid mask of solid ground that can be cut away, and keeps a collider and
 * a painted picture in step with it. EnsureMask rebuilds the mask when the points or cell size
 * differ from those it was built with, and Cut removes a capsule from it. Both refresh the
 * collider at once but only mark the picture, which LateUpdate repaints and submits for drawing.
 * World positions are moved and rotated into the object's local frame before they reach the mask;
 * the object's scale plays no part.
 */
#include "platform/terrain/DestructibleSprite.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/StageClock.h"
#include "platform/TypeRegistry.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/terrain/DestructibleCollider.h"
#include "platform/terrain/TerrainMask.h"
#include "platform/terrain/TerrainPainter.h"

DOUSE_COMPONENT(DestructibleSprite) {
  t.Field("points", &DestructibleSprite::Points);
  t.Field("indestructible", &DestructibleSprite::Indestructible);
  t.Field("texture", &DestructibleSprite::TextureName);
  t.Field("sortingOrder", &DestructibleSprite::SortingOrder);
  t.Field("cellSize", &DestructibleSprite::CellSize);
  t.Field("tileSize", &DestructibleSprite::TileSize);
  t.Field("edgeWidth", &DestructibleSprite::EdgeWidth);
  t.Field("tint", &DestructibleSprite::Tint);
}

namespace {

// Raw pointers, not owned: OnEnable adds a piece and OnDisable must take it out again.
std::vector<DestructibleSprite*>& EnabledSprites() {
  static std::vector<DestructibleSprite*> all;
  return all;
}

// Renderer sprites live for the whole run, so names are handed back and reused by later pieces of ground.
std::vector<std::string>& FreeSpriteNames() {
  static std::vector<std::string> names;
  return names;
}

// The name handed back last is reused first; a new number is made only when none is free, so no
// two living pieces share a name.
std::string TakeSpriteName() {
  static int next = 0;
  auto& free = FreeSpriteNames();
  if (!free.empty()) {
    std::string n = free.back();
    free.pop_back();
    return n;
  }
  return "ground/" + std::to_string(next++);
}

// The texture scaled so one repeat covers tileSize world units at the picture's resolution.
const Image& Tile(const std::string& name, int pixels) {
  // A missing texture is cached as an empty image too, so its warning comes once per name and
  // size. Map nodes stay put, so returned references outlive later insertions.
  static std::map<std::pair<std::string, int>, Image> cache;
  auto key = std::make_pair(name, pixels);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Image tile;
  if (const SpriteArt* art = ArtLibrary::Get().Find(name); art && !art->image.Empty())
    tile = art->image.Resized(pixels, pixels);
  else
    Log::Warning("ground texture \"" + name + "\" is not in the art library; drawing it plain");
  return cache.emplace(key, std::move(tile)).first->second;
}

Vec2 RotatedBy(Vec2 v, float degrees) {
  const float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

struct DestructibleSprite::Picture {
  TerrainPainter painter;
  Image image;
  const Sprite* sprite = nullptr;
  std::string spriteName;
  bool dirtyAll = true;
  // Starts as an empty range, low ends huge and high ends -1, so the first Touch(3, 4, 9, 8) gives
  // exactly those cells and later ones widen it.
  int i0 = 1 << 30, j0 = 1 << 30, i1 = -1, j1 = -1;  // cells to repaint
  bool upload = false;
  uint64_t placedVersion = 0;
  void Touch(int a0, int b0, int a1, int b1) {
    i0 = std::min(i0, a0), j0 = std::min(j0, b0), i1 = std::max(i1, a1), j1 = std::max(j1, b1);
  }
};

DestructibleSprite::DestructibleSprite() : m_picture(std::make_unique<Picture>()) {}
DestructibleSprite::~DestructibleSprite() {
  if (!m_picture->spriteName.empty()) FreeSpriteNames().push_back(m_picture->spriteName);
}

const std::vector<DestructibleSprite*>& DestructibleSprite::All() { return EnabledSprites(); }

// The mask comes before the collider child, whose fixtures are built from it.
void DestructibleSprite::OnEnable() {
  EnabledSprites().push_back(this);
  EnsureMask();
  EnsureCollider();
}

void DestructibleSprite::Start() { EnsureMask(); }

// The mask stays, so cuts survive a disable and enable as long as the points and cell size are
// unchanged.
void DestructibleSprite::OnDisable() {
  auto& all = EnabledSprites();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void DestructibleSprite::EnsureCollider() {
  SceneObject* o = Object();
  if (!o || !o->InScene()) return;
  if (!o->GetComponentsInDirectChildren<DestructibleCollider>(true).empty()) return;
  SceneObject* child = SceneObject::Create("Collider", o);
  child->SetLayer(o->Layer());
  // The child must stay at the origin: the collider takes the mask's local frame as its body's
  // frame.
  child->SetLocalPosition({0, 0, 0});
  child->AddComponent<DestructibleCollider>();
}

DestructibleCollider* DestructibleSprite::GroundCollider() const {
  if (!Object()) return nullptr;
  auto all = Object()->GetComponentsInDirectChildren<DestructibleCollider>(true);
  return all.empty() ? nullptr : all.front();
}

// Dropping the mask forces a rebuild even when the points are the same, which fills in earlier
// cuts.
void DestructibleSprite::SetPoints(std::vector<Vec2> points) {
  Points = std::move(points);
  m_builtPoints.clear();
  m_mask.reset();
  EnsureMask();
}

void DestructibleSprite::EnsureMask() {
  if (m_mask && Points == m_builtPoints && CellSize == m_builtCellSize) return;
  m_builtPoints = Points;
  m_builtCellSize = CellSize;
  m_mask.reset();
  if (Points.size() >= 3 && CellSize > 0) m_mask = std::make_unique<TerrainMask>(Points, CellSize);
  // Must change before Refresh below, which compares it with the generation it last built to know
  // that its old chunks are void.
  m_maskGeneration++;
  m_picture->dirtyAll = true;
  if (DestructibleCollider* c = GroundCollider()) c->Refresh();
}

const TerrainMask* DestructibleSprite::Mask() const { return m_mask.get(); }

void DestructibleSprite::ReplaceTexture(const std::string& spriteName) {
  if (TextureName == spriteName) return;
  TextureName = spriteName;
  m_picture->dirtyAll = true;
}

bool DestructibleSprite::Cut(Vec2 worldA, Vec2 worldB, float radius, float hardness) {
  EnsureMask();
  if (!m_mask || !Object()) return false;
  const Vec2 pos = Object()->Position().XY();
  const float rot = Object()->Rotation();
  const Vec2 a = RotatedBy(worldA - pos, -rot), b = RotatedBy(worldB - pos, -rot);
  // Nothing to do when the capsule misses the mask.
  const Vec2 lo = m_mask->Origin(), hi = lo + Vec2{float(m_mask->Width()), float(m_mask->Height())} * m_mask->CellSize();
  // Compares the capsule's bounding box with the mask's rectangle, both in the local frame.
  if (std::max(a.x, b.x) + radius < lo.x || std::min(a.x, b.x) - radius > hi.x ||
      std::max(a.y, b.y) + radius < lo.y || std::min(a.y, b.y) - radius > hi.y)
    return false;
  if (!m_mask->CutCapsule(a, b, radius, hardness)) return false;
  const float inv = 1.0f / m_mask->CellSize();
  // Cells to repaint, clamped to the mask before the conversion (a capsule may reach far beyond it).
  auto cell = [](float v, int n) { return int(std::clamp(v, -2.0f, float(n) + 2.0f)); };
  const int w = m_mask->Width(), h = m_mask->Height();
  // One cell wider on each side. With cell size 0.5, lo.x 0 and a cut at x = 3 of radius 1, the
  // columns are 4 - 1 = 3 to 8 + 1 = 9. Indices can run from -3 to the mask's size + 3, so
  // PaintCells gets some outside the mask.
  m_picture->Touch(cell(std::floor((std::min(a.x, b.x) - radius - lo.x) * inv), w) - 1,
                   cell(std::floor((std::min(a.y, b.y) - radius - lo.y) * inv), h) - 1,
                   cell(std::ceil((std::max(a.x, b.x) + radius - lo.x) * inv), w) + 1,
                   cell(std::ceil((std::max(a.y, b.y) + radius - lo.y) * inv), h) + 1);
  if (DestructibleCollider* c = GroundCollider()) c->Refresh();
  return true;
}

// Reads the mask as last built; edited Points count only after the next EnsureMask.
bool DestructibleSprite::SolidAt(Vec2 world) const {
  if (!m_mask || !Object()) return false;
  return m_mask->Solid(RotatedBy(world - Object()->Position().XY(), -Object()->Rotation()));
}

float DestructibleSprite::SolidFraction() const { return m_mask ? m_mask->SolidFraction() : 0.0f; }

// Box round the turned polygon corners, not the mask, so cuts never shrink it.
Rect DestructibleSprite::WorldBounds() const {
  if (Points.empty() || !Object()) return {};
  const Vec2 pos = Object()->Position().XY();
  const float rot = Object()->Rotation();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vec2 p : Points) {
    const Vec2 w = pos + RotatedBy(p, rot);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void DestructibleSprite::LateUpdate() {
  EnsureMask();
  if (!m_mask || !Renderer::Get().Running()) return;
  StageClock::Scope clock(StageClock::Picture);
  Repaint();
  Draw();
}

void DestructibleSprite::Repaint() {
  Picture& p = *m_picture;
  // Texture coordinates are world ones: a moved piece of ground is repainted.
  if (Object()->TransformVersion() != p.placedVersion) {
    p.placedVersion = Object()->TransformVersion();
    p.dirtyAll = true;
  }
  // A negative i1 means no cell was touched since the last paint.
  if (!p.dirtyAll && p.i1 < 0) return;
  TerrainPaintSettings s;
  s.Edge = Indestructible ? TerrainEdgeStyle::Bevel : TerrainEdgeStyle::CrumblyRim;
  s.EdgeWidth = EdgeWidth;
  s.TileSize = TileSize;
  s.Tint = Tint;
  const float pixelsPerUnit = float(TerrainPainter::PixelsPerCell) / m_mask->CellSize();
  // With P pixels a cell and a cell size of 0.5 there are 2P pixels per unit, so a TileSize of 3
  // gives a tile 6P pixels wide. At least 1 pixel is asked for, however small TileSize is.
  const Image& tile = Tile(TextureName, std::max(1, int(std::lround(TileSize * pixelsPerUnit))));
  TerrainPainter::Placement place;
  place.Origin = Object()->Position().XY();
  place.X = RotatedBy({1, 0}, Object()->Rotation());
  place.Y = RotatedBy({0, 1}, Object()->Rotation());
  // Painting only some cells relies on the image still holding the rest; dirtyAll starts true, so
  // a full paint always comes first.
  if (p.dirtyAll) p.painter.PaintAll(*m_mask, tile, s, place, p.image);
  else p.painter.PaintCells(*m_mask, tile, s, place, p.i0, p.j0, p.i1, p.j1, p.image);
  p.dirtyAll = false;
  p.i0 = p.j0 = 1 << 30;
  p.i1 = p.j1 = -1;
  Renderer& r = Renderer::Get();
  if (p.spriteName.empty()) p.spriteName = TakeSpriteName();
  // A rebuilt mask can change the picture's size, which needs a new sprite under the same name;
  // otherwise the existing one is updated.
  if (!p.sprite || p.sprite->width != p.image.Width() || p.sprite->height != p.image.Height())
    p.sprite = r.CreateSprite(p.spriteName, p.image, pixelsPerUnit);
  else
    r.UpdateSprite(p.sprite, p.image);
  m_paintCount++;
}

void DestructibleSprite::Draw() {
  Picture& p = *m_picture;
  if (!p.sprite) return;
  const TerrainMask& m = *m_mask;
  const Vec2 size = Vec2{float(m.Width()), float(m.Height())} * m.CellSize();
  // The mask's middle is turned about the object's position: at (10, 0), rotated 90 degrees, with
  // origin (0, 0) and size 4 x 2, the local middle (2, 1) becomes (-1, 2) and the centre (9, 2).
  const Vec2 center = Object()->Position().XY() + RotatedBy(m.Origin() + size * 0.5f, Object()->Rotation());
  const float rot = Object()->Rotation();
  SpriteDraw d;
  d.sprite = p.sprite;
  d.center = center;
  d.size = size;
  d.rotation = rot;
  Renderer::Get().SubmitSprite(DrawPass::World, SortingOrder, d);
}

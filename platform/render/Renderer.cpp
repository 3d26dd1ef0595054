#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/internal/RendererBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"

namespace {
constexpr float kDefaultOrthographicSize = 9.6f;

Uint8 Channel(float v) { return Uint8(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
// SDL refuses a whole draw when any texture coordinate leaves 0..1, even by a rounding error.
float Uv(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// A refused draw is reported once: it usually repeats every frame.
void Check(int rc, const char* what) {
  static bool reported = false;
  if (rc == 0 || reported) return;
  reported = true;
  Log::Warning(std::string("renderer: ") + what + " failed: " + SDL_GetError());
}
SDL_BlendMode ToSdl(BlendMode b) { return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND; }

// Rotates a point about the origin by a counter-clockwise-on-screen angle, in y-down output space.
Vec2 RotateOnScreen(Vec2 p, float c, float s) { return {p.x * c + p.y * s, -p.x * s + p.y * c}; }
}  // namespace

Renderer& Renderer::Get() {
  static Renderer renderer;
  return renderer;
}

Renderer::Renderer() : m_impl(std::make_unique<Backend>()) { m_items.reserve(512); }
Renderer::~Renderer() = default;

bool Renderer::Running() const { return m_impl->Running(); }

// ---------------------------------------------------------------------------------------------- sprites

const Sprite* Renderer::FindSprite(const std::string& name) {
  Backend& b = *m_impl;
  if (auto it = b.spriteIndex.find(name); it != b.spriteIndex.end()) return &b.sprites[size_t(it->second)]->sprite;
  const SpriteArt* art = name.empty() ? nullptr : ArtLibrary::Get().Find(name);
  if (!art) {
    if (!b.warnedSprites[name]) {
      b.warnedSprites[name] = true;
      Log::Warning("renderer: no sprite named \"" + name + "\"");
    }
    return nullptr;
  }
  auto e = std::make_unique<Backend::SpriteEntry>();
  e->art = &art->image;
  Sprite& s = e->sprite;
  s.name = name;
  s.textureId = int(b.sprites.size());
  s.width = art->image.Width();
  s.height = art->image.Height();
  s.pixelsPerUnit = art->pixelsPerUnit > 0 ? art->pixelsPerUnit : 100.0f;
  s.pivot = {art->pivotX, art->pivotY};
  std::copy(std::begin(art->border), std::end(art->border), s.border);
  b.spriteIndex[name] = s.textureId;
  b.sprites.push_back(std::move(e));
  return &b.sprites.back()->sprite;
}

const Sprite* Renderer::CreateSprite(const std::string& name, const Image& image, float pixelsPerUnit, Vec2 pivot) {
  Backend& b = *m_impl;
  Backend::SpriteEntry* e;
  if (auto it = b.spriteIndex.find(name); it != b.spriteIndex.end()) {
    e = b.sprites[size_t(it->second)].get();
  } else {
    auto fresh = std::make_unique<Backend::SpriteEntry>();
    fresh->sprite.name = name;
    fresh->sprite.textureId = int(b.sprites.size());
    b.spriteIndex[name] = fresh->sprite.textureId;
    b.sprites.push_back(std::move(fresh));
    e = b.sprites.back().get();
  }
  e->art = nullptr;
  e->owned = image;
  e->dirty = true;
  e->sprite.width = image.Width();
  e->sprite.height = image.Height();
  e->sprite.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  e->sprite.pivot = pivot;
  e->sprite.version++;
  b.warnedSprites.erase(name);
  return &e->sprite;
}

void Renderer::UpdateSprite(const Sprite* sprite, const Image& image) {
  if (!sprite || sprite->textureId < 0 || size_t(sprite->textureId) >= m_impl->sprites.size()) return;
  Backend::SpriteEntry& e = *m_impl->sprites[size_t(sprite->textureId)];
  e.art = nullptr;
  e.owned = image;  // reuses the buffer while the size stays the same
  e.sprite.width = image.Width();
  e.sprite.height = image.Height();
  e.streaming = true;
  e.dirty = true;
  e.sprite.version++;
}

void Renderer::UpdateSprite(const Sprite* sprite, const Image& image, IntRect changed) {
  if (!sprite || sprite->textureId < 0 || size_t(sprite->textureId) >= m_impl->sprites.size()) return;
  Backend::SpriteEntry& e = *m_impl->sprites[size_t(sprite->textureId)];
  if (e.art || e.owned.Width() != image.Width() || e.owned.Height() != image.Height()) {
    UpdateSprite(sprite, image);
    return;
  }
  const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
  const int x1 = std::min(changed.x + changed.w, image.Width()), y1 = std::min(changed.y + changed.h, image.Height());
  for (int y = y0; y < y1 && x0 < x1; ++y) std::memcpy(&e.owned.At(x0, y), &image.At(x0, y), size_t(x1 - x0) * 4);
  e.streaming = true;
  e.dirty = true;
  e.sprite.version++;
}

void Renderer::SetSpriteBorder(const Sprite* sprite, int left, int bottom, int right, int top) {
  if (!sprite || sprite->textureId < 0 || size_t(sprite->textureId) >= m_impl->sprites.size()) return;
  Sprite& s = m_impl->sprites[size_t(sprite->textureId)]->sprite;
  s.border[0] = left;
  s.border[1] = bottom;
  s.border[2] = right;
  s.border[3] = top;
  s.version++;
}

// ---------------------------------------------------------------------------------------------- frame

namespace {
struct PassView {
  Vec2 center{0, 0};
  float orthographicSize = kDefaultOrthographicSize;
};
PassView g_view;
}  // namespace


void Renderer::Submit(DrawPass pass, int sortingOrder, std::function<void()> draw) {
  if (!m_impl->Running() || !draw) return;
  m_items.push_back({pass, sortingOrder, m_seq++, std::move(draw), {}, 0});
}

void Renderer::SubmitSprite(DrawPass pass, int sortingOrder, const SpriteDraw& draw) {
  if (!m_impl->Running() || !draw.sprite) return;
  m_items.push_back({pass, sortingOrder, m_seq++, {}, draw, draw.sprite->version});
}

void Renderer::SetFastPaths(bool on) {
  m_fastPaths = on;
  m_impl->fastFills = on;
  m_impl->slicedCache = on;
  m_impl->directDraw = on;
  m_impl->ownStretch = on;
}

void Renderer::RunItem(Item& it) {
  if (it.draw) {
    it.draw();
    return;
  }
  const SpriteDraw& d = it.sprite;
  if (d.sliced)
    DrawSpriteSliced(d.sprite, d.center, d.size, d.rotation, d.color, d.blend);
  else
    DrawSprite(d.sprite, d.center, d.size, d.rotation, d.color, d.blend, d.flipX);
}

// The pictures at the bottom of the World pass that are the same as in the last frame are drawn once into
// a picture of the output (over the background colour), which then stands for them and for the clear:
// a frame copies it whole (an opaque copy) and draws the rest over it. The picture is made again when
// what it holds changes, and grows when more of the bottom has stood still for a frame.
size_t Renderer::CompositeBottom(const ViewKey& view) {
  Backend& b = *m_impl;
  m_bottom.clear();
  for (uint32_t idx : m_sorted) {
    const Item& it = m_items[idx];
    if (it.pass != DrawPass::World || it.draw) break;
    m_bottom.push_back({it.sprite, it.version});
  }
  size_t stable = 0;
  if (view == m_lastView)
    while (stable < m_bottom.size() && stable < m_lastBottom.size() && m_bottom[stable] == m_lastBottom[stable])
      stable++;
  std::swap(m_lastBottom, m_bottom);  // m_lastBottom is now this frame's bottom
  m_lastView = view;
  if (!m_fastPaths) return 0;
  const std::vector<DrawKey>& now = m_lastBottom;
  const bool holds = b.HasComposite() && !m_composited.empty() && view == m_compositedView &&
                     m_composited.size() <= now.size() &&
                     std::equal(m_composited.begin(), m_composited.end(), now.begin());
  if (holds && m_composited.size() >= stable) return m_composited.size();
  if (stable == 0) {
    m_composited.clear();
    return 0;
  }
  if (!b.MakeComposite()) {
    m_composited.clear();
    return 0;
  }
  b.BeginComposite(view.background);
  for (size_t k = 0; k < stable; k++) RunItem(m_items[m_sorted[k]]);
  b.EndComposite();
  m_composited.assign(now.begin(), now.begin() + long(stable));
  m_compositedView = view;
  m_compositeRebuilds++;
  return stable;
}

void Renderer::OnDraw() {
  Backend& b = *m_impl;
  if (!b.Running() || !m_drawing) {
    m_items.clear();
    m_seq = 0;
    return;
  }
  SpriteRenderer::SubmitAll();
  WorldText::SubmitAll();
  TrailRenderer::SubmitAll();

  Camera* cam = Camera::Main();
  const Color background = cam ? cam->BackgroundColor : Color::Black();

  m_sorted.resize(m_items.size());
  for (uint32_t i = 0; i < m_sorted.size(); i++) m_sorted[i] = i;
  std::sort(m_sorted.begin(), m_sorted.end(), [this](uint32_t x, uint32_t y) {
    const Item& a = m_items[x];
    const Item& c = m_items[y];
    if (a.pass != c.pass) return int(a.pass) < int(c.pass);
    if (a.order != c.order) return a.order < c.order;
    return a.seq < c.seq;
  });
  bool begun[3] = {false, false, false};
  BeginPass(DrawPass::World);
  begun[0] = true;
  const size_t composited = CompositeBottom({g_view.center, g_view.orthographicSize, background, b.outputWidth,
                                             b.outputHeight});
  m_compositedDraws = int(composited);
  if (b.bottomInOutput) {
    b.bottomInOutput = false;  // just drawn into the output and kept: the frame goes on over it
  } else {
    b.BeginFrame(background, composited == 0);
    if (composited > 0) b.DrawComposite();
  }
  for (size_t k = composited; k < m_sorted.size(); k++) {
    Item& it = m_items[m_sorted[k]];
    int p = int(it.pass);
    if (!begun[p]) {
      BeginPass(it.pass);
      begun[p] = true;
    }
    RunItem(it);
    if (!b.clipStack.empty()) {  // a callback left a clip behind: it ends with the callback
      b.clipStack.clear();
      SDL_RenderSetClipRect(b.sdl, nullptr);
    }
  }
  m_items.clear();
  m_seq = 0;
  b.EndFrame();
  b.SweepSliced(m_framesDrawn);
  if (m_framesDrawn % 30 == 0) b.text.Trim(m_framesDrawn);
  m_framesDrawn++;
}

void Renderer::BeginPass(DrawPass pass) {
  m_pass = pass;
  if (pass == DrawPass::World) {
    Camera* cam = Camera::Main();
    g_view.center = cam ? cam->Center() : Vec2{0, 0};
    g_view.orthographicSize = cam && cam->OrthographicSize > 0 ? cam->OrthographicSize : kDefaultOrthographicSize;
  }
}

// ---------------------------------------------------------------------------------------------- mapping

Vec2 Renderer::OutputSize() const { return {float(m_impl->outputWidth), float(m_impl->outputHeight)}; }

float Renderer::OutputScale() const {
  float h = float(m_impl->outputHeight);
  if (m_pass == DrawPass::World) return h / (2.0f * g_view.orthographicSize);
  return h / kReferenceHeight;
}

Vec2 Renderer::ToOutput(Vec2 p) const {
  float w = float(m_impl->outputWidth), h = float(m_impl->outputHeight);
  if (m_pass == DrawPass::World) {
    Vec2 ref = Camera::WorldToScreen(p, g_view.center, g_view.orthographicSize);
    return {ref.x * w / kReferenceWidth, ref.y * h / kReferenceHeight};
  }
  return {p.x * w / kReferenceWidth, p.y * h / kReferenceHeight};
}

Vec2 Renderer::FromOutput(Vec2 px) const {
  float w = float(m_impl->outputWidth), h = float(m_impl->outputHeight);
  if (w <= 0 || h <= 0) return {};
  Vec2 ref{px.x * kReferenceWidth / w, px.y * kReferenceHeight / h};
  if (m_pass == DrawPass::World) return Camera::ScreenToWorld(ref, g_view.center, g_view.orthographicSize);
  return ref;
}

namespace {
// A pass rectangle to output pixels: top-left corner and positive size.
SDL_FRect OutputRect(const Renderer& r, Rect rect) {
  Vec2 a = r.ToOutput({rect.x, rect.y});
  Vec2 c = r.ToOutput({rect.x + rect.w, rect.y + rect.h});
  return {std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y)};
}
// A picture drawn at (almost) its texture's size lands on whole pixels at exactly that size: a plain copy,
// sharp, and the software renderer's fast path instead of a resample.
void SnapToTexture(const Renderer::Backend& b, const Sprite* s, SDL_FRect& r) {
  const auto& e = *b.sprites[size_t(s->textureId)];
  if (std::fabs(r.w - e.textureWidth) > 0.5f || std::fabs(r.h - e.textureHeight) > 0.5f) return;
  r.x = std::round(r.x);
  r.y = std::round(r.y);
  r.w = float(e.textureWidth);
  r.h = float(e.textureHeight);
}
DirectDraw::Blend ToDirect(BlendMode b) {
  return b == BlendMode::Additive ? DirectDraw::Blend::Additive : DirectDraw::Blend::Alpha;
}
bool OffOutput(const Renderer::Backend& b, float cx, float cy, float radius) {
  return cx + radius < 0 || cy + radius < 0 || cx - radius > b.outputWidth || cy - radius > b.outputHeight;
}
// An upright picture on `dst` (output pixels, the texture's modes already set): blended from a
// stretched copy of its own, or at its own size by our own copy loop. False when the caller draws it.
bool CopyUpright(Renderer::Backend& b, const Sprite* s, SDL_Texture* tex, const SDL_FRect& dst, SDL_Color c,
                 DirectDraw::Blend blend) {
  const SDL_Rect whole{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  if (b.DrawStretched(s, tex, whole)) return true;
  DirectDraw::Picture picture;
  DirectDraw::Target direct;
  if (!b.PictureOf(s, picture) || whole.w != picture.width || whole.h != picture.height || !b.DirectTarget(direct))
    return false;
  DirectDraw::Copy(direct, picture, whole.x, whole.y, {c.r, c.g, c.b, c.a}, blend);
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------------------------- drawing

void Renderer::DrawSprite(const Sprite* s, Vec2 center, Vec2 size, float rotationDeg, Color color, BlendMode blend,
                          bool flipX) {
  Backend& b = *m_impl;
  if (!s || !b.Running() || color.a <= 0) return;
  float scale = OutputScale();
  float w = size.x * scale, h = size.y * scale;
  if (w < 0) flipX = !flipX;
  bool flipY = h < 0;
  w = std::fabs(w);
  h = std::fabs(h);
  if (w < 0.01f || h < 0.01f) return;
  Vec2 p = ToOutput(center);
  if (OffOutput(b, p.x, p.y, w + h)) return;
  SDL_Texture* tex = b.TextureOf(s);
  if (!tex) return;
  SDL_Color c = ToSdl(color);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_SetTextureBlendMode(tex, ToSdl(blend));
  float px = flipX ? 1.0f - s->pivot.x : s->pivot.x;
  float py = flipY ? s->pivot.y : 1.0f - s->pivot.y;  // from the top
  SDL_FRect dst{p.x - px * w, p.y - py * h, w, h};
  if (rotationDeg == 0 && !flipX && !flipY) {
    // An opaque picture drawn straight needs no blending (a turned one has empty corners in software).
    const bool opaque = blend == BlendMode::Alpha && c.a == 255 && b.Opaque(s);
    if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SnapToTexture(b, s, dst);
    if (CopyUpright(b, s, tex, dst, c, opaque ? DirectDraw::Blend::Opaque : ToDirect(blend))) return;
    SDL_RenderCopyF(b.sdl, tex, nullptr, &dst);
    return;
  }
  DirectDraw::Picture picture;
  DirectDraw::Target direct;
  if (b.PictureOf(s, picture) && b.DirectTarget(direct)) {
    // Turned or mirrored: the picture's corners turned about the pivot, sampled in place.
    const float rc = std::cos(rotationDeg * kDeg2Rad), rs = std::sin(rotationDeg * kDeg2Rad);
    const Vec2 at{dst.x + px * w, dst.y + py * h};
    auto corner = [&](float x, float y) { return at + RotateOnScreen({x - px * w, y - py * h}, rc, rs); };
    // Where the picture's own top-left, top-right and bottom-left corners land.
    const float left = flipX ? w : 0, right = flipX ? 0 : w, top = flipY ? h : 0, bottom = flipY ? 0 : h;
    const Vec2 tl = corner(left, top), tr = corner(right, top), bl = corner(left, bottom);
    DirectDraw::Quad(direct, picture, tl.x, tl.y, tr.x, tr.y, bl.x, bl.y, {c.r, c.g, c.b, c.a}, ToDirect(blend), true);
    return;
  }
  SDL_FPoint pivot{px * w, py * h};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(b.sdl, tex, nullptr, &dst, -double(rotationDeg), &pivot, SDL_RendererFlip(flip));
}

void Renderer::DrawSpriteArea(const Sprite* s, Vec2 center, Vec2 size, IntRect area, Color color) {
  Backend& b = *m_impl;
  if (!s || !b.Running() || color.a <= 0 || s->width <= 0 || s->height <= 0) return;
  area.w = std::min(area.w, s->width - std::max(area.x, 0));
  area.h = std::min(area.h, s->height - std::max(area.y, 0));
  area.x = std::max(area.x, 0);
  area.y = std::max(area.y, 0);
  if (area.w <= 0 || area.h <= 0) return;
  const float scale = OutputScale();
  const float w = std::fabs(size.x) * scale, h = std::fabs(size.y) * scale;
  if (w < 0.01f || h < 0.01f) return;
  const Vec2 p = ToOutput(center);
  if (OffOutput(b, p.x, p.y, w + h)) return;
  const float kx = w / float(s->width), ky = h / float(s->height);
  const SDL_FRect whole{p.x - s->pivot.x * w, p.y - (1.0f - s->pivot.y) * h, w, h};
  // On whole pixels: the output takes a rectangle's corner and size to whole pixels by truncation, and
  // a rounding error in the part's corner would move it by one.
  const SDL_FRect dst{std::round(whole.x + float(area.x) * kx), std::round(whole.y + float(area.y) * ky),
                      std::round(float(area.w) * kx), std::round(float(area.h) * ky)};
  const SDL_Rect src{area.x, area.y, area.w, area.h};
  const SDL_Color c = ToSdl(color);
  if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 &&
      b.BlendArea(s, src, {int(dst.x), int(dst.y), int(dst.w), int(dst.h)}))
    return;
  SDL_Texture* tex = b.TextureOf(s);
  if (!tex) return;
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(b.sdl, tex, &src, &dst);
}

namespace {
// Nine quads over a 4 x 4 grid of output points (already turned and placed) with their texture coordinates.
void EmitGrid(Renderer::Backend& b, const Sprite* s, SDL_Texture* tex, const Vec2 pts[16], const float us[4],
              const float vs[4], SDL_Color c) {
  b.vertices.clear();
  b.indices.clear();
  // The software renderer draws an upright cell as a blit cut to whole pixels, so neighbouring cells
  // whose shared edge falls between pixels leave a hairline gap; on whole pixels they meet exactly.
  bool upright = pts[0].y == pts[3].y && pts[0].x == pts[12].x;
  bool snap = upright && b.driverName.rfind("software", 0) == 0;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) {
      Vec2 p = pts[j * 4 + i];
      if (snap) p = {std::round(p.x), std::round(p.y)};
      b.vertices.push_back({{p.x, p.y}, c, {us[i], vs[j]}});
    }
  // On whole pixels the grid draws the same wherever it lands: a still one is drawn once into a picture
  // of its own and copied.
  if (snap && b.DrawSlicedFromCache(s, tex, us, vs, c)) return;
  for (int j = 0; j < 3; j++)
    for (int i = 0; i < 3; i++) {
      int k = j * 4 + i;
      if (us[i] == us[i + 1] || vs[j] == vs[j + 1]) continue;
      int quad[6] = {k, k + 1, k + 5, k, k + 5, k + 4};
      b.indices.insert(b.indices.end(), quad, quad + 6);
    }
  Check(SDL_RenderGeometry(b.sdl, tex, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                           int(b.indices.size())),
        "geometry");
}

// Grid lines of a sliced box of output size w x h whose sprite borders are `borderPx` output pixels each
// (left, bottom, right, top), shrunk evenly when the box is smaller than its borders.
void SliceLines(const Sprite& s, float w, float h, const float borderPx[4], float xs[4], float ys[4], float us[4],
                float vs[4]) {
  float l = borderPx[0], r = borderPx[2], t = borderPx[3], bo = borderPx[1];
  if (l + r > w && l + r > 0) {
    float k = w / (l + r);
    l *= k;
    r *= k;
  }
  if (t + bo > h && t + bo > 0) {
    float k = h / (t + bo);
    t *= k;
    bo *= k;
  }
  xs[0] = 0, xs[1] = l, xs[2] = w - r, xs[3] = w;
  ys[0] = 0, ys[1] = t, ys[2] = h - bo, ys[3] = h;
  float sw = float(std::max(s.width, 1)), sh = float(std::max(s.height, 1));
  us[0] = 0, us[1] = Uv(s.border[0] / sw), us[2] = Uv(1 - s.border[2] / sw), us[3] = 1;
  vs[0] = 0, vs[1] = Uv(s.border[3] / sh), vs[2] = Uv(1 - s.border[1] / sh), vs[3] = 1;
}
}  // namespace

void Renderer::DrawSpriteSliced(const Sprite* s, Vec2 center, Vec2 size, float rotationDeg, Color color,
                                BlendMode blend) {
  Backend& b = *m_impl;
  if (!s || !b.Running() || color.a <= 0) return;
  float scale = OutputScale();
  float w = std::fabs(size.x) * scale, h = std::fabs(size.y) * scale;
  if (w < 0.01f || h < 0.01f) return;
  Vec2 p = ToOutput(center);
  if (OffOutput(b, p.x, p.y, w + h)) return;
  SDL_Texture* tex = b.TextureOf(s);
  if (!tex) return;
  SDL_SetTextureBlendMode(tex, ToSdl(blend));
  // Borders keep their world size: pixels / pixelsPerUnit (reference pixels on screen).
  float unit = m_pass == DrawPass::World ? scale / s->pixelsPerUnit : scale;
  float borderPx[4];
  for (int i = 0; i < 4; i++) borderPx[i] = s->border[i] * unit;
  float xs[4], ys[4], us[4], vs[4];
  SliceLines(*s, w, h, borderPx, xs, ys, us, vs);
  float ox = -s->pivot.x * w, oy = -(1.0f - s->pivot.y) * h;
  float rc = std::cos(rotationDeg * kDeg2Rad), rs = std::sin(rotationDeg * kDeg2Rad);
  Vec2 pts[16];
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) pts[j * 4 + i] = p + RotateOnScreen({xs[i] + ox, ys[j] + oy}, rc, rs);
  EmitGrid(b, s, tex, pts, us, vs, ToSdl(color));
}

void Renderer::DrawSpriteRect(const Sprite* s, Rect rect, Color color, bool nineSlice, float fillAmount,
                              int fillMethod, int fillOrigin) {
  Backend& b = *m_impl;
  if (!s || !b.Running() || color.a <= 0) return;
  SDL_FRect r = OutputRect(*this, rect);
  if (r.w < 0.01f || r.h < 0.01f || OffOutput(b, r.x + r.w / 2, r.y + r.h / 2, r.w + r.h)) return;
  SDL_Texture* tex = b.TextureOf(s);
  if (!tex) return;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_Color c = ToSdl(color);
  FillMethod method = FillMethod(fillMethod);
  float fill = Mathf::Clamp01(fillAmount);

  if (method != FillMethod::None && fill < 1) {
    if (fill <= 0) return;
    b.vertices.clear();
    b.indices.clear();
    if (method == FillMethod::Radial360) {
      float hw = r.w / 2, hh = r.h / 2;
      Vec2 mid{r.x + hw, r.y + hh};
      // Angles counter-clockwise with y up; the fill runs clockwise from the origin side.
      static const float kStart[4] = {-90, 0, 90, 180};
      float a0 = kStart[std::clamp(fillOrigin, 0, 3)] * kDeg2Rad;
      float a1 = a0 - fill * 2 * kPi;
      float corner = std::atan2(hh, hw);
      float angles[8];
      int n = 0;
      angles[n++] = a0;
      float cornerAngles[4] = {corner, kPi - corner, -kPi + corner, -corner};
      for (float base : cornerAngles)
        for (int turn = -2; turn <= 1; turn++) {
          float a = base + turn * 2 * kPi;
          if (a < a0 && a > a1) angles[n++] = a;
        }
      std::sort(angles + 1, angles + n, std::greater<float>());
      angles[n++] = a1;
      b.vertices.push_back({{mid.x, mid.y}, c, {0.5f, 0.5f}});
      for (int i = 0; i < n; i++) {
        float dx = std::cos(angles[i]), dy = std::sin(angles[i]);
        float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                           std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        float lx = dx * t, ly = dy * t;
        b.vertices.push_back({{mid.x + lx, mid.y - ly}, c, {Uv((lx + hw) / r.w), Uv((hh - ly) / r.h)}});
        if (i > 0) {
          int k = int(b.vertices.size()) - 1;
          b.indices.insert(b.indices.end(), {0, k - 1, k});
        }
      }
    } else {
      float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
      if (method == FillMethod::Horizontal) {
        if (fillOrigin == 1) u0 = 1 - fill;
        else u1 = fill;
      } else {
        if (fillOrigin == 1) v1 = fill;  // from the top
        else v0 = 1 - fill;
      }
      float x0 = r.x + u0 * r.w, x1 = r.x + u1 * r.w, y0 = r.y + v0 * r.h, y1 = r.y + v1 * r.h;
      b.vertices.push_back({{x0, y0}, c, {u0, v0}});
      b.vertices.push_back({{x1, y0}, c, {u1, v0}});
      b.vertices.push_back({{x1, y1}, c, {u1, v1}});
      b.vertices.push_back({{x0, y1}, c, {u0, v1}});
      b.indices.insert(b.indices.end(), {0, 1, 2, 0, 2, 3});
    }
    Check(SDL_RenderGeometry(b.sdl, tex, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                       int(b.indices.size())), "geometry");
    return;
  }

  if (nineSlice && s->HasBorder()) {
    float unit = m_pass == DrawPass::World ? OutputScale() / s->pixelsPerUnit : OutputScale();
    float borderPx[4];
    for (int i = 0; i < 4; i++) borderPx[i] = s->border[i] * unit;
    float xs[4], ys[4], us[4], vs[4];
    SliceLines(*s, r.w, r.h, borderPx, xs, ys, us, vs);
    Vec2 pts[16];
    for (int j = 0; j < 4; j++)
      for (int i = 0; i < 4; i++) pts[j * 4 + i] = {r.x + xs[i], r.y + ys[j]};
    EmitGrid(b, s, tex, pts, us, vs, c);
    return;
  }
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  const bool opaque = c.a == 255 && b.Opaque(s);
  if (opaque) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SnapToTexture(b, s, r);
  if (CopyUpright(b, s, tex, r, c, opaque ? DirectDraw::Blend::Opaque : DirectDraw::Blend::Alpha)) return;
  SDL_RenderCopyF(b.sdl, tex, nullptr, &r);
}

void Renderer::DrawRect(Rect rect, Color color) {
  Backend& b = *m_impl;
  if (!b.Running() || color.a <= 0) return;
  SDL_FRect r = OutputRect(*this, rect);
  SDL_Color c = ToSdl(color);
  // The output takes the rectangle to whole pixels by truncation, and at least one pixel a side.
  if (b.BlendFill({int(r.x), int(r.y), std::max(int(r.w), 1), std::max(int(r.h), 1)}, c)) return;
  SDL_SetRenderDrawBlendMode(b.sdl, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(b.sdl, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(b.sdl, &r);
}

void Renderer::DrawLine(Vec2 a, Vec2 c, float width, Color color) {
  Backend& b = *m_impl;
  if (!b.Running() || color.a <= 0) return;
  Vec2 p = ToOutput(a), q = ToOutput(c);
  float half = std::max(width * OutputScale(), 1.0f) * 0.5f;
  Vec2 d = (q - p).Normalized();
  if (d == Vec2{}) d = {1, 0};
  Vec2 n{-d.y * half, d.x * half};
  SDL_Color k = ToSdl(color);
  b.vertices.clear();
  b.vertices.push_back({{p.x + n.x, p.y + n.y}, k, {0, 0}});
  b.vertices.push_back({{q.x + n.x, q.y + n.y}, k, {0, 0}});
  b.vertices.push_back({{q.x - n.x, q.y - n.y}, k, {0, 0}});
  b.vertices.push_back({{p.x - n.x, p.y - n.y}, k, {0, 0}});
  static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
  SDL_SetRenderDrawBlendMode(b.sdl, SDL_BLENDMODE_BLEND);
  Check(SDL_RenderGeometry(b.sdl, nullptr, b.vertices.data(), 4, kQuad, 6), "geometry");
}

namespace {
bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& c) {
  return a.position.x == c.position.x && a.position.y == c.position.y && a.tex_coord.x == c.tex_coord.x &&
         a.tex_coord.y == c.tex_coord.y && a.color.r == c.color.r && a.color.g == c.color.g &&
         a.color.b == c.color.b && a.color.a == c.color.a;
}
bool SameColor(SDL_Color a, SDL_Color c) { return a.r == c.r && a.g == c.g && a.b == c.b && a.a == c.a; }
bool UvAt(const SDL_Vertex& v, float u, float w) { return v.tex_coord.x == u && v.tex_coord.y == w; }

// Triangles that come in pairs making whole pictures of one colour (top-left, top-right, bottom-right;
// top-left, bottom-right, bottom-left, as effect particles are made) are drawn by our own loop, each
// picture on its parallelogram, sampled as the renderer samples such triangles (its edges may differ by
// a pixel from the renderer's two triangles). False, and
// nothing drawn, when any pair is not such a picture.
bool DrawQuadsDirect(Renderer::Backend& b, const Sprite* s, BlendMode blend) {
  const std::vector<SDL_Vertex>& v = b.vertices;
  if (v.empty() || v.size() % 6 != 0) return false;
  for (size_t q = 0; q < v.size(); q += 6) {
    const SDL_Vertex* k = &v[q];
    if (!SameVertex(k[0], k[3]) || !SameVertex(k[2], k[4]) || !UvAt(k[0], 0, 0) || !UvAt(k[1], 1, 0) ||
        !UvAt(k[2], 1, 1) || !UvAt(k[5], 0, 1) || !SameColor(k[0].color, k[1].color) ||
        !SameColor(k[0].color, k[2].color) || !SameColor(k[0].color, k[5].color))
      return false;
    // A parallelogram: the fourth corner is where the other three put it.
    const float ex = k[1].position.x + k[5].position.x - k[0].position.x - k[2].position.x;
    const float ey = k[1].position.y + k[5].position.y - k[0].position.y - k[2].position.y;
    if (std::fabs(ex) > 0.05f || std::fabs(ey) > 0.05f) return false;
  }
  DirectDraw::Picture picture;
  DirectDraw::Target direct;
  if (!b.PictureOf(s, picture) || !b.DirectTarget(direct)) return false;
  for (size_t q = 0; q < v.size(); q += 6) {
    const SDL_Vertex* k = &v[q];
    const SDL_Color c = k[0].color;
    // The renderer takes a triangle's corners to whole pixels (by truncation) before filling it; an
    // upright pair it stretches as a picture (filtered), a turned one it fills with the nearest texel.
    auto whole = [](float f) { return float(int(f)); };
    const float x0 = whole(k[0].position.x), y0 = whole(k[0].position.y), x1 = whole(k[1].position.x),
                y1 = whole(k[1].position.y), x5 = whole(k[5].position.x), y5 = whole(k[5].position.y);
    const bool upright = y0 == y1 && x0 == x5;
    DirectDraw::Quad(direct, picture, x0, y0, x1, y1, x5, y5, {c.r, c.g, c.b, c.a}, ToDirect(blend), upright);
  }
  return true;
}
}  // namespace

void Renderer::DrawTriangles(const Sprite* textureOrNull, const std::vector<Vertex>& verts, BlendMode blend) {
  Backend& b = *m_impl;
  if (!b.Running() || verts.size() < 3) return;
  SDL_Texture* tex = nullptr;
  if (textureOrNull) {
    tex = b.TextureOf(textureOrNull);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, ToSdl(blend));
  } else {
    SDL_SetRenderDrawBlendMode(b.sdl, ToSdl(blend));
  }
  size_t n = verts.size() - verts.size() % 3;
  b.vertices.resize(n);
  for (size_t i = 0; i < n; i++) {
    Vec2 p = ToOutput(verts[i].pos);
    b.vertices[i] = {{p.x, p.y}, ToSdl(verts[i].color), {Uv(verts[i].uv.x), Uv(verts[i].uv.y)}};
  }
  if (tex && DrawQuadsDirect(b, textureOrNull, blend)) return;
  Check(SDL_RenderGeometry(b.sdl, tex, b.vertices.data(), int(n), nullptr, 0), "geometry");
}

void Renderer::DrawText(const std::string& utf8, Rect box, float pixelSize, Color color, int hAlign, int vAlign,
                        float wrapWidth, bool display) {
  Backend& b = *m_impl;
  if (!b.Running() || utf8.empty() || color.a <= 0) return;
  float scale = OutputScale();
  int px = int(std::lround(pixelSize * scale));
  if (px < 1) return;
  int wrap = wrapWidth > 0 ? std::max(1, int(std::lround(wrapWidth * scale))) : 0;
  // Offscreen our copy loop draws it from a copy of its pixels; a window's renderer draws it itself.
  const TextCache::Entry* e = b.text.Get(b.sdl, utf8, px, wrap, hAlign, m_framesDrawn, display, b.surface && !b.window);
  if (!e || !e->texture) return;
  SDL_FRect r = OutputRect(*this, box);
  float x = hAlign == 1 ? r.x + (r.w - e->width) * 0.5f : hAlign == 2 ? r.x + r.w - e->width : r.x;
  float y = vAlign == 1 ? r.y + (r.h - e->height) * 0.5f : vAlign == 2 ? r.y + r.h - e->height : r.y;
  SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), e->width, e->height};
  if (OffOutput(b, dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f, float(dst.w + dst.h))) return;
  SDL_Color c = ToSdl(color);
  DirectDraw::Target direct;
  if (!e->pixels.empty() && b.DirectTarget(direct)) {
    DirectDraw::Copy(direct, {e->pixels.data(), e->width, e->height, e->width}, dst.x, dst.y, {c.r, c.g, c.b, c.a},
                     DirectDraw::Blend::Alpha);
    return;
  }
  SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(e->texture, c.a);
  SDL_RenderCopy(b.sdl, e->texture, nullptr, &dst);
}

Vec2 Renderer::MeasureText(const std::string& utf8, float pixelSize, float wrapWidth, bool display) {
  if (utf8.empty() || pixelSize <= 0) return {0, 0};
  // Small sizes (world units) are measured at a readable size and scaled back.
  float measureAt = pixelSize >= 8 ? std::round(pixelSize) : 64.0f;
  float k = pixelSize / measureAt;
  int wrap = wrapWidth > 0 ? std::max(1, int(std::lround(wrapWidth / k))) : 0;
  Vec2 size = m_impl->text.Measure(utf8, int(measureAt), wrap, display);
  return size * k;
}

void Renderer::PushClipRect(Rect rect) {
  Backend& b = *m_impl;
  if (!b.Running()) return;
  SDL_FRect f = OutputRect(*this, rect);
  SDL_Rect r{int(std::floor(f.x)), int(std::floor(f.y)), 0, 0};
  r.w = int(std::ceil(f.x + f.w)) - r.x;
  r.h = int(std::ceil(f.y + f.h)) - r.y;
  if (!b.clipStack.empty()) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&r, &b.clipStack.back(), &out)) out = {r.x, r.y, 0, 0};
    r = out;
  }
  b.clipStack.push_back(r);
  // An empty clip rectangle means "no clipping" to SDL; clip to a pixel outside the output instead.
  SDL_Rect applied = r.w > 0 && r.h > 0 ? r : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(b.sdl, &applied);
}

void Renderer::PopClipRect() {
  Backend& b = *m_impl;
  if (!b.Running() || b.clipStack.empty()) return;
  b.clipStack.pop_back();
  if (b.clipStack.empty()) {
    SDL_RenderSetClipRect(b.sdl, nullptr);
  } else {
    SDL_Rect r = b.clipStack.back();
    SDL_Rect applied = r.w > 0 && r.h > 0 ? r : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(b.sdl, &applied);
  }
}

// ---------------------------------------------------------------------------------------------- read back

Image Renderer::CaptureFrame() {
  Image out;
  if (!m_impl->Running() || !m_impl->frameReady) return out;
  m_impl->ReadFrame(out);
  return out;
}

Rgba Renderer::ReadPixel(int x, int y) {
  Backend& b = *m_impl;
  if (!b.Running() || !b.frameReady || x < 0 || y < 0 || x >= b.outputWidth || y >= b.outputHeight)
    return {0, 0, 0, 0};
  Uint8 px[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  if (b.surface) {
    SDL_RenderFlush(b.sdl);
    SDL_LockSurface(b.surface);
    const Uint8* row = static_cast<const Uint8*>(b.surface->pixels) + size_t(y) * size_t(b.surface->pitch);
    Uint32 v;
    std::memcpy(&v, row + size_t(x) * 4, 4);
    SDL_UnlockSurface(b.surface);
    SDL_GetRGBA(v, b.surface->format, &px[0], &px[1], &px[2], &px[3]);
  } else {
    SDL_Texture* previous = SDL_GetRenderTarget(b.sdl);
    SDL_SetRenderTarget(b.sdl, b.target);
    SDL_RenderReadPixels(b.sdl, &r, SDL_PIXELFORMAT_RGBA32, px, 4);
    SDL_SetRenderTarget(b.sdl, previous);
  }
  return {px[0], px[1], px[2], 255};
}

bool Renderer::SaveScreenshot(const std::string& pngPath, std::string& error) {
  if (!m_impl->Running()) {
    error = "nothing is drawn: the renderer has not started";
    return false;
  }
  if (!m_drawing) {
    error = "drawing is off (draw on draws again from the next frame)";
    return false;
  }
  if (!m_impl->frameReady) {
    error = "no frame has been drawn yet";
    return false;
  }
  Image frame = CaptureFrame();
  if (frame.Empty()) {
    error = std::string("cannot read the frame back: ") + SDL_GetError();
    return false;
  }
  if (!frame.SavePng(pngPath)) {
    error = pngPath + ": cannot write the PNG: " + SDL_GetError();
    return false;
  }
  return true;
}

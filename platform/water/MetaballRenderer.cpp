#include "platform/water/MetaballRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/StageClock.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioMixer.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSteam.h"
#include "platform/water/WaterSystem.h"

DOUSE_COMPONENT(MetaballRenderer) {
  t.Field("sortingOrder", &MetaballRenderer::SortingOrder);
  t.Field("resolution", &MetaballRenderer::Resolution);
  t.Field("splashSpeed", &MetaballRenderer::SplashSpeed);
  t.Field("splashClip", &MetaballRenderer::SplashClip);
  t.Field("splashInterval", &MetaballRenderer::SplashInterval);
  t.Operation("RebuildTextures", &MetaballRenderer::RebuildTextures);
}

namespace {
// Renderer sprites live for the whole run: names of renderers gone are reused.
std::vector<std::string>& FreeNames() {
  static std::vector<std::string> names;
  return names;
}
constexpr int kMaxSplashesPerFrame = 4;
constexpr size_t kMaxDroplets = 160;
constexpr float kDropletGravity = -15.0f;
constexpr float kSettleAge = 0.25f;  // seconds a particle is out before it can splash
constexpr float kJump = 0.8f;        // world units moved in a frame that mean a teleport

// The painted rectangle grown by `margin` pixels (within the picture), so that filtering at its edges
// reads the same empty pixels as the whole picture would; empty when nothing is painted.
IntRect Grown(IntRect a, int margin, int w, int h) {
  if (a.w <= 0 || a.h <= 0) return {};
  const int x0 = std::max(0, a.x - margin), y0 = std::max(0, a.y - margin);
  const int x1 = std::min(w - 1, a.x + a.w - 1 + margin), y1 = std::min(h - 1, a.y + a.h - 1 + margin);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}
IntRect Union(IntRect a, IntRect b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}
}  // namespace

MetaballRenderer::MetaballRenderer() {
  static int next = 0;
  if (!FreeNames().empty()) {
    m_spriteName = FreeNames().back();
    FreeNames().pop_back();
  } else {
    m_spriteName = "water/metaballs/" + std::to_string(next++);
  }
}

MetaballRenderer::~MetaballRenderer() { FreeNames().push_back(m_spriteName); }

void MetaballRenderer::RebuildTextures() {
  m_sprite = nullptr;
  m_image = Image();
  // A new level: the last one's splashes are gone with its water.
  m_droplets.clear();
  m_lastSeen.clear();
}

float MetaballRenderer::NextRandom() {
  m_random ^= m_random << 13;
  m_random ^= m_random >> 17;
  m_random ^= m_random << 5;
  return float(m_random >> 8) / float(1 << 24);
}

void MetaballRenderer::StartSplash(Vec2 at, Vec2 velocityBefore) {
  const float speed = velocityBefore.Length();
  const int count = 3 + int(NextRandom() * 3.0f);
  for (int k = 0; k < count && m_droplets.size() < kMaxDroplets; ++k) {
    // Up and outwards, leaning away from where the water came from.
    const float lean = velocityBefore.x > 0 ? -0.35f : 0.35f;
    const float angle = 1.5708f + lean * 0.5f + (NextRandom() - 0.5f) * 2.4f;
    const float v = std::clamp(speed * 0.3f, 1.6f, 4.5f) * (0.6f + 0.7f * NextRandom());
    Droplet d;
    d.position = at + Vec2{0, 0.05f};
    d.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    d.life = 0.25f + 0.2f * NextRandom();
    d.radius = 0.04f + 0.04f * NextRandom();
    m_droplets.push_back(d);
  }
  m_splashesStarted++;
  if (SplashClip.empty()) return;
  const float now = Time::GameTime();
  // A stream landing splashes all the time; the sound marks the harder hits, now and then.
  if (now - m_lastSplashSound < SplashInterval || speed < SplashSpeed * 1.5f) return;
  m_lastSplashSound = now;
  if (const AudioClip* clip = AudioClips::Find(SplashClip))
    AudioMixer::Get().Play(clip, std::clamp((speed - SplashSpeed) / 20.0f + 0.2f, 0.2f, 0.5f), false);
}

// The particles keep their order from one frame to the next but for the few that come and go: where
// the particle is at the same place in the list it is found at once, otherwise by a search.
const MetaballRenderer::Seen* MetaballRenderer::LastSeen(const WaterParticle* p, size_t at) {
  if (at < m_lastSeen.size() && m_lastSeen[at].particle == p) return &m_lastSeen[at].seen;
  if (m_lastSorted.empty() && !m_lastSeen.empty()) {
    m_lastSorted = m_lastSeen;
    std::sort(m_lastSorted.begin(), m_lastSorted.end(),
              [](const SeenAt& a, const SeenAt& b) { return std::less<const WaterParticle*>()(a.particle, b.particle); });
  }
  auto it = std::lower_bound(m_lastSorted.begin(), m_lastSorted.end(), p, [](const SeenAt& a, const WaterParticle* q) {
    return std::less<const WaterParticle*>()(a.particle, q);
  });
  return it != m_lastSorted.end() && it->particle == p ? &it->seen : nullptr;
}

void MetaballRenderer::UpdateSplashes(const std::vector<WaterParticle*>& particles, float dt) {
  for (Droplet& d : m_droplets) {
    d.age += dt;
    d.velocity.y += kDropletGravity * dt;
    d.position = d.position + d.velocity * dt;
  }
  std::erase_if(m_droplets, [](const Droplet& d) { return d.age >= d.life; });
  if (dt <= 0) return;  // frozen: nothing moved, so nothing landed

  // A particle that lost most of its speed since the last frame was stopped by what it hit.
  m_seen.clear();
  m_lastSorted.clear();
  int started = 0;
  const float fast2 = SplashSpeed * SplashSpeed;
  for (size_t k = 0; k < particles.size(); ++k) {
    const WaterParticle* p = particles[k];
    const Vec2 v = p->Velocity(), at = p->Position();
    m_seen.push_back({p, {at, v}});
    // Water just out of a pipe is still finding its place in the stream.
    if (started >= kMaxSplashesPerFrame || p->Age() < kSettleAge) continue;
    const Seen* last = LastSeen(p, k);
    if (!last) continue;
    const Vec2 before = last->velocity;
    if (before.LengthSquared() < fast2) continue;
    // A particle carried from a pipe entrance to its exit jumped; it did not land.
    if ((at - last->position).LengthSquared() > kJump * kJump) continue;
    if ((before - v).LengthSquared() < fast2 || v.LengthSquared() > before.LengthSquared() * 0.2f) continue;
    StartSplash(at, before);
    started++;
  }
  std::swap(m_seen, m_lastSeen);
}

void MetaballRenderer::LateUpdate() {
  StageClock::Scope clock(StageClock::Picture);
  Renderer& r = Renderer::Get();
  WaterSystem* water = WaterSystem::Get();
  if (!r.Running() || !water) return;
  UpdateSplashes(water->Particles(), Time::DeltaTime());
  if (water->ActiveCount() == 0 && m_droplets.empty()) return;
  Rect view;
  if (Camera* cam = Camera::Main()) view = cam->WorldView();
  else view = {-9.6f * Camera::kAspect, -9.6f, 19.2f * Camera::kAspect, 19.2f};
  const Vec2 output = r.OutputSize();
  const int w = std::max(8, int(std::lround(output.x * Resolution)));
  const int h = std::max(8, int(std::lround(output.y * Resolution)));
  if (m_image.Width() != w || m_image.Height() != h) {
    m_image = Image(w, h);
    m_sprite = nullptr;
  }

  m_drops.clear();
  const float margin = 0.5f;
  for (WaterParticle* p : water->Particles()) {
    const Vec2 pos = p->Object()->Position().XY();
    if (pos.x < view.x - margin || pos.y < view.y - margin || pos.x > view.x + view.w + margin ||
        pos.y > view.y + view.h + margin)
      continue;
    m_drops.push_back({pos, p->Radius, p->Color, p->Velocity()});
  }
  m_splashes.clear();
  for (const Droplet& d : m_droplets) {
    const float t = d.age / d.life;
    m_splashes.push_back({d.position, d.radius * (1.0f - 0.4f * t), 1.0f - t * t});
  }
  m_tints.clear();
  for (const WaterSteam* s : WaterSteam::Active()) {
    const float k = s->StrengthNow();
    if (k > 0) m_tints.push_back({s->Object()->Position().XY(), s->Radius, k});
  }
  if (m_drops.empty() && m_splashes.empty()) return;
  // Water that has not moved since it was painted (a frozen game) is drawn again as it is.
  const bool still = m_sprite && view.x == m_paintedView.x && view.y == m_paintedView.y &&
                     view.w == m_paintedView.w && view.h == m_paintedView.h && m_drops == m_paintedDrops &&
                     m_splashes == m_paintedSplashes && m_tints == m_paintedTints && Settings == m_paintedSettings;
  if (!still) {
    m_canvas.Paint(m_drops, view, Settings, m_image, m_splashes, m_tints);
    // Water usually fills a small part of the view: only the pixels around it are handed over and drawn.
    const IntRect area = Grown(m_canvas.PaintedArea(), 2, w, h);
    if (!m_sprite) {
      m_sprite = r.CreateSprite(m_spriteName, m_image, float(w) / view.w);
      // New pixels every frame from the first: a streaming picture, never a still one with its edges
      // bled (made once for the first frame and made again for the second).
      r.UpdateSprite(m_sprite, m_image);
    } else {
      r.UpdateSprite(m_sprite, m_image, Union(m_handed, area));  // what was painted last is cleared now
    }
    m_handed = area;
    m_paintedView = view;
    m_paintedDrops = m_drops;
    m_paintedSplashes = m_splashes;
    m_paintedTints = m_tints;
    m_paintedSettings = Settings;
    m_painted++;
  }
  const IntRect area = m_handed;
  if (area.w <= 0) return;
  const Sprite* sprite = m_sprite;
  const Vec2 center = view.Center(), size{view.w, view.h};
  r.Submit(DrawPass::World, SortingOrder, [sprite, center, size, area] {
    Renderer::Get().DrawSpriteArea(sprite, center, size, area, Color::White());
  });
}

/*
 * Runs particle effects from emission to drawing. Enabled systems sit in one shared list, which
 * SimulateAll steps and SubmitAll queues for drawing. Within a step, Simulate ages and moves the
 * live particles, then emits new ones through EmitOne from bursts and from the rate. Positions and
 * sizes are kept in the system's simulation space; WorldPosition, WorldSize and ColorOf turn them
 * into what is drawn. The vertices are built only when the renderer runs the queued callback.
 */
#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(ParticleSystem) {
  t.Field("Duration", &ParticleSystem::Duration, "Main");
  t.Field("Looping", &ParticleSystem::Looping, "Main");
  t.Field("PlayOnAwake", &ParticleSystem::PlayOnAwake, "Main");
  t.Field("StartDelay", &ParticleSystem::StartDelay, "Main");
  t.Field("StartLifetime", &ParticleSystem::StartLifetime, "Main");
  t.Field("StartSpeed", &ParticleSystem::StartSpeed, "Main");
  t.Field("StartSize", &ParticleSystem::StartSize, "Main");
  t.Field("StartRotation", &ParticleSystem::StartRotation, "Main");
  t.Field("AngularVelocity", &ParticleSystem::AngularVelocity, "Main");
  t.Field("StartColor", &ParticleSystem::StartColor, "Main");
  t.Field("StartColor2", &ParticleSystem::StartColor2, "Main");
  t.Field("RandomChannels", &ParticleSystem::RandomChannels, "Main");
  t.Field("GravityModifier", &ParticleSystem::GravityModifier, "Main");
  t.Field("Drag", &ParticleSystem::Drag, "Main");
  t.Field("MaxParticles", &ParticleSystem::MaxParticles, "Main");
  t.Field("SimulationSpace", &ParticleSystem::SimulationSpace, "Main");
  t.Field("RateOverTime", &ParticleSystem::RateOverTime, "Emission");
  t.Field("Bursts", &ParticleSystem::Bursts, "Emission");
  t.Field("Shape", &ParticleSystem::Shape, "Shape");
  t.Field("ShapeRadius", &ParticleSystem::ShapeRadius, "Shape");
  t.Field("ConeAngle", &ParticleSystem::ConeAngle, "Shape");
  t.Field("ShapeRotation", &ParticleSystem::ShapeRotation, "Shape");
  t.Field("LifetimeColorStart", &ParticleSystem::LifetimeColorStart, "Lifetime");
  t.Field("LifetimeColorEnd", &ParticleSystem::LifetimeColorEnd, "Lifetime");
  t.Field("FadeIn", &ParticleSystem::FadeIn, "Lifetime");
  t.Field("FadeOut", &ParticleSystem::FadeOut, "Lifetime");
  t.Field("LifetimeSizeStart", &ParticleSystem::LifetimeSizeStart, "Lifetime");
  t.Field("LifetimeSizeEnd", &ParticleSystem::LifetimeSizeEnd, "Lifetime");
  t.Field("SpriteName", &ParticleSystem::SpriteName, "Drawing");
  t.Field("Blend", &ParticleSystem::Blend, "Drawing");
  t.Field("SortingOrder", &ParticleSystem::SortingOrder, "Drawing");
  t.Field("Tint", &ParticleSystem::Tint, "Drawing");
  t.Field("ScaleWithObject", &ParticleSystem::ScaleWithObject, "Drawing");
  t.Field("Seed", &ParticleSystem::Seed, "Drawing");
  t.Operation("Play", &ParticleSystem::Play);
  t.Operation("Stop", &ParticleSystem::Stop);
  t.Operation("Clear", &ParticleSystem::Clear);
}

namespace {
constexpr float kGravity = 9.81f;

// Holds the enabled systems in the order they were enabled. The pointers are not owned: OnDisable
// and OnDestroy must take them out before the object goes away.
std::vector<ParticleSystem*>& ParticleSystems() {
  static std::vector<ParticleSystem*> list;
  return list;
}

// Positive degrees turn counterclockwise with y up: (0, 1) turned by 90 becomes (-1, 0).
Vec2 Turn(Vec2 v, float degrees) {
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

void ParticleSystem::Reseed() {
  uint32_t s = Seed != 0 ? uint32_t(Seed) : Random::NextUInt();
  // Xorshift can never leave the state 0, and 0 also marks a generator not yet seeded, so a zero
  // seed is replaced.
  m_rng = s ? s : 0x9E3779B9u;
}

float ParticleSystem::Rand() {
  // Emit may be called before any Play, so the seeding happens here as well.
  if (m_rng == 0) Reseed();
  // xorshift32: cheap, and each system keeps its own sequence.
  m_rng ^= m_rng << 13;
  m_rng ^= m_rng >> 17;
  m_rng ^= m_rng << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
  // never returned.
  return float(m_rng >> 8) * (1.0f / 16777216.0f);
}

// Averages the sizes of the x and y scales, ignoring mirroring: scales of 2 and -1 give 1.5.
float ParticleSystem::ScaleFactor() const {
  if (!ScaleWithObject) return 1;
  Vec3 s = Object()->LossyScale();
  return 0.5f * (std::fabs(s.x) + std::fabs(s.y));
}

// The random sequence carries on from where it was, so a second Play with a fixed Seed does not
// repeat the first.
void ParticleSystem::Play() {
  if (m_rng == 0) Reseed();
  m_playing = true;
  m_emitting = true;
  m_time = 0;
  m_emitCarry = 0;
  m_burstStart = true;
}

void ParticleSystem::Stop() {
  m_playing = false;
  m_emitting = false;
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::StopAndClear() {
  Stop();
  Clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; i++) EmitOne();
}

void ParticleSystem::EmitOne() {
  // Particles over the cap are dropped, not owed for later.
  if (int(m_particles.size()) >= MaxParticles) return;
  Particle p;
  Vec2 pos, dir;
  switch (Shape) {
    case ParticleShape::Point: {
      float a = Rand() * 2 * kPi;
      dir = {std::cos(a), std::sin(a)};
      break;
    }
    case ParticleShape::Circle: {
      // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
      // radius, and the inner half-radius disc is a quarter of the circle.
      float a = Rand() * 2 * kPi, r = ShapeRadius * std::sqrt(Rand());
      dir = {std::cos(a), std::sin(a)};
      pos = dir * r;
      break;
    }
    case ParticleShape::Cone: {
      pos = {(Rand() * 2 - 1) * ShapeRadius, 0};
      float a = (Rand() * 2 - 1) * ConeAngle;
      dir = Turn({0, 1}, a);
      break;
    }
  }
  pos = Turn(pos, ShapeRotation);
  dir = Turn(dir, ShapeRotation);
  float speed = Range(StartSpeed);
  // The lower bound keeps a zero or negative range from making a particle with no life.
  p.Lifetime = std::max(0.01f, Range(StartLifetime));
  p.Size = Range(StartSize);
  p.Rotation = Range(StartRotation);
  p.AngularVelocity = Range(AngularVelocity);
  if (RandomChannels)
    p.StartColor = {Mathf::LerpUnclamped(StartColor.r, StartColor2.r, Rand()),
                    Mathf::LerpUnclamped(StartColor.g, StartColor2.g, Rand()),
                    Mathf::LerpUnclamped(StartColor.b, StartColor2.b, Rand()),
                    Mathf::LerpUnclamped(StartColor.a, StartColor2.a, Rand())};
  else
    p.StartColor = Color::Lerp(StartColor, StartColor2, Rand());
  // World particles take the object's placement, turn and scale once, here; moving or scaling the
  // object later leaves them alone.
  if (SimulationSpace == ParticleSpace::World) {
    SceneObject* o = Object();
    float k = ScaleFactor();
    // With ScaleWithObject off, the offset is divided by the scale that TransformPoint will apply:
    // at scale 2, 0.4 goes in as 0.2 and lands 0.4 away. A zero scale is replaced by 1 to avoid
    // dividing by it.
    Vec3 lossy = o->LossyScale();
    // Shape offsets follow the full placement; directions only its turn.
    Vec2 scaledPos = ScaleWithObject ? pos : Vec2{pos.x / (lossy.x != 0 ? lossy.x : 1), pos.y / (lossy.y != 0 ? lossy.y : 1)};
    p.Position = o->TransformPoint(scaledPos);
    p.Velocity = o->TransformDirection(dir) * (speed * k);
    p.Size *= k;
    p.Rotation += o->Rotation();
  } else {
    p.Position = pos;
    p.Velocity = dir * speed;
  }
  m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  // Live particles first, so the ones emitted below start at age 0.
  Vec2 gravity{0, -kGravity * GravityModifier};
  if (SimulationSpace == ParticleSpace::Local && gravity.y != 0) {
    // Gravity pulls down in the world, whichever way the object is turned or scaled.
    float k = ScaleFactor();
    // WorldPosition turns and scales local motion back, so the opposite is applied here. For an
    // object turned by 90, world down becomes local (-1, 0).
    gravity = Turn(gravity, -Object()->Rotation()) / (k > 0 ? k : 1);
  }
  // Ages and moves the particles from index `from` on, packing survivors toward the front in
  // order. live never passes i, so no unread particle is overwritten.
  auto advance = [&](size_t from, float step) {
    // Clamped so that a long step stops a particle instead of reversing it: Drag 4 over 0.3 s
    // would give -0.2.
    float keep = std::max(0.0f, 1 - Drag * step);
    size_t live = from;
    for (size_t i = from; i < m_particles.size(); i++) {
      Particle& p = m_particles[i];
      p.Age += step;
      if (p.Age >= p.Lifetime) continue;
      p.Velocity = (p.Velocity + gravity * step) * keep;
      p.Position += p.Velocity * step;
      p.Rotation += p.AngularVelocity * step;
      m_particles[live++] = p;
    }
    m_particles.resize(live);
  };
  advance(0, dt);

  if (m_emitting) {
    float before = m_time - StartDelay;
    m_time += dt;
    float now = m_time - StartDelay;
    if (now >= 0) {
      float cycle = std::max(Duration, 0.01f);
      // When the start delay ends inside this step, only the part after it counts.
      float from = std::max(before, 0.0f);
      // Bursts: once per cycle when the cycle time passes them.
      if (!Bursts.empty()) {
        double c0 = std::floor(from / cycle), c1 = std::floor(now / cycle);
        if (!Looping) c1 = std::min(c1, 0.0);
        // After a very long step, at most the last five cycles are caught up, which bounds the
        // work.
        for (double c = std::max(c0, c1 - 4); c <= c1; c++) {
          // The window this step covers in cycle c. With a cycle of 1, a step from 0.9 to 1.2
          // covers 0.9 to 1 in cycle 0 and 0 to 0.2 in cycle 1.
          float lo = c == c0 ? float(from - c * cycle) : 0.0f;
          float hi = std::min(float(now - c * cycle), cycle);
          // The previous step already fired a burst lying exactly on lo, so lo is left out, except
          // at the start of a cycle or just after Play, where a burst at 0 must still fire.
          bool inclusive = c != c0 || m_burstStart;
          for (Vec2 b : Bursts)
            if ((inclusive ? b.x >= lo : b.x > lo) && b.x <= hi) {
              // A burst goes off at its own moment inside this step: by the time the step is drawn its
              // pieces have flown for the rest of it, instead of sitting stacked on the emitter.
              size_t first = m_particles.size();
              Emit(int(b.y));
              advance(first, hi - b.x);
            }
        }
        m_burstStart = false;
      }
      float emitUntil = Looping ? now : std::min(now, cycle);
      // Fractions carry over so that low rates still emit: 28 a second at 60 steps a second adds
      // about 0.47 each time, giving the first particle on the third step.
      m_emitCarry += RateOverTime * std::max(0.0f, emitUntil - from);
      int n = int(m_emitCarry);
      m_emitCarry -= float(n);
      Emit(n);
      if (!Looping && now >= cycle) m_emitting = false;
    }
  }
  // A one-shot effect counts as playing until its last particle dies.
  if (m_playing && !m_emitting && m_particles.empty()) m_playing = false;
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
  if (SimulationSpace == ParticleSpace::World) return p.Position;
  SceneObject* o = Object();
  if (ScaleWithObject) return o->TransformPoint(p.Position);
  // Leaves out the object's scale but keeps its place and turn.
  return o->Position().XY() + Turn(p.Position, o->Rotation());
}

float ParticleSystem::WorldSize(const Particle& p) const {
  float t = p.Lifetime > 0 ? Mathf::Clamp01(p.Age / p.Lifetime) : 1;
  float size = p.Size * Mathf::LerpUnclamped(LifetimeSizeStart, LifetimeSizeEnd, t);
  // World particles had the scale multiplied in by EmitOne; applying it again would count it
  // twice.
  return SimulationSpace == ParticleSpace::World ? size : size * ScaleFactor();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  float t = p.Lifetime > 0 ? Mathf::Clamp01(p.Age / p.Lifetime) : 1;
  Color c = p.StartColor * Color::Lerp(LifetimeColorStart, LifetimeColorEnd, t) * Tint;
  // With FadeIn 0.2, a particle at a tenth of its life has half its alpha; FadeOut mirrors this at
  // the end.
  if (FadeIn > 0 && t < FadeIn) c.a *= t / FadeIn;
  if (FadeOut > 0 && t > 1 - FadeOut) c.a *= (1 - t) / FadeOut;
  return c;
}

void ParticleSystem::SubmitDraw() {
  if (m_particles.empty()) return;
  // The callback runs later, when the system may be gone, so it holds a Ref and checks it instead
  // of keeping a bare pointer.
  Ref<ParticleSystem> self = this;
  Renderer::Get().Submit(DrawPass::World, SortingOrder, [self] {
    ParticleSystem* ps = self.Get();
    if (!ps) return;
    Renderer& r = Renderer::Get();
    const Sprite* sprite = ps->SpriteName.empty() ? nullptr : r.FindSprite(ps->SpriteName);
    // Size is the quad's height; the width follows the sprite's proportions, or is equal without a
    // sprite.
    float aspect = sprite && sprite->height > 0 ? float(sprite->width) / float(sprite->height) : 1.0f;
    // World particles already got the object's turn when emitted.
    float extraTurn = ps->SimulationSpace == ParticleSpace::Local ? ps->Object()->Rotation() : 0.0f;
    // Kept between frames so that its memory is reused.
    auto& v = ps->m_verts;
    v.clear();
    v.reserve(ps->m_particles.size() * 6);
    for (const Particle& p : ps->m_particles) {
      Color c = ps->ColorOf(p);
      if (c.a <= 0) continue;
      Vec2 center = ps->WorldPosition(p);
      float h = 0.5f * ps->WorldSize(p), w = h * aspect;
      float rad = (p.Rotation + extraTurn) * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
      auto corner = [&](float x, float y, Vec2 uv) {
        return Vertex{{center.x + x * cs - y * sn, center.y + x * sn + y * cs}, c, uv};
      };
      Vertex tl = corner(-w, h, {0, 0}), tr = corner(w, h, {1, 0}), br = corner(w, -h, {1, 1}), bl = corner(-w, -h, {0, 1});
      v.insert(v.end(), {tl, tr, br, tl, br, bl});
    }
    if (!v.empty()) r.DrawTriangles(sprite, v, ps->Blend);
  });
}

void ParticleSystem::SimulateAll(float dt) {
  // Steps through a copy of Refs, so a change to the list during the loop cannot break the
  // iteration.
  std::vector<Ref<ParticleSystem>> snapshot(ParticleSystems().begin(), ParticleSystems().end());
  for (auto& r : snapshot)
    if (ParticleSystem* p = r.Get(); p && p->IsActiveAndEnabled()) p->Simulate(dt);
}

void ParticleSystem::SubmitAll() {
  for (ParticleSystem* p : ParticleSystems())
    if (p->IsActiveAndEnabled()) p->SubmitDraw();
}

void ParticleSystem::OnEnable() {
  ParticleSystems().push_back(this);
  if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  auto& list = ParticleSystems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  // Enabling the system again therefore starts with no old particles.
  StopAndClear();
}

void ParticleSystem::OnDestroy() {
  auto& list = ParticleSystems();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

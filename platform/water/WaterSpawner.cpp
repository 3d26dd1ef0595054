/*
 * Pours particles through a coroutine. Start resets the counters and launches Pour, which adds up
 * frame time and calls Emit for each particle that has fallen due, as long as RoomAt finds its
 * place clear. Emit takes a particle from the water system, fills it in and activates it. The
 * running count m_spawned also picks the lane of the next particle.
 */
#include "platform/water/WaterSpawner.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSystem.h"

DOUSE_COMPONENT(WaterSpawner) {
  t.Field("defaultCount", &WaterSpawner::DefaultCount);
  t.Field("emitInterval", &WaterSpawner::EmitInterval);
  t.Field("initSpeed", &WaterSpawner::InitSpeed);
  t.Field("lifeTime", &WaterSpawner::LifeTime);
  t.Field("fillColor", &WaterSpawner::FillColor);
  t.Field("direction", &WaterSpawner::Direction);
  t.Field("width", &WaterSpawner::Width);
  t.Field("particleRadius", &WaterSpawner::ParticleRadius);
  t.Operation("Stop", &WaterSpawner::Stop);
}

Vec2 WaterSpawner::EmitDirection() const {
  if (Direction.LengthSquared() > 1e-12f) return Direction.Normalized();
  return Object() ? Object()->TransformDirection({0, -1}).Normalized() : Vec2{0, -1};
}

void WaterSpawner::Start(int count) {
  if (!IsActiveAndEnabled()) return;
  // Stop raises m_stopRequested, which would end the new pour at its first check, so the flag is
  // cleared only afterwards.
  Stop();
  m_stopRequested = false;
  m_spawned = 0;
  m_spawning = true;
  m_count = count < 0 ? DefaultCount : count;
  m_routine = StartRoutine(Pour(m_count));
}

// Direct calls to Emit raise m_spawned as well, so the difference can drop below zero and is
// clamped.
int WaterSpawner::LeftToPour() const { return m_spawning ? std::max(0, m_count - m_spawned) : 0; }

void WaterSpawner::Stop() {
  m_stopRequested = true;
  m_spawning = false;
  if (m_routine.value) StopRoutine(m_routine);
  m_routine = {};
}

void WaterSpawner::OnDisable() {
  // Routines end with the object's deactivation.
  m_spawning = false;
  m_routine = {};
}

Vec2 WaterSpawner::NextSlot(float ahead) const {
  const Vec2 dir = EmitDirection();
  const Vec2 across{-dir.y, dir.x};
  const float gap = 2.1f * ParticleRadius;
  const int lanes = std::max(1, int(Width / gap));
  // Lanes are centred on the mouth. With Width 0.4 and radius 0.09 the gap is 0.189, which gives 2
  // lanes at -0.0945 and +0.0945.
  const float lane = float(m_spawned % lanes) - 0.5f * float(lanes - 1);
  return Object()->Position().XY() + across * (lane * gap) + dir * ahead;
}

bool WaterSpawner::RoomAt(Vec2 pos) const {
  // Compares squared distances, at 0.9 of the squared touching distance. For radius 0.09 that is
  // 0.0292, so centres may come as close as about 0.171 where touching is 0.18.
  const float min2 = 4.0f * ParticleRadius * ParticleRadius * 0.9f;
  for (auto& ref : m_recent)
    if (WaterParticle* p = ref.Get(); p && p->Simulated() && (p->Position() - pos).LengthSquared() < min2) return false;
  return true;
}

WaterParticle* WaterSpawner::Emit(float ahead) {
  WaterSystem* water = WaterSystem::Install();
  WaterParticle* p = water->Acquire();
  const Vec2 dir = EmitDirection();
  const Vec2 pos = NextSlot(ahead);
  p->LifeTime = LifeTime;
  p->Radius = ParticleRadius;
  p->Color = FillColor;
  p->SetSpawner(this);
  p->Object()->SetPosition(Vec3(pos, 0));
  p->SetVelocity(dir * InitSpeed);
  // Activation comes last: it leads to OnEnable and Register, which read the position, velocity
  // and radius set above to create the solver particle.
  p->Object()->SetActive(true);
  m_spawned++;
  if (m_recent.size() < 8) m_recent.emplace_back(p);
  else m_recent[size_t(m_spawned) % m_recent.size()] = p;
  if (OnParticleEmitted) OnParticleEmitted(p);
  return p;
}

Routine WaterSpawner::Pour(int count) {
  int left = count;
  float due = 0;
  while (left > 0 && !m_stopRequested) {
    // Each full set of lanes moves the row one gap ahead. With 2 lanes, particles 0 and 1 start at
    // the mouth, 2 and 3 at 0.189.
    if (EmitInterval <= 0) {
      // All at once: a block of rows ahead of the mouth.
      const int lanes = std::max(1, int(Width / (2.1f * ParticleRadius)));
      while (left-- > 0) Emit(float(m_spawned / lanes) * 2.1f * ParticleRadius);
      break;
    }
    if (due >= EmitInterval || m_spawned == 0) {
      // Oldest first: each one has flown for the time since it was due.
      while (left > 0 && (due >= EmitInterval || m_spawned == 0)) {
        // Time left over after this particle is how long it has already flown. With an interval of
        // 0.02, speed 5 and 0.05 due, two particles go out 0.15 and 0.05 ahead, and 0.01 carries
        // over.
        const float next = m_spawned > 0 ? due - EmitInterval : 0.0f;
        // Water backed up at the mouth: wait for room rather than start inside it (overlapping
        // particles burst apart), and do not save up a gush for later.
        if (!RoomAt(NextSlot(next * InitSpeed))) {
          due = std::min(due, EmitInterval);
          break;
        }
        due = next;
        Emit(due * InitSpeed);
        left--;
      }
    }
    if (left <= 0) break;
    co_await NextFrame();
    due += Time::DeltaTime();
  }
  m_spawning = false;
  m_routine = {};
}

/*
 * Runs the water solver beside the physics world and keeps scene objects and solver slots in step.
 * Attach ties the solver to the current Box2D world, Register and Unregister give particles their
 * slots and take them back, AfterWorldStep advances the solver and copies results to the objects,
 * and OnPhysicsStep ends particles that have outlived their time. Acquire hands out pooled
 * objects, which return through Unregister. The arrays m_byId, m_activeIndex and m_active and each
 * particle's m_id describe one mapping and must change together.
 */
#include "platform/water/WaterSystem.h"

#include <algorithm>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/StageClock.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsBackend.h"
#include "platform/water/internal/ParticleSolver.h"
#include "platform/water/WaterParticle.h"

namespace {
WaterSystem* s_instance = nullptr;
}

WaterSystem::WaterSystem() = default;
WaterSystem::~WaterSystem() = default;

WaterSystem* WaterSystem::Get() { return s_instance; }

WaterSystem* WaterSystem::Install() {
  if (s_instance) return s_instance;
  PhysicsWorld::Install();
  s_instance = new WaterSystem();
  Engine::Get().AddModule(s_instance, kModuleOrder);
  s_instance->Attach();
  return s_instance;
}

void WaterSystem::Uninstall() {
  if (!s_instance) return;
  Engine::Get().RemoveModule(s_instance);
  if (PhysicsWorld* w = PhysicsWorld::Get(); w && w == s_instance->m_physics) w->RemoveContactSource(s_instance);
  // Particles can outlive the system. Without a slot their accessors use the object and stored
  // velocity instead of calling through a null Get.
  for (WaterParticle* p : s_instance->m_active) p->m_id = -1;
  delete s_instance;
  s_instance = nullptr;
}

void WaterSystem::Attach() {
  PhysicsWorld* physics = PhysicsWorld::Get();
  b2World* world = PhysicsBackend::World();
  if (!physics || !world) return;
  // Registering again is cheap and covers a physics world made anew at the old address.
  physics->AddContactSource(this);
  m_physics = physics;
  // Runs on every physics step and every Register, so an unchanged world must leave the solver and
  // its particles alone.
  if (m_solver && world == m_world) return;
  // A new world: the particles move to a solver over it, where they were.
  std::vector<std::pair<Vec2, Vec2>> states;
  // Read before the old solver is replaced below, since its slots go with it.
  for (WaterParticle* p : m_active) states.push_back({m_solver->Position(p->m_id), m_solver->Velocity(p->m_id)});
  ParticleSettings settings = m_solver ? m_solver->Settings() : ParticleSettings{};
  m_world = world;
  m_solver = std::make_unique<ParticleSolver>(world);
  m_solver->SetSettings(settings);
  m_solver->SetCollisionFilter([this](int id, b2Fixture* f) {
    Collider* other = PhysicsBackend::ColliderOf(f);
    WaterParticle* p = size_t(id) < m_byId.size() ? m_byId[size_t(id)] : nullptr;
    // A fixture without a collider, or a slot without a particle, has no layers to compare and
    // counts as colliding.
    return !other || !p || m_physics->ShouldCollide(p, other);
  });
  // A copy, because Register refills m_active during the loop. Its nested Attach returns early, as
  // m_world and m_solver are already set.
  std::vector<WaterParticle*> moving = m_active;
  m_byId.clear();
  m_activeIndex.clear();
  m_active.clear();
  for (size_t i = 0; i < moving.size(); i++) {
    moving[i]->m_velocity = states[i].second;
    // Register ignores a particle that still has a slot, so the old one is dropped first.
    moving[i]->m_id = -1;
    Register(moving[i]);
    m_solver->SetPosition(moving[i]->m_id, states[i].first);
  }
}

Vec2 WaterSystem::Gravity() const { return m_solver ? m_solver->Gravity() : ParticleSettings{}.Gravity; }
void WaterSystem::SetGravity(Vec2 g) {
  if (m_solver) m_solver->SetGravity(g);
}

int WaterSystem::PoolSize() const {
  int n = 0;
  for (auto& o : m_pool) n += o ? 1 : 0;
  return n;
}

WaterParticle* WaterSystem::Acquire() {
  while (!m_free.empty()) {
    WaterParticle* p = m_free.back().Get();
    m_free.pop_back();
    // An entry may have gone stale since it was put here: its object destroyed, or activated again
    // by other code. Such entries are simply dropped.
    if (p && p->Object() && !p->Object()->ActiveSelf() && !p->Object()->DestroyPending() && !p->DestroyPending())
      return p;
  }
  SceneObject* root = m_poolRoot.Get();
  if (!root || root->DestroyPending()) {
    root = SceneObject::Create("WaterParticles");
    m_poolRoot = root;
    m_pool.erase(std::remove_if(m_pool.begin(), m_pool.end(), [](auto& r) { return !r; }), m_pool.end());
  }
  SceneObject* o = SceneObject::Create("Particle", root);
  // Made inactive before the component is added, so the particle does not register until the
  // caller has set it up.
  o->SetActive(false);
  o->SetLayer(kParticleLayer);
  m_pool.push_back(o);
  return o->AddComponent<WaterParticle>();
}

void WaterSystem::Register(WaterParticle* p) {
  if (p->m_id >= 0) return;
  Attach();
  if (!m_solver) return;  // no physics world: the particle waits, still and without contacts
  SceneObject* o = p->Object();
  const int id = m_solver->Create(o->Position().XY(), p->m_velocity, p->Radius);
  // Both arrays are indexed by slot and grow to reach the highest one handed out; nullptr and -1
  // mark slots without a particle.
  if (size_t(id) >= m_byId.size()) {
    m_byId.resize(size_t(id) + 1, nullptr);
    m_activeIndex.resize(size_t(id) + 1, -1);
  }
  m_byId[size_t(id)] = p;
  m_activeIndex[size_t(id)] = int(m_active.size());
  m_active.push_back(p);
  p->m_id = id;
  p->m_age = 0;
  p->m_syncedVersion = o->TransformVersion();
}

void WaterSystem::Unregister(WaterParticle* p) {
  if (p->m_id >= 0 && m_solver) {
    const int id = p->m_id;
    // Kept so that Velocity still answers after the slot is gone, and a later start resumes with
    // it unless it is set anew.
    p->m_velocity = m_solver->Velocity(id);
    m_solver->Destroy(id);
    const int index = m_activeIndex[size_t(id)];
    // Fills the hole with the last entry to keep m_active dense. Removing A from [A, B, C] leaves
    // [C, B], with C's index now 0. When the particle is itself the last, these writes change
    // nothing, and its index is cleared only after them.
    WaterParticle* last = m_active.back();
    m_active[size_t(index)] = last;
    m_activeIndex[size_t(last->m_id)] = index;
    m_active.pop_back();
    m_byId[size_t(id)] = nullptr;
    m_activeIndex[size_t(id)] = -1;
    p->m_id = -1;
  }
  SceneObject* o = p->Object();
  // Only particles still under the pool root are reused; one moved to another parent stays with
  // it.
  if (o && o->Parent() && o->Parent() == m_poolRoot.Get()) m_free.emplace_back(p);
}

void WaterSystem::AfterWorldStep(float dt) {
  if (!m_solver || m_physics != PhysicsWorld::Get()) return;
  StageClock::Scope clock(StageClock::Water);
  ParticleSolver& solver = *m_solver;
  // Game code may have moved particle objects since the last step.
  for (WaterParticle* p : m_active) {
    SceneObject* o = p->Object();
    const uint64_t v = o->TransformVersion();
    if (v != p->m_syncedVersion) {
      solver.SetPosition(p->m_id, o->Position().XY());
      p->m_syncedVersion = v;
    }
  }
  solver.Step(dt);
  for (WaterParticle* p : m_active) {
    SceneObject* o = p->Object();
    // The write changes the transform version, so it is read back afterwards; otherwise the next
    // step would mistake it for a move by game code.
    o->SetPosition(Vec3(solver.Position(p->m_id), 0));
    p->m_syncedVersion = o->TransformVersion();
  }
  // The solver does not say which way a contact faces; the particle's motion (or gravity when it rests)
  // is the direction toward what it touches.
  const Vec2 down = solver.Gravity().Normalized();
  for (const ParticleContact& c : solver.Contacts()) {
    WaterParticle* p = size_t(c.Particle) < m_byId.size() ? m_byId[size_t(c.Particle)] : nullptr;
    Collider* other = c.Fixture ? PhysicsBackend::ColliderOf(c.Fixture) : nullptr;
    if (!p || !other) continue;
    const Vec2 pos = solver.Position(c.Particle), vel = solver.Velocity(c.Particle);
    // The limit is on squared speed, so below 0.1 units per second a particle counts as resting.
    const Vec2 normal = vel.LengthSquared() > 0.01f ? vel.Normalized() : down;
    // Velocity of the body at the particle's position, so a spinning body's rotation counts too.
    const Vec2 bodyVel =
        PhysicsBackend::FromB2(c.Fixture->GetBody()->GetLinearVelocityFromWorldPoint(PhysicsBackend::ToB2(pos)));
    m_physics->ReportContact(p, other, pos, normal, bodyVel - vel);
  }
}

void WaterSystem::OnPhysicsStep(float dt) {
  Attach();
  // Collected first and ended in a second pass, because deactivating a particle leads to
  // Unregister, which reorders m_active.
  m_expired.clear();
  for (WaterParticle* p : m_active) {
    p->m_age += dt;
    if (p->LifeTime > 0 && p->m_age >= p->LifeTime) m_expired.push_back(p);
  }
  // Exits go out as each one leaves, and their callbacks may touch the others: hold them by reference.
  std::vector<Ref<WaterParticle>> expired(m_expired.begin(), m_expired.end());
  for (auto& ref : expired)
    if (WaterParticle* p = ref.Get(); p && p->Object()) p->Object()->SetActive(false);
}

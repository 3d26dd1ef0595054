// Particle water in the frame loop. Each physics step, right after the Box2D step (as a ContactSource of
// PhysicsWorld), it steps the particle solver with the same dt, pulls in particles whose objects game
// code moved, writes the solver's positions back into the particle objects and reports every particle
// that touches a collider, so contact callbacks go out with the world's. After the step (as a module) it
// ends particles whose life time is over: their objects are deactivated and go back to the pool.
//
// Particles collide with the fixtures of colliders their layer collides with and that are not ignored
// with them (Physics2D::IgnoreCollision); sensors let them through and report triggers.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/ContactSource.h"

class ParticleSolver;
class PhysicsWorld;
class SceneObject;
class WaterParticle;
class b2World;

class WaterSystem : public EngineModule, public ContactSource {
 public:
  static constexpr int kModuleOrder = 110;  // after PhysicsWorld's step and its callbacks
  static constexpr int kParticleLayer = 4;

  // Installs the physics world too when it is not there. Get is null until installed.
  static WaterSystem* Install();
  static void Uninstall();
  static WaterSystem* Get();

  const char* ModuleName() const override { return "Water"; }
  void OnPhysicsStep(float dt) override;
  void AfterWorldStep(float dt) override;

  // An inactive pooled particle object (layer 4, named "Particle"), made when the pool is empty. Set it
  // up, then activate its object.
  WaterParticle* Acquire();
  // Simulated particles, in no particular order.
  const std::vector<WaterParticle*>& Particles() const { return m_active; }
  int ActiveCount() const { return int(m_active.size()); }
  int PoolSize() const;  // pooled objects, active or not

  Vec2 Gravity() const;
  void SetGravity(Vec2 g);
  // Platform code tunes the solver through its settings.
  ParticleSolver* Solver() { return m_solver.get(); }

 private:
  friend class WaterParticle;
  WaterSystem();
  ~WaterSystem() override;
  void Attach();  // follows the installed physics world
  void Register(WaterParticle* p);
  void Unregister(WaterParticle* p);

  PhysicsWorld* m_physics = nullptr;
  b2World* m_world = nullptr;
  std::unique_ptr<ParticleSolver> m_solver;
  Vec2 m_gravity{0, -15};
  std::vector<WaterParticle*> m_byId;    // solver slot -> particle
  std::vector<WaterParticle*> m_active;  // dense; WaterParticle::m_id indexes m_byId
  std::vector<int> m_activeIndex;        // solver slot -> index in m_active
  Ref<SceneObject> m_poolRoot;
  std::vector<Ref<SceneObject>> m_pool;
  std::vector<Ref<WaterParticle>> m_free;
  std::vector<WaterParticle*> m_expired;
};

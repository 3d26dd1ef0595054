// One particle of water as a scene object. The particle itself lives in the water solver (see
// WaterSystem); this component ties it to the object: the object follows the particle after each physics
// step, moving the object moves the particle, and the particle takes part in the solver only while the
// component is enabled on an active object. Deactivating the object ends the particle and hands the
// object back to the pool.
//
// It is the particle's collider for contact callbacks: components on the particle's object and on the
// collider it touches get OnCollisionEnter/Stay/Exit (OnTriggerEnter/Stay/Exit for sensors) like any pair
// of colliders, under the same layer matrix and ignored pairs. It has no Box2D fixtures of its own.
#pragma once
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/physics/Collider.h"

class WaterSpawner;

class WaterParticle : public Collider {
 public:
  float LifeTime = 5.0f;     // seconds of game time from activation; 0 or less: no limit
  float Radius = 0.09f;      // taken when the particle starts
  ::Color Color = ::Color::Hex(0x3a9bff, 0.85f);

  bool HasFixtures() const override { return false; }

  Vec2 Position() const;
  void SetPosition(Vec2 p);  // the object moves with it
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  float Age() const { return m_age; }
  bool Simulated() const { return m_id >= 0; }
  WaterSpawner* Spawner() const;
  void SetSpawner(WaterSpawner* s);

  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  friend class WaterSystem;
  int m_id = -1;                 // solver slot while simulated
  uint64_t m_syncedVersion = 0;  // the object's transform version the solver has seen
  float m_age = 0;
  Vec2 m_velocity{};             // kept while not simulated, handed over on start
  Ref<WaterSpawner> m_spawner;
};

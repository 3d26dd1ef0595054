// A pipe's mouth: pours water particles from its object's position. Start() pours DefaultCount particles,
// one every EmitInterval seconds of game time, at InitSpeed along the emit direction (Direction when it is
// set, otherwise the object's local down turned with the object), in lanes across Width.
//
// Particles that start overlapping push each other apart hard, so a steady stream wants room for each:
// InitSpeed * EmitInterval * lanes >= 2 * ParticleRadius, with lanes = Width / (2.1 * ParticleRadius).
// When water backs up at the mouth the spawner waits for room instead.
#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SceneObject;
class WaterParticle;

class WaterSpawner : public Component {
 public:
  int DefaultCount = 100;
  float EmitInterval = 0.02f;  // seconds between particles; 0 pours them all at once
  float InitSpeed = 5.0f;      // world units per second
  float LifeTime = 5.0f;       // of each particle; 0 or less: until something ends it
  ::Color FillColor = ::Color::Hex(0x3a9bff, 0.85f);
  Vec2 Direction{0, 0};        // world; zero: the object's local down
  float Width = 0.4f;          // the stream's width at the mouth
  float ParticleRadius = 0.09f;

  // A particle of this spawner starts touching a collider (not a sensor): the particle and the
  // collider's object.
  std::function<void(WaterParticle*, SceneObject*)> OnParticleCollisionEnter;
  // A particle of this spawner has just been placed and activated. Pooled particles are shared by every
  // spawner, so what a handler adds to the particle's object stays with it in its later lives.
  std::function<void(WaterParticle*)> OnParticleEmitted;

  // Pours `count` particles (DefaultCount when negative) from now at the spawner's pace; a pour in
  // progress is replaced. This is not the lifecycle's Start: a spawner waits to be told, so hiding
  // Component::Start here is meant.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
  void Start(int count = -1);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
  // Ends the pour in progress; particles already out stay.
  void Stop();
  bool IsSpawning() const { return m_spawning; }
  int SpawnedCount() const { return m_spawned; }  // since the last Start
  int LeftToPour() const;  // of the pour in progress; 0 when none
  Vec2 EmitDirection() const;

  // One particle now, `ahead` world units along its path (particles due between frames keep their
  // spacing), in the next lane.
  WaterParticle* Emit(float ahead = 0);

  void OnDisable() override;

 private:
  Routine Pour(int count);
  Vec2 NextSlot(float ahead) const;
  bool RoomAt(Vec2 pos) const;

  bool m_spawning = false;
  bool m_stopRequested = false;
  int m_spawned = 0;
  int m_count = 0;  // of the last Start
  RoutineId m_routine;
  std::vector<Ref<WaterParticle>> m_recent;  // the last few out, to keep new ones from starting inside them
};

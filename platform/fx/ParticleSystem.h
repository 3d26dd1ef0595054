// Effect particles (fire, smoke, shards, confetti, sparkles): emitted from a shape over time and in
// bursts, moved by their speed and gravity, coloured and sized over their lifetime, and drawn as one
// batch of quads in the World pass.
//
// Every size, speed and shape measure is in world units at scale 1; with ScaleWithObject the whole effect
// follows the object's lossy scale (shrinking the object shrinks the effect). Local space particles move
// with the object; world space ones stay where they were emitted. Times are game time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Renderer.h"

enum class ParticleShape { Point = 0, Circle = 1, Cone = 2 };
enum class ParticleSpace { Local = 0, World = 1 };

struct Particle {
  Vec2 Position;  // in the system's simulation space
  Vec2 Velocity;
  float Age = 0;
  float Lifetime = 1;
  float Size = 1;
  float Rotation = 0;  // degrees
  float AngularVelocity = 0;
  Color StartColor;
};

class ParticleSystem : public Component {
 public:
  // Main
  float Duration = 1;       // one emission cycle, seconds
  bool Looping = true;
  bool PlayOnAwake = true;  // plays each time it is enabled
  float StartDelay = 0;
  Vec2 StartLifetime{0.8f, 1.2f};  // each a [min, max] range
  Vec2 StartSpeed{1, 2};
  Vec2 StartSize{0.2f, 0.35f};
  Vec2 StartRotation{0, 360};
  Vec2 AngularVelocity{0, 0};      // degrees per second
  Color StartColor = Color::White();
  Color StartColor2 = Color::White();  // a particle's colour lies between the two
  bool RandomChannels = false;         // each channel picked on its own (many colours from two)
  float GravityModifier = 0;           // times 9.81 down; negative rises
  float Drag = 0;                      // speed lost per second, as a fraction
  int MaxParticles = 200;
  ParticleSpace SimulationSpace = ParticleSpace::Local;
  // Emission
  float RateOverTime = 10;   // per second while emitting
  std::vector<Vec2> Bursts;  // (time in the cycle, count)
  // Shape: Point emits all around; Circle from inside the circle outwards; Cone from a base of width
  // 2 * ShapeRadius along the object's up, spread by ConeAngle to each side.
  ParticleShape Shape = ParticleShape::Cone;
  float ShapeRadius = 0.1f;
  float ConeAngle = 25;
  float ShapeRotation = 0;  // degrees, turns the cone away from the object's up
  // Over lifetime: colour from the first to the second; alpha rises from 0 over the first FadeIn of life
  // and falls to 0 over the last FadeOut (fractions of the life).
  Color LifetimeColorStart = Color::White();
  Color LifetimeColorEnd = Color(1, 1, 1, 0);
  float FadeIn = 0;
  float FadeOut = 0;
  float LifetimeSizeStart = 1;
  float LifetimeSizeEnd = 1;
  // Drawing
  std::string SpriteName = "fx_glow";
  BlendMode Blend = BlendMode::Alpha;
  int SortingOrder = 0;
  Color Tint = Color::White();
  bool ScaleWithObject = true;
  int Seed = 0;  // 0: a seed from the shared generator

  // Starts a new cycle (emitting again after Stop); keeps the live particles.
  void Play();
  // Stops emitting; the live particles finish their lives.
  void Stop();
  void Clear();
  // Stop and Clear together.
  void StopAndClear();
  // From Play until Stop, or until a cycle that does not loop is over and its last particle is gone.
  bool IsPlaying() const { return m_playing; }
  bool IsEmitting() const { return m_emitting; }
  bool IsAlive() const { return m_playing || !m_particles.empty(); }
  int ParticleCount() const { return int(m_particles.size()); }
  const std::vector<Particle>& Particles() const { return m_particles; }
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Moves the effect on by dt seconds (the animation module does it each frame).
  void Simulate(float dt);
  // Queues this frame's draw.
  void SubmitDraw();
  // A particle's place and size in the world, its colour now.
  Vec2 WorldPosition(const Particle& p) const;
  float WorldSize(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  static void SimulateAll(float dt);
  static void SubmitAll();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float Rand();  // [0, 1)
  float Range(Vec2 r) { return r.x + (r.y - r.x) * Rand(); }
  void EmitOne();
  void Reseed();
  float ScaleFactor() const;

  std::vector<Particle> m_particles;
  bool m_playing = false;
  bool m_emitting = false;
  float m_time = 0;         // since Play, delay included
  float m_emitCarry = 0;    // fractional particles owed by the rate
  bool m_burstStart = true;
  uint32_t m_rng = 0;
  std::vector<Vertex> m_verts;
};

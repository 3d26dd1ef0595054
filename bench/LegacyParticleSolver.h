// The particle solver as it was before the pressure term (hard discs, no pressure), kept in the
// benchmarks only so the new solver can be measured side by side with it. Not built into the game.
// Particle water that runs beside a Box2D world without being Box2D bodies. Neighbours come from a
// hashed grid; each substep they share velocity (viscosity) and pull together a little (cohesion),
// contacts stop approach at velocity level, and what overlap is left is relaxed in position. Particles
// collide with the world's fixtures through a per-step cache of the broadphase; chain edges are
// one-sided like Box2D's (solid on the left of a counter-clockwise loop), so a particle found just inside
// a solid goes back out the side it came from. A thousand Box2D circles in a dense pile cost several
// milliseconds a step; this keeps the same pile under one.
//
// Platform-internal: includes Box2D. Game code reaches water through the scene component that wraps it.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

struct LegacyParticleContact {
  int Particle = -1;
  void* FixtureUserData = nullptr;  // the fixture's user data pointer, so the owner can map it to its collider
  bool IsSensor = false;
  b2Fixture* Fixture = nullptr;
};

struct LegacyParticleSettings {
  Vec2 Gravity{0.0f, -15.0f};
  float Damping = 0.05f;       // share of velocity lost per second, everywhere
  float Viscosity = 0.1f;      // how much neighbours agree on velocity each substep (0 = gas, 1 = syrup)
  float Cohesion = 4.0f;       // pull between near neighbours (units/s^2); keeps streams together
  float InteractionRange = 1.3f;  // cohesion and viscosity reach, as a multiple of the contact distance
  float Friction = 0.05f;      // share of sliding motion lost while touching a fixture
  float Density = 1.0f;        // mass of a particle = Density * (2r)^2: what a packed pile weighs per area
  float MaxSpeed = 20.0f;      // hard cap, units per second
  float OverlapRelaxation = 1.0f;  // share of a pair's overlap removed per sweep
  float MaxOverlapPush = 0.3f;     // cap per pair and sweep, as a share of the contact distance
  int OverlapIterations = 3;       // overlap sweeps per substep
  float PushTransfer = 0.2f;   // share of a position push out of a dynamic body passed on as momentum
  int Iterations = 2;          // contact velocity sweeps per substep
  int MinSubsteps = 2;
  int MaxSubsteps = 8;         // substeps grow with speed so nothing moves more than a radius at once
  float FixtureCellSize = 0.5f;  // the fixture query cache's cell
};

class LegacyParticleSolver {
 public:
  explicit LegacyParticleSolver(b2World* world);
  LegacyParticleSolver(const LegacyParticleSolver&) = delete;
  LegacyParticleSolver& operator=(const LegacyParticleSolver&) = delete;

  // O(1); freed slots are reused, so an id is stable only until it is destroyed.
  int Create(Vec2 pos, Vec2 vel, float radius);
  void Destroy(int id);
  bool IsAlive(int id) const;

  void SetPosition(int id, Vec2 p);
  void SetVelocity(int id, Vec2 v);
  Vec2 Position(int id) const;
  Vec2 Velocity(int id) const;
  float Radius(int id) const;
  // Inactive particles keep their state but neither move nor collide.
  void SetActive(int id, bool active);
  bool IsActive(int id) const;

  // Return false to let that particle pass through that fixture. Called once per particle and candidate
  // fixture each substep, so keep it to a few table look-ups.
  void SetCollisionFilter(std::function<bool(int particle, b2Fixture*)> filter);

  void SetSettings(const LegacyParticleSettings& s) { m_settings = s; }
  const LegacyParticleSettings& Settings() const { return m_settings; }
  void SetGravity(Vec2 g) { m_settings.Gravity = g; }
  Vec2 Gravity() const { return m_settings.Gravity; }

  // One physics step; substeps internally. Impulses on dynamic bodies are applied to them at the end,
  // so call it next to b2World::Step with the same dt.
  void Step(float dt);

  // Every (particle, fixture) pair that touched during the last Step, sensors included, each once.
  const std::vector<LegacyParticleContact>& Contacts() const { return m_contacts; }
  int LastSubsteps() const { return m_lastSubsteps; }

  int ActiveCount() const;
  int Capacity() const { return static_cast<int>(m_x.size()); }
  void ForEachActive(const std::function<void(int id, Vec2 pos)>& fn) const;

 private:
  enum class PrimType : uint8_t { Circle, Polygon, Edge, OneSidedEdge };
  // A fixture child frozen in world space for one step.
  struct Prim {
    PrimType Type;
    bool Sensor;
    int Body;       // index into m_bodies for dynamic bodies that take impulses, else -1
    float Skin;     // the shape's own radius
    int Data, Count;       // polygon: first vertex in m_polyData (x, y, nx, ny per vertex) and count
    float Ax, Ay, Bx, By;  // circle: centre in A; edges: endpoints
    float Nx, Ny;          // one-sided edge: the side particles stay on
    b2Fixture* Fixture;
  };
  struct CellEntry { int Start; int Count; };
    // A moving body near particles: its motion for this step and the impulse the water gives it.
  struct BodyImpulse { b2Body* Body; bool Dynamic; float Cx, Cy, Vx, Vy, W, Jx, Jy, L; };

  void Substep(float h, int n);
  void BuildPairs(int n);
  void Collide(int n, float h);
  int CellCandidates(int64_t key, int cx, int cy);
  int AddPrim(b2Fixture* f, int child);
  void RecordContact(int k, const Prim& p);
  void Push(int k, const Prim& p, float& x, float& y, float nx, float ny, float amount, float h);

  b2World* m_world;
  LegacyParticleSettings m_settings;
  std::function<bool(int, b2Fixture*)> m_filter;

  // Slots, indexed by id.
  std::vector<float> m_x, m_y, m_vx, m_vy, m_r;
  std::vector<uint8_t> m_alive, m_active;
  std::vector<int> m_free;

  // Step-local compact copies of the active particles (index k), hot in the inner loops.
  std::vector<int> m_ids;
  std::vector<float> m_px, m_py, m_ox, m_oy, m_wx, m_wy, m_pr;  // position, previous, velocity, radius
  std::vector<int> m_cellX, m_cellY, m_cellOf, m_sorted, m_bucketStart, m_cursor;
  std::vector<int> m_pairA, m_pairB;
  std::vector<int> m_particleCell;   // fixture cache entry per particle
  std::vector<int64_t> m_particleKey;
  std::vector<b2Fixture*> m_lastContact;  // per particle, to keep repeated substep contacts out

  // Fixture cache, rebuilt lazily per step.
  std::vector<Prim> m_prims;
  std::vector<float> m_polyData;
  std::vector<int> m_candidates;
  std::vector<int> m_proxies;
  std::vector<CellEntry> m_cells;
  std::unordered_map<int64_t, int> m_cellIndex;
  std::unordered_map<uint64_t, int> m_primIndex;
  std::vector<BodyImpulse> m_bodies;
  std::unordered_map<b2Body*, int> m_bodyIndex;
  float m_particleMass = 0.04f;

  std::vector<LegacyParticleContact> m_contacts;
  int m_lastSubsteps = 0;
  float m_maxRadius = 0.0f;
};

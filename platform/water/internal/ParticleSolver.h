// Particle water that runs beside a Box2D world without being Box2D bodies. Each substep particles
// predict their motion, then a pressure term spreads them: double-density relaxation over a neighbour
// list (a density pressure that keeps the water at its rest density and a near pressure that keeps
// particles from clumping). Neighbours agree a little on velocity (XSPH smoothing), which takes the
// jitter out. The neighbour list is found on a hashed grid once with a skin and reused across substeps
// and steps; the few particles that outrun it (splashes, falling drops) find their pairs anew each sweep
// until so many have that the list is built again. Optionally a solid adds to the density of the water by
// it what the water would if it went on into the solid (from the nearest surface of the collision pass),
// and optionally a coarse grid makes the water's motion incompressible over its whole size (PressureGrid).
//
// Particles collide with the world's fixtures through a per-step cache of the broadphase. A particle's
// motion is swept against them in pieces of under a radius, so only fast particles pay for more tests;
// moving bodies are placed where they were at each piece's time (their transform is wound back from the
// end of the Box2D step by their velocity), so a thin floor moving fast carries its water. Chain edges
// are one-sided like Box2D's (solid on the left of a counter-clockwise loop), so a particle found just
// inside a solid goes back out the side it came from.
//
// Platform-internal: includes Box2D. Game code reaches water through the scene component that wraps it.
#pragma once
#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/water/internal/PressureGrid.h"

struct ParticleContact {
  int Particle = -1;
  void* FixtureUserData = nullptr;  // the fixture's user data pointer, so the owner can map it to its collider
  bool IsSensor = false;
  b2Fixture* Fixture = nullptr;
};

struct ParticleSettings {
  Vec2 Gravity{0.0f, -15.0f};
  float Damping = 0.05f;         // share of velocity lost per second, everywhere
  float Viscosity = 0.05f;       // XSPH: how much neighbours agree on velocity each substep (0 = none)
  float KernelRange = 1.8f;      // pressure reach, as a multiple of the contact distance (two radii)
  float Stiffness = 0.65f;       // density pressure: share of the density error removed per sweep
  float NearStiffness = 0.25f;   // near pressure: keeps particles apart at close range
  float Tension = 0.04f;         // most negative pressure allowed: the water's cohesion
  int PressureIterations = 2;    // relaxation sweeps per substep
  // How much a solid counts toward the density of the water by it: 1 as if the water went on into it, so a
  // particle on the floor or by a wall is not starved of density and drawn into the bulk. Off (0) by
  // default: a deep pool then stands at one spacing top to bottom, but it sloshes for longer (the walls
  // stop holding the water by them), and the fixture query reaches twice as far.
  float WallDensity = 0.0f;
  // A coarse incompressible solve under the local sweeps (PressureGrid): the velocities of every group of
  // at least GridMinGroup particles are made divergence-free on a grid of GridCell contact distances, with
  // the pressure zero in the air, so water lets go of its weight at a free face over its whole depth, and
  // each particle takes GridPressure of the change. Off (0) by default: measured in docs/PERFORMANCE.md
  // ("A solve over each group of water"), it holds a deep pool still at once, but thin streams held
  // together by it lose most levels' races, and the dam break comes no nearer the experiment.
  float GridPressure = 0.0f;
  float GridCell = 2.0f;
  float GridFill = 0.0f;         // a cell holding less than this share of the packed count is air to the solve
  float GridSource = 0.0f;       // share of a crowded cell's excess count it is given room to shed per substep
  int GridMinGroup = 8;
  int GridIterations = 60;       // most conjugate gradient iterations per solve
  int GridOncePerStep = 0;       // 1: solve at a step's first substep and share the change out over its substeps
  float Friction = 0.0f;         // share of sliding motion (relative to the surface) lost per contact
  float Density = 1.0f;          // mass of a particle = Density * (2r)^2: what a packed pile weighs per area
  float MaxSpeed = 20.0f;        // hard cap, units per second
  float PushTransfer = 1.0f;     // share of the momentum a fixture takes out of the water that a dynamic body receives
  float Skin = 0.6f;             // neighbour list slack, as a multiple of the contact distance
  float LooseShare = 0.03f;      // at most this share of the particles find their pairs anew each sweep
  int Substeps = 4;              // most fluid substeps per step, taken by groups in fast motion
  int MinSubsteps = 1;           // fewest, taken by water at rest
  float SubstepTravel = 0.13f;   // a group substeps so that none of it moves more than this share of a radius in one
  float WaveTravel = 0.4f;       // nor a wave in water as deep as the group (its speed sqrt(g * depth)) more than this
  int MaxSweepPieces = 16;       // at most this many collision pieces per particle and substep
  float FixtureCellSize = 0.5f;  // the fixture query cache's cell
};

class ParticleSolver {
 public:
  explicit ParticleSolver(b2World* world);
  ParticleSolver(const ParticleSolver&) = delete;
  ParticleSolver& operator=(const ParticleSolver&) = delete;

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
  // fixture each collision piece, so keep it to a few table look-ups.
  void SetCollisionFilter(std::function<bool(int particle, b2Fixture*)> filter);

  void SetSettings(const ParticleSettings& s) { m_settings = s; }
  const ParticleSettings& Settings() const { return m_settings; }
  void SetGravity(Vec2 g) { m_settings.Gravity = g; }
  Vec2 Gravity() const { return m_settings.Gravity; }

  // One physics step, after b2World::Step with the same dt: moving bodies are taken to have moved to
  // where they are now during it. Impulses on dynamic bodies are applied to them at the end.
  void Step(float dt);

  // Every (particle, fixture) pair that touched during the last Step, sensors included, each once.
  const std::vector<ParticleContact>& Contacts() const { return m_contacts; }
  // Particles are split each step into groups that cannot come within reach of each other during it;
  // each group takes the substeps its fastest particle needs. The most any group took last Step:
  int LastSubsteps() const { return m_lastSubsteps; }
  int LastGroups() const { return m_lastGroups; }
  double LastParticleSubsteps() const { return m_lastParticleSubsteps; }  // substeps summed over particles
  // The substeps the particle's group took in the last Step; 0 if it did not take part.
  int SubstepsOf(int id) const;
  int LastNeighbourBuilds() const { return m_lastBuilds; }  // neighbour list builds in the last Step
  int LastPairPicks() const { return m_lastPicks; }          // sweep lists picked from it in the last Step
  int LastGridIterations() const { return m_lastGridIterations; }  // conjugate gradient iterations in the last Step

  int ActiveCount() const;
  int Capacity() const { return static_cast<int>(m_x.size()); }
  void ForEachActive(const std::function<void(int id, Vec2 pos)>& fn) const;

 private:
  enum class PrimType : uint8_t { Circle, Polygon, Edge, OneSidedEdge };
  // A fixture child in world space where its body is at the end of the step.
  struct Prim {
    PrimType Type;
    bool Sensor;
    int Body;       // index into m_bodies for moving bodies, else -1
    float Skin;     // the shape's own radius
    int Data, Count;       // polygon: first vertex in m_polyData (x, y, nx, ny per vertex) and count
    float Ax, Ay, Bx, By;  // circle: centre in A; edges: endpoints
    float Nx, Ny;          // one-sided edge: the side particles stay on
    b2Fixture* Fixture;
  };
  struct CellEntry { int Start; int Count; float BodySpeed; };
  // A moving body near particles: its motion over this step and the impulse the water gives it.
  struct BodyImpulse { b2Body* Body; bool Dynamic; float Cx, Cy, Vx, Vy, W, Jx, Jy, L; };
  // Where a moving body was at one moment of the step, relative to where it ends.
  struct BodyPose { float Cx, Cy, Cos, Sin; };

  // Open addressing from 64-bit keys to ints; Clear keeps the memory, so steady stepping allocates nothing.
  class FlatIndex {
   public:
    void Clear() { ++m_gen; m_count = 0; }
    int Find(uint64_t key) const;
    void Insert(uint64_t key, int value);
   private:
    void Grow();
    std::vector<uint64_t> m_keys;
    std::vector<int> m_values;
    std::vector<uint32_t> m_stamp;
    uint32_t m_gen = 1;
    size_t m_count = 0;
  };

  // One run of particles that share a substep count: positions [First, First + Count) of m_order, and
  // their pairs at [NearStart, NearEnd) of m_runA / m_runB.
  struct SubstepClass { int Substeps, First, Count, NearStart, NearEnd; };

  void Group(int n);
  int GroupRoot(int k);
  void Substep(float h, int s, int substeps, int cls);
  void BuildPairs(int n);
  void FilterPairs(int cls);
  void GatherLoose(int cls);
  void SplitRuns();
  void Relax(int cls);
  // The coarse incompressible solve of the class's groups of water, on the velocities before they predict.
  void ProjectGrid(int cls, float h, int s, int substeps);
  // Whether the segment between two cell centres crosses a solid the water meets (tested where moving
  // bodies are at `tau`), and that solid's velocity at its middle.
  bool FaceSolid(float ax, float ay, float bx, float by, float tau, int particle, float& vx, float& vy);
  void Collide(int cls, float h, int s, int substeps);
  void BuildWallTable(float range);
  // A solid's share of the density of a particle whose centre is `gap` from its surface (r its radius).
  void WallShare(float gap, float r, float& density, float& nearDensity) const;
  int CellCandidates(int cx, int cy);
  int AddPrim(b2Fixture* f, int child);
  BodyPose PoseAt(const BodyImpulse& b, float tau) const;
  void RecordContact(int k, const Prim& p);
  // Moves (x, y) by `amount` along (nx, ny), takes friction off the sliding relative to the surface over
  // this piece (dx, dy is the particle's own move) and gives a dynamic body the momentum it takes.
  void Push(int k, const Prim& p, const BodyPose* pose, float& x, float& y, float nx, float ny, float amount,
            float dx, float dy);

  b2World* m_world;
  ParticleSettings m_settings;
  std::function<bool(int, b2Fixture*)> m_filter;

  // Slots, indexed by id.
  std::vector<float> m_x, m_y, m_vx, m_vy, m_r;
  std::vector<uint8_t> m_alive, m_active;
  std::vector<int> m_free;

  // Step-local compact copies of the active particles (index k), hot in the inner loops.
  std::vector<int> m_ids, m_prevIds;
  std::vector<float> m_px, m_py, m_ox, m_oy, m_wx, m_wy, m_pr;  // position, previous, velocity, radius
  std::vector<float> m_bx, m_by;                                   // positions at the last neighbour build
  std::vector<float> m_rho, m_near, m_dx, m_dy;                    // density, near density, relaxation move
  std::vector<float> m_gap, m_wallRho, m_wallNear;  // distance to the nearest solid at the last collision pass, its density share
  std::vector<float> m_gapById;                      // the same kept by id from step to step
  std::vector<int> m_liveI, m_liveJ;                               // the pairs within reach at the last sweep,
  std::vector<float> m_liveNx, m_liveNy, m_liveW;                  // their direction and kernel weight (1 - q)
  int m_liveCount = 0;
  // Particles that have outrun the kept lists since the last pick (see FilterPairs), their count, those
  // of the class being swept, and this sweep's pairs of them found anew.
  std::vector<uint8_t> m_loose;
  int m_looseCount = 0;
  std::vector<int> m_looseList, m_looseNext, m_freshA, m_freshB;
  int m_freshCount = 0;
  FlatIndex m_looseCells;
  // The grid of the last neighbour build: dense from (m_gridMinX, m_gridMinY), m_gridW x m_gridH cells,
  // or hashed by m_gridMask; cells of 1 / m_gridInv, particles listed in m_sorted by m_bucketStart.
  bool m_gridDense = true;
  float m_gridMinX = 0.0f, m_gridMinY = 0.0f, m_gridInv = 1.0f;
  int m_gridW = 1, m_gridH = 1;
  uint32_t m_gridMask = 0;
  std::vector<int> m_nearA, m_nearB;  // the pairs the sweeps look at (see FilterPairs)
  std::vector<float> m_fx, m_fy;      // positions when they were picked
  int m_nearCount = 0;
  bool m_filterValid = false;
  std::vector<int> m_runA, m_runB;  // the sweep pairs within one group, run by run (see SplitRuns)
  bool m_runsValid = false;
  // Grouping: per particle (index k) its group (the smallest k in it), the class of its substep count,
  // how far it may move this step; the particles ordered by class, and the classes.
  std::vector<int> m_group, m_prevGroup, m_classOf, m_prevClassOf, m_order, m_groupParent;
  std::vector<float> m_travel, m_groupNeed, m_groupLo, m_groupHi;
  std::vector<SubstepClass> m_classes, m_prevClasses;
  std::vector<int> m_stepSubsteps;  // per id: the substeps of its group last Step
  PressureGrid m_grid;
  std::vector<int> m_groupSize;     // per group root, its particles (for the grid solve)
  std::vector<float> m_gridDx, m_gridDy;  // the step's change from a solve once a step, per particle
  int m_lastGridIterations = 0;
  FlatIndex m_groupCells;
  std::vector<int> m_groupGrid;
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
  FlatIndex m_cellIndex, m_primIndex, m_bodyIndex;
  std::vector<BodyImpulse> m_bodies;

  std::vector<ParticleContact> m_contacts, m_contactScratch;
  std::vector<int> m_contactOrder;
  float m_dt = 0.0f;
  float m_h = 0.0f;       // the substep
  float m_pieceH = 0.0f;  // the collision piece of the particle being swept
  float m_restDensity = 1.0f;
  // The solid's share of the density by distance to its surface, in steps of kWallBins over the wall's reach.
  static constexpr int kWallBins = 32;
  float m_wallTable[kWallBins + 1] = {}, m_wallNearTable[kWallBins + 1] = {};
  float m_wallTableRange = -1.0f;
  int m_lastSubsteps = 0;
  int m_lastGroups = 0;
  double m_lastParticleSubsteps = 0;
  int m_lastBuilds = 0;
  int m_lastPicks = 0;
  float m_maxRadius = 0.0f;
  float m_neighbourReach = 0.0f;  // KernelRange * contact distance of the largest particles
  float m_buildReach = 0.0f;      // the same plus the skin, at the last build
};

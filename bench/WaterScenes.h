// Physical scenes for measuring particle water: the dam break against the Martin and Moyce experiment,
// a pool levelling, a deep pool at rest, a shaken closed tank and a cup on a fast moving floor. Written
// over the solver type so the same scene runs on today's solver and on the one kept for comparison.
#pragma once
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/Math.h"

namespace water_scenes {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.09f;
constexpr float kGravity = 15.0f;

// Martin, J. C. and Moyce, W. J. (1952), "An experimental study of the collapse of liquid columns on a
// rigid horizontal plane", Phil. Trans. R. Soc. Lond. A 244, 312-324: the surge front of a square column
// (n^2 = 1, a = 2.25 in), front position Z = z/a against T = t * sqrt(2g/a), as tabulated from their
// measurements (the front readings every half inch).
struct DamPoint { float T, Z; };
inline constexpr DamPoint kMartinMoyce[] = {
    {0.41f, 1.11f}, {0.84f, 1.22f}, {1.19f, 1.44f}, {1.43f, 1.67f}, {1.63f, 1.89f},
    {1.83f, 2.11f}, {1.98f, 2.33f}, {2.20f, 2.56f}, {2.32f, 2.78f}, {2.51f, 3.00f},
    {2.65f, 3.22f}, {2.83f, 3.44f}, {2.98f, 3.67f},
};

// Hook for a benchmark to set a solver up before a scene runs.
template <typename Solver>
void Tune(Solver&) {}

inline b2Body* StaticBox(b2World& world, Vec2 centre, Vec2 half) {
  b2BodyDef def;
  def.position.Set(centre.x, centre.y);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(half.x, half.y);
  body->CreateFixture(&box, 0);
  return body;
}

// Hexagonal rows at contact distance filling [x0, x1] x [y0, y1], at most `limit` particles, row by row
// from the bottom.
template <typename Solver>
int FillBlock(Solver& water, float x0, float x1, float y0, float y1, float gap = 2.0f * kRadius, int limit = 1 << 30) {
  int count = 0;
  const float rowGap = gap * 0.8660254f;
  int row = 0;
  for (float y = y0 + kRadius; y <= y1 - kRadius + 1e-4f; y += rowGap, ++row) {
    for (float x = x0 + kRadius + (row % 2) * 0.5f * gap; x <= x1 - kRadius + 1e-4f && count < limit; x += gap) {
      water.Create({x, y}, {}, kRadius);
      ++count;
    }
  }
  return count;
}

template <typename Solver>
void Run(b2World& world, Solver& water, float seconds) {
  const int steps = static_cast<int>(seconds / kDt + 0.5f);
  for (int s = 0; s < steps; ++s) {
    world.Step(kDt, 8, 3);
    water.Step(kDt);
  }
}

// At each reference time also the water's energy: the kinetic energy it has against the potential energy
// it has given up since the gate lifted (per unit particle mass). Water that neither stores nor loses
// energy keeps the two equal; above 1, the water is giving back energy it held at rest.
struct DamRow { float T, reference, simulated, error, energyRatio; };
struct DamResult { std::vector<DamRow> rows; float maxError = 0, restHeight = 0; };

// A square column a wide and a high against the left wall, held by a gate that is taken away once the
// water rests. The front is the rightmost water on the floor.
template <typename Solver>
DamResult DamBreak(float a = 3.0f) {
  b2World world(b2Vec2(0, -kGravity));
  StaticBox(world, {3.0f * a, -0.5f}, {4.0f * a, 0.5f});   // floor, top at y = 0
  StaticBox(world, {-0.5f, a}, {0.5f, 2.0f * a});          // left wall, face at x = 0
  b2Body* gate = StaticBox(world, {a + 0.5f, a}, {0.5f, 2.0f * a});
  Solver water(&world);
  water.SetGravity({0, -kGravity});
  Tune(water);
  // The column holds a * a of water at the packed spacing, and rests until its first slosh has died down
  // (after one second it still moves at about half a unit per second and stands a little low).
  const int count = static_cast<int>(a * a / (0.8660254f * 4.0f * kRadius * kRadius) + 0.5f);
  FillBlock(water, 0.0f, a, 0.0f, 2.0f * a, 2.0f * kRadius, count);
  Run(world, water, 3.0f);
  // How high the column stands at rest against a: below 1 it holds its weight by being pressed.
  DamResult result;
  water.ForEachActive([&](int, Vec2 p) { result.restHeight = std::max(result.restHeight, (p.y + kRadius) / a); });
  // Still water: the gate lifts at once.
  water.ForEachActive([&](int id, Vec2) { water.SetVelocity(id, {0, 0}); });
  world.DestroyBody(gate);
  auto potential = [&]() {
    double pe = 0;
    water.ForEachActive([&](int, Vec2 p) { pe += kGravity * p.y; });
    return pe;
  };
  const double released = potential();
  const float toT = std::sqrt(2.0f * kGravity / a);
  std::vector<float> times{0.0f}, fronts{1.0f}, ratios{1.0f};
  float t = 0;
  const float end = 3.1f / toT;
  while (t < end) {
    Run(world, water, kDt);
    t += kDt;
    // The front: the furthest water with a neighbour, so a lone drop thrown ahead does not count.
    std::vector<Vec2> low;
    water.ForEachActive([&](int, Vec2 p) { if (p.y < 0.5f * a) low.push_back(p); });
    std::sort(low.begin(), low.end(), [](Vec2 l, Vec2 r) { return l.x > r.x; });
    float front = 0;
    for (size_t i = 0; i < low.size(); ++i) {
      bool neighbour = false;
      for (size_t j = 0; j < low.size() && !neighbour; ++j)
        neighbour = j != i && (low[j] - low[i]).LengthSquared() < 9.0f * kRadius * kRadius;
      if (neighbour) { front = low[i].x + kRadius; break; }
    }
    times.push_back(t * toT);
    fronts.push_back(front / a);
    double kinetic = 0;
    water.ForEachActive([&](int id, Vec2) { kinetic += 0.5 * water.Velocity(id).LengthSquared(); });
    const double given = released - potential();
    ratios.push_back(given > 0 ? static_cast<float>(kinetic / given) : 0.0f);
  }
  for (const DamPoint& ref : kMartinMoyce) {
    size_t i = 1;
    while (i + 1 < times.size() && times[i] < ref.T) ++i;
    const float f = std::clamp((ref.T - times[i - 1]) / (times[i] - times[i - 1]), 0.0f, 1.0f);
    const float z = fronts[i - 1] + (fronts[i] - fronts[i - 1]) * f;
    const float err = std::abs(z - ref.Z) / ref.Z;
    result.rows.push_back({ref.T, ref.Z, z, err, ratios[i - 1] + (ratios[i] - ratios[i - 1]) * f});
    result.maxError = std::max(result.maxError, err);
  }
  return result;
}

// Water depth per bin of the given width, from the particles over it at the packed spacing: how level
// the water is, whatever the jumble of its top layer.
template <typename Solver>
std::vector<float> SurfaceHeights(Solver& water, float x0, float x1, float bin) {
  const int bins = static_cast<int>((x1 - x0) / bin + 0.5f);
  std::vector<float> depth(static_cast<size_t>(bins), 0.0f);
  const float area = 0.8660254f * 4.0f * kRadius * kRadius;
  water.ForEachActive([&](int, Vec2 p) {
    const int b = static_cast<int>((p.x - x0) / bin);
    if (b >= 0 && b < bins) depth[static_cast<size_t>(b)] += area / bin;
  });
  return depth;
}

struct LevelResult { float spread = 0; int particles = 0; };

// Water poured in by the left wall of a basin 6 wide, three particles a step for 3 s: three seconds
// after the pour stops the water should be level to within a particle diameter (depths averaged over
// the next half second, so the last of the slosh counts for what it is).
template <typename Solver>
LevelResult PoolLevels(float seconds = 3.0f) {
  b2World world(b2Vec2(0, -kGravity));
  StaticBox(world, {3, -0.5f}, {4, 0.5f});
  StaticBox(world, {-0.5f, 5}, {0.5f, 6});
  StaticBox(world, {6.5f, 5}, {0.5f, 6});
  Solver water(&world);
  water.SetGravity({0, -kGravity});
  Tune(water);
  LevelResult result;
  for (int s = 0; s < 150; ++s) {
    for (int k = 0; k < 3; ++k) water.Create({0.2f + 0.19f * static_cast<float>(k), 3.0f}, {0.0f, -2.0f}, kRadius);
    Run(world, water, kDt);
  }
  result.particles = 450;
  Run(world, water, seconds);
  std::vector<float> top(6, 0.0f);
  for (int s = 0; s < 25; ++s) {
    Run(world, water, kDt);
    const std::vector<float> now = SurfaceHeights(water, 0.0f, 6.0f, 1.0f);
    for (size_t b = 0; b < top.size(); ++b) top[b] += now[b] / 25.0f;
  }
  const auto [lo, hi] = std::minmax_element(top.begin(), top.end());
  result.spread = *hi - *lo;
  return result;
}

// `bounce` is the rms of the whole pool's mean vertical velocity over the watched second: the pool rising
// and falling as one, its lowest mode, apart from the slosh and jitter in `rmsSpeed`.
struct DeepResult { float bottomSpacing = 0, topSpacing = 0, rmsSpeed = 0, maxSpeed = 0, height = 0, bounce = 0; int particles = 0; Vec2 fastest; };

// The hexagonal spacing that gives the number of particles found in a band across the basin.
template <typename Solver>
float BandSpacing(Solver& water, float x0, float x1, float y0, float y1) {
  int count = 0;
  water.ForEachActive([&](int, Vec2 p) { count += p.y >= y0 && p.y < y1 && p.x >= x0 && p.x < x1; });
  return count ? std::sqrt(2.0f * (x1 - x0) * (y1 - y0) / (1.7320508f * static_cast<float>(count))) : 0.0f;
}

// Water 10 units deep in a basin 3 wide, settled for `settle` seconds, then watched for one more.
template <typename Solver>
DeepResult DeepPool(float depth = 10.0f, float settle = 8.0f) {
  b2World world(b2Vec2(0, -kGravity));
  const float width = 3.0f;
  StaticBox(world, {width * 0.5f, -0.5f}, {width * 0.5f + 1, 0.5f});
  StaticBox(world, {-0.5f, depth}, {0.5f, depth + 2});
  StaticBox(world, {width + 0.5f, depth}, {0.5f, depth + 2});
  Solver water(&world);
  water.SetGravity({0, -kGravity});
  Tune(water);
  DeepResult result;
  result.particles = FillBlock(water, 0.0f, width, 0.0f, depth);
  Run(world, water, settle);
  double sum = 0, bounce = 0;
  int samples = 0;
  for (int s = 0; s < 50; ++s) {
    Run(world, water, kDt);
    double vy = 0;
    water.ForEachActive([&](int id, Vec2) {
      const Vec2 v = water.Velocity(id);
      sum += v.LengthSquared();
      vy += v.y;
      ++samples;
      if (v.Length() > result.maxSpeed) { result.maxSpeed = v.Length(); result.fastest = water.Position(id); }
    });
    vy /= std::max(1, result.particles);
    bounce += vy * vy / 50.0;
  }
  result.rmsSpeed = samples ? static_cast<float>(std::sqrt(sum / samples)) : 0.0f;
  result.bounce = static_cast<float>(std::sqrt(bounce));
  float top = 0;
  water.ForEachActive([&](int, Vec2 p) { top = std::max(top, p.y); });
  result.height = top;
  // Bands a unit high, clear of the walls, the floor and the surface.
  result.bottomSpacing = BandSpacing(water, 0.3f, width - 0.3f, 0.3f, 1.3f);
  result.topSpacing = BandSpacing(water, 0.3f, width - 0.3f, top - 1.6f, top - 0.6f);
  return result;
}

inline b2Body* KinematicCup(b2World& world, Vec2 at, float width, float height, float thickness) {
  b2BodyDef def;
  def.type = b2_kinematicBody;
  def.position.Set(at.x, at.y);
  b2Body* body = world.CreateBody(&def);
  b2PolygonShape box;
  box.SetAsBox(width * 0.5f + thickness, thickness * 0.5f, b2Vec2(0, -thickness * 0.5f), 0);
  body->CreateFixture(&box, 0);
  for (float side : {-1.0f, 1.0f}) {
    box.SetAsBox(thickness * 0.5f, height * 0.5f, b2Vec2(side * (width * 0.5f + thickness * 0.5f), height * 0.5f), 0);
    body->CreateFixture(&box, 0);
  }
  return body;
}

// A closed tank shaken side to side and up and down for `seconds`: how many particles end outside it.
template <typename Solver>
int ShakenTankEscapes(float seconds = 3.0f, int* count = nullptr) {
  b2World world(b2Vec2(0, -kGravity));
  const float w = 3.0f, hgt = 3.0f, t = 0.1f;
  b2Body* tank = KinematicCup(world, {0, 0}, w, hgt, t);
  b2PolygonShape lid;
  lid.SetAsBox(w * 0.5f + t, t * 0.5f, b2Vec2(0, hgt + t * 0.5f), 0);
  tank->CreateFixture(&lid, 0);
  Solver water(&world);
  water.SetGravity({0, -kGravity});
  Tune(water);
  const int n = FillBlock(water, -w * 0.5f, w * 0.5f, 0.0f, 1.4f);
  if (count) *count = n;
  float time = 0;
  const int steps = static_cast<int>(seconds / kDt + 0.5f);
  for (int s = 0; s < steps; ++s) {
    const float ox = 6.0f * std::cos(time * 9.0f), oy = 5.0f * std::cos(time * 13.0f);
    tank->SetLinearVelocity(b2Vec2(ox, oy));
    tank->SetAngularVelocity(0.8f * std::sin(time * 5.0f));
    world.Step(kDt, 8, 3);
    water.Step(kDt);
    time += kDt;
  }
  int outside = 0;
  water.ForEachActive([&](int, Vec2 p) {
    const b2Vec2 l = tank->GetLocalPoint(b2Vec2(p.x, p.y));
    outside += !(std::abs(l.x) < w * 0.5f && l.y > 0.0f && l.y < hgt);
  });
  return outside;
}

// A cup with a floor and walls 0.1 thick carrying water up at `speed`, and sideways at half that
// (turning every half second), so its floor and walls keep ramming the water: how many particles went
// through its floor or walls.
template <typename Solver>
int MovingFloorLeaks(float speed = 10.0f, float seconds = 1.5f, int* count = nullptr) {
  b2World world(b2Vec2(0, -kGravity));
  const float w = 3.0f, hgt = 4.0f, t = 0.1f;
  b2Body* cup = KinematicCup(world, {0, 0}, w, hgt, t);
  Solver water(&world);
  water.SetGravity({0, -kGravity});
  Tune(water);
  const int n = FillBlock(water, -w * 0.5f, w * 0.5f, 0.0f, 1.0f);
  if (count) *count = n;
  Run(world, water, 0.5f);
  float time = 0;
  int leaked = 0;
  const int steps = static_cast<int>(seconds / kDt + 0.5f);
  std::vector<char> gone(static_cast<size_t>(n + 16), 0);
  for (int s = 0; s < steps; ++s) {
    const float side = std::fmod(time, 1.0f) < 0.5f ? 1.0f : -1.0f;
    cup->SetLinearVelocity(b2Vec2(0.5f * speed * side, speed));
    world.Step(kDt, 8, 3);
    water.Step(kDt);
    time += kDt;
    water.ForEachActive([&](int id, Vec2 p) {
      const b2Vec2 l = cup->GetLocalPoint(b2Vec2(p.x, p.y));
      // Water that splashed over the rim is spilled, not leaked; below the floor's top or outside a wall
      // under the rim is through the cup.
      if (l.y > hgt - kRadius) gone[static_cast<size_t>(id)] = 2;
      if (!gone[static_cast<size_t>(id)] && (l.y < -0.5f * kRadius || std::abs(l.x) > w * 0.5f + 0.5f * kRadius)) {
        gone[static_cast<size_t>(id)] = 1;
        ++leaked;
      }
    });
  }
  return leaked;
}

}  // namespace water_scenes

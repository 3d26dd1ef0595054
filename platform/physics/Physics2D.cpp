/*
 * Answers ray, circle and point queries against the Box2D world, and passes gravity, ignored pairs
 * and layer changes on to the physics settings. A query gets the world from QueryWorld, which
 * first syncs moved transforms, and filters fixtures through Accept. Raycast lets Box2D walk the
 * ray; the others work in two passes, where FixtureQuery gathers candidates by bounding box and an
 * exact shape test then decides. The trigger switch is one setting shared by all queries.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>

#include <box2d/b2_distance.h>

#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsBackend.h"

namespace {

bool s_queriesHitTriggers = true;

// The world with the scene's latest transforms in it, or null.
b2World* QueryWorld() {
  PhysicsWorld* w = PhysicsWorld::Get();
  if (!w) return nullptr;
  w->SyncTransforms();
  return PhysicsBackend::World();
}

// The filter common to all queries. It gives null for a fixture with no collider or object, for a
// layer outside the mask, and for a sensor while triggers are switched off. A mask of 5 lets
// through layers 0 and 2.
Collider* Accept(b2Fixture* f, uint32_t mask) {
  Collider* c = PhysicsBackend::ColliderOf(f);
  if (!c || !c->Object() || !LayerMask::Contains(mask, c->Object()->Layer())) return nullptr;
  if (f->IsSensor() && !s_queriesHitTriggers) return nullptr;
  return c;
}

// The fraction is the share of the cast covered at the hit: 0.25 of a cast 20 long gives a
// distance of 5.
RaycastHit MakeHit(Collider* c, Vec2 point, Vec2 normal, float fraction, float length) {
  RaycastHit h;
  h.collider = c;
  h.object = c->Object();
  h.rigidbody = c->AttachedRigidbody();
  h.point = point;
  h.normal = normal;
  h.fraction = fraction;
  h.distance = fraction * length;
  return h;
}

class FixtureQuery : public b2QueryCallback {
 public:
  explicit FixtureQuery(uint32_t mask) : m_mask(mask) {}
  std::vector<std::pair<b2Fixture*, Collider*>> found;
  bool ReportFixture(b2Fixture* f) override {
    if (Collider* c = Accept(f, m_mask)) found.push_back({f, c});
    // True keeps the search going; false would end it at this fixture.
    return true;
  }

 private:
  uint32_t m_mask;
};

b2AABB Box(Vec2 lo, Vec2 hi) {
  b2AABB box;
  box.lowerBound = PhysicsBackend::ToB2(lo);
  box.upperBound = PhysicsBackend::ToB2(hi);
  return box;
}

}  // namespace

Vec2 Physics2D::Gravity() {
  PhysicsWorld* w = PhysicsWorld::Get();
  // Without a world this reports a default, and SetGravity stores nothing.
  return w ? w->Gravity() : Vec2{0, -9.81f};
}

void Physics2D::SetGravity(Vec2 g) {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->SetGravity(g);
}

bool Physics2D::QueriesHitTriggers() { return s_queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { s_queriesHitTriggers = hit; }

std::optional<RaycastHit> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  b2World* world = QueryWorld();
  Vec2 dir = direction.Normalized();
  if (!world || distance <= 0 || dir.LengthSquared() == 0) return std::nullopt;

  class Closest : public b2RayCastCallback {
   public:
    explicit Closest(uint32_t mask) : m_mask(mask) {}
    std::optional<RaycastHit> hit;
    float length = 0;
    // Box2D reports fixtures in no particular order, so the first need not be the nearest.
    // Returning the fraction clips the ray there: after a hit at 0.6, a fixture at 0.3 can still
    // be reported but one at 0.8 is not.
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      Collider* c = Accept(f, m_mask);
      if (!c) return -1;  // not this one; go on
      if (!hit || fraction < hit->fraction)
        hit = MakeHit(c, PhysicsBackend::FromB2(p), PhysicsBackend::FromB2(n), fraction, length);
      return fraction;  // only closer hits from here on
    }

   private:
    uint32_t m_mask;
  } cb(layerMask);
  // MakeHit must scale by the capped length, not the requested one: a ray asked to go 5000 runs
  // 1000, and a hit at fraction 0.5 is 500 away.
  cb.length = std::min(distance, kMaxQueryDistance);
  world->RayCast(&cb, PhysicsBackend::ToB2(origin), PhysicsBackend::ToB2(origin + dir * cb.length));
  return cb.hit;
}

std::optional<RaycastHit> Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                uint32_t layerMask) {
  b2World* world = QueryWorld();
  Vec2 dir = direction.Normalized();
  // Unlike in Raycast a distance of 0 is let through, as the overlap test at the start can still
  // find a hit.
  if (!world || radius <= 0 || distance < 0) return std::nullopt;
  float length = std::min(distance, kMaxQueryDistance);
  Vec2 end = origin + dir * length;
  Vec2 r{radius, radius};
  FixtureQuery query(layerMask);
  // The box spans the whole path of the circle: from (0,0) to (10,0) with radius 1 it runs from
  // (-1,-1) to (11,1).
  world->QueryAABB(&query, Box(Vec2{std::min(origin.x, end.x), std::min(origin.y, end.y)} - r,
                               Vec2{std::max(origin.x, end.x), std::max(origin.y, end.y)} + r));

  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform start;
  start.Set(PhysicsBackend::ToB2(origin), 0);
  std::optional<RaycastHit> best;
  for (auto& [f, c] : query.found) {
    for (int child = 0; child < f->GetShape()->GetChildCount(); child++) {
      // Box2D's shape cast skips shapes it starts inside; those are the nearest hit of all.
      if (b2TestOverlap(&circle, 0, f->GetShape(), child, start, f->GetBody()->GetTransform())) {
        // Fraction 0 replaces a hit further along, but not an earlier overlap, so among several
        // overlapping shapes the first one found stays.
        if (!best || best->fraction > 0) best = MakeHit(c, origin, -dir, 0, length);
        continue;
      }
      b2ShapeCastInput in;
      // The fixture's shape stands still as proxy A and the circle moves as proxy B, which makes
      // out.lambda the share of the path travelled at the touch.
      in.proxyA.Set(f->GetShape(), child);
      in.transformA = f->GetBody()->GetTransform();
      in.proxyB.Set(&circle, 0);
      in.transformB.Set(PhysicsBackend::ToB2(origin), 0);
      in.translationB = PhysicsBackend::ToB2(dir * length);
      b2ShapeCastOutput out;
      if (!b2ShapeCast(&out, &in)) continue;
      // On equal fractions the earlier find stays.
      if (best && out.lambda >= best->fraction) continue;
      best = MakeHit(c, PhysicsBackend::FromB2(out.point), PhysicsBackend::FromB2(out.normal), out.lambda, length);
    }
  }
  return best;
}

Collider* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  b2World* world = QueryWorld();
  if (!world) return nullptr;
  FixtureQuery query(layerMask);
  // The point is widened to a tiny box just to gather candidates; TestPoint then uses the point
  // itself. Edge and chain shapes contain no points in Box2D, so their colliders are not found
  // here.
  Vec2 e{1e-4f, 1e-4f};
  world->QueryAABB(&query, Box(point - e, point + e));
  for (auto& [f, c] : query.found)
    if (f->TestPoint(PhysicsBackend::ToB2(point))) return c;
  return nullptr;
}

std::vector<Collider*> Physics2D::OverlapCircle(Vec2 center, float radius, uint32_t layerMask) {
  std::vector<Collider*> out;
  b2World* world = QueryWorld();
  if (!world || radius <= 0) return out;
  FixtureQuery query(layerMask);
  Vec2 r{radius, radius};
  world->QueryAABB(&query, Box(center - r, center + r));
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  xf.Set(PhysicsBackend::ToB2(center), 0);
  for (auto& [f, c] : query.found) {
    // A collider may own several fixtures, such as the segments of an edge collider, and is listed
    // once however many of them touch.
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    for (int child = 0; child < f->GetShape()->GetChildCount(); child++)
      if (b2TestOverlap(&circle, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform())) {
        out.push_back(c);
        break;
      }
  }
  return out;
}

void Physics2D::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->IgnoreCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider* a, const Collider* b) {
  PhysicsWorld* w = PhysicsWorld::Get();
  return w && w->IsIgnored(a, b);
}

void Physics2D::SetLayerCollision(int a, int b, bool collide) {
  // An unchanged pair returns here, which spares the world a refilter.
  if (PhysicsLayers::Collide(a, b) == collide) return;
  PhysicsLayers::SetCollide(a, b, collide);
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->RefilterAll();
}

bool Physics2D::LayersCollide(int a, int b) { return PhysicsLayers::Collide(a, b); }

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Get()) w->SyncTransforms();
}

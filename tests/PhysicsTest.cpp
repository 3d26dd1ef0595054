/*
 * Checks the physics layer by letting balls drop onto boxes in a freshly installed world and
 * reading back callbacks, casts and rest heights. The fixture points Resources at the project's
 * data and installs the world for each test, and its helpers build the bodies and advance time.
 * Contacts reach a test through a logging component on either object, which counts the callbacks
 * and can run a hook from inside an enter. Contacts that come from outside the solver are imitated
 * by a scripted source registered with the world. Most expected numbers follow from one layout: a
 * floor whose top is at 0.5 and a ball of radius 0.25.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactSource.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "tests/EngineFixture.h"

namespace {

// Counts each kind of callback separately, so a test can tell a missing call from a doubled one.
// The hook runs last, after the count and the copy, so a hook that destroys its own object still
// leaves the enter recorded.
struct ContactLog : Component {
  int Enters = 0, Stays = 0, Exits = 0;
  int TriggerEnters = 0, TriggerStays = 0, TriggerExits = 0;
  Collision LastEnter;
  std::function<void(const Collision&)> OnEnter;
  void OnCollisionEnter(const Collision& c) override {
    Enters++;
    LastEnter = c;
    if (OnEnter) OnEnter(c);
  }
  void OnCollisionStay(const Collision&) override { Stays++; }
  void OnCollisionExit(const Collision&) override { Exits++; }
  void OnTriggerEnter(Collider*) override { TriggerEnters++; }
  void OnTriggerStay(Collider*) override { TriggerStays++; }
  void OnTriggerExit(Collider*) override { TriggerExits++; }
};

// Stands for a particle: a collider the world gives no body, touched only through reported contacts.
struct PointCollider : Collider {
  // With no fixtures the solver cannot produce contacts for it, so whatever a log on this object
  // counts came through ReportContact.
  bool HasFixtures() const override { return false; }
};

// Repeats the same contact after every world step while Touching is set and says nothing
// otherwise. It never announces a beginning or an end: the world has to work out enter, stay and
// exit from the reports that come and those that stop.
struct ScriptedSource : ContactSource {
  Collider* A = nullptr;
  Collider* B = nullptr;
  bool Touching = false;
  void AfterWorldStep(float) override {
    if (Touching) PhysicsWorld::Get()->ReportContact(A, B, {0, 0}, {0, 1});
  }
};

class Physics : public EngineFixture {
 protected:
  // The resource root is switched before Install, so the project's data is already in place when
  // the world comes up. The old root is kept because it is global and must be put back for later
  // tests.
  void SetUp() override {
    EngineFixture::SetUp();
    m_oldRoot = Resources::Root();
    Resources::SetRoot(std::string(DOUSE_SOURCE_DIR) + "/Resources");
    PhysicsWorld::Install();
  }
  void TearDown() override {
    PhysicsWorld::Uninstall();
    Resources::SetRoot(m_oldRoot);
    EngineFixture::TearDown();
  }
  // Runs frames until n more physics steps have gone by (a 1/60 s frame holds at most one).
  static void Steps(int n) {
    // Counts steps rather than frames, since a frame may hold no step at all. As a frame holds at
    // most one, the loop cannot run past the target.
    int target = PhysicsWorld::Get()->StepCount() + n;
    while (PhysicsWorld::Get()->StepCount() < target) Frames(1);
  }
  // Gets no Rigidbody2D, so it stays where it is put. The position is the centre: size {10, 1} at
  // {0, 0} has its top at y = 0.5.
  static SceneObject* Box(const std::string& name, Vec2 pos, Vec2 size, int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(Vec3(pos));
    o->SetLayer(layer);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  // Falls under gravity from where it is put. On a floor with its top at 0.5 the centre comes to
  // rest at 0.5 + 0.25 = 0.75, the height the tests look for.
  static SceneObject* Ball(const std::string& name, Vec2 pos, int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->SetPosition(Vec3(pos));
    o->SetLayer(layer);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    return o;
  }
  static float Y(SceneObject* o) { return o->Position().y; }

 private:
  std::string m_oldRoot;
};

}  // namespace

TEST_F(Physics, CollisionEnterStayExitOnBothSides) {
  SceneObject* floor = Box("floor", {0, 0}, {10, 1});
  SceneObject* ball = Ball("ball", {0, 2});
  auto* floorLog = floor->AddComponent<ContactLog>();
  auto* ballLog = ball->AddComponent<ContactLog>();
  int enterStep = -1;
  // StepCount must already include the step being dispatched. An enter in step k then leaves
  // exactly StepCount - k later steps, one stay for each.
  ballLog->OnEnter = [&](const Collision&) { enterStep = PhysicsWorld::Get()->StepCount(); };

  Seconds(1.5f);
  EXPECT_NEAR(Y(ball), 0.75f, 0.02f);  // resting on the floor's top at 0.5
  EXPECT_EQ(ballLog->Enters, 1);
  EXPECT_EQ(floorLog->Enters, 1);
  EXPECT_EQ(ballLog->Exits, 0);
  // One stay on every step after the enter.
  EXPECT_EQ(ballLog->Stays, PhysicsWorld::Get()->StepCount() - enterStep);
  EXPECT_EQ(floorLog->Stays, ballLog->Stays);

  // Each side gets the contact from its own point of view: collider, object and rigidbody belong
  // to the other party, otherCollider to the receiver. The floor has no body, hence the null
  // rigidbody.
  const Collision& seen = ballLog->LastEnter;
  EXPECT_EQ(seen.collider, floor->GetComponent<Collider>());
  EXPECT_EQ(seen.otherCollider, ball->GetComponent<Collider>());
  EXPECT_EQ(seen.object, floor);
  EXPECT_EQ(seen.rigidbody, nullptr);
  EXPECT_GT(seen.normal.y, 0.99f);           // the floor's normal, toward the ball
  // The velocity is the other side's minus the receiver's, so a ball coming down at 5.4 against a
  // still floor sees 0 - (-5.4) = +5.4.
  EXPECT_GT(seen.relativeVelocity.y, 3.0f);  // the ball came down at about 5.4 units/s
  EXPECT_EQ(floorLog->LastEnter.rigidbody, ball->GetComponent<Rigidbody2D>());
  EXPECT_LT(floorLog->LastEnter.normal.y, -0.99f);

  auto* rb = ball->GetComponent<Rigidbody2D>();
  // Without gravity or speed the ball hangs at y = 5, so no second landing can blur the counts
  // below.
  rb->SetGravityScale(0);
  rb->SetVelocity({0, 0});
  rb->SetPosition({0, 5});
  // Taken after the move but before any step. The step that finds the pair apart must give an exit
  // and no further stay.
  int stays = ballLog->Stays;
  Steps(3);
  EXPECT_EQ(ballLog->Exits, 1);
  EXPECT_EQ(floorLog->Exits, 1);
  EXPECT_EQ(ballLog->Stays, stays);
  EXPECT_EQ(ballLog->Enters, 1);
}

TEST_F(Physics, TriggerEnterStayExitWhilePassingThrough) {
  SceneObject* zone = Box("zone", {0, 0}, {4, 1});
  zone->GetComponent<Collider>()->SetTrigger(true);
  SceneObject* ball = Ball("ball", {0, 2});
  auto* zoneLog = zone->AddComponent<ContactLog>();
  auto* ballLog = ball->AddComponent<ContactLog>();
  Seconds(1.5f);
  EXPECT_LT(Y(ball), -2.0f);
  for (ContactLog* log : {zoneLog, ballLog}) {
    EXPECT_EQ(log->TriggerEnters, 1);
    EXPECT_GT(log->TriggerStays, 0);
    EXPECT_EQ(log->TriggerExits, 1);
    // A trigger pair must raise trigger callbacks alone; the sum is zero only if no collision
    // callback of any kind slipped in.
    EXPECT_EQ(log->Enters + log->Stays + log->Exits, 0);
  }
}

TEST_F(Physics, IgnoredPairPassesThroughAndSurvivesDeactivation) {
  SceneObject* floor = Box("floor", {0, 0}, {10, 1});
  SceneObject* ball = Ball("ball", {0, 2});
  SceneObject* other = Ball("other", {2, 2});
  Collider* ballCol = ball->GetComponent<Collider>();
  Collider* floorCol = floor->GetComponent<Collider>();
  Physics2D::IgnoreCollision(ballCol, floorCol);
  // Switching the ball off and on takes its collider out of the world and back, and the ignore
  // rule must outlast that. The second ball, which has no such rule, shows that the floor is still
  // solid.
  ball->SetActive(false);
  ball->SetActive(true);
  auto* log = ball->AddComponent<ContactLog>();
  Seconds(1.5f);
  // Asked with the arguments swapped, because an ignored pair has no order.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(floorCol, ballCol));
  EXPECT_LT(Y(ball), -2.0f);
  EXPECT_EQ(log->Enters, 0);
  EXPECT_NEAR(Y(other), 0.75f, 0.02f);
}

TEST_F(Physics, LayerMatrixFromProjectData) {
  // Water (4) passes through houses whose fire is out (16) and rests on everything else.
  EXPECT_FALSE(Physics2D::LayersCollide(4, 16));
  EXPECT_TRUE(Physics2D::LayersCollide(4, 0));
  EXPECT_TRUE(Physics2D::LayersCollide(16, 0));

  struct Case {
    int floorLayer;
    bool rests;
  };
  for (Case c : {Case{0, true}, Case{16, false}}) {
    SCOPED_TRACE(c.floorLayer);
    // Starts each case from an empty scene, so the floor of the case before cannot hold up the new
    // ball.
    Engine::Get().Reset();
    Box("floor", {0, 0}, {10, 1}, c.floorLayer);
    SceneObject* ball = Ball("ball", {0, 2}, 4);
    Seconds(1.5f);
    // 0.7 lies just under the resting height of 0.75, so only a ball held by the floor is above
    // it; one that passes through is far below by now.
    EXPECT_EQ(Y(ball) > 0.7f, c.rests) << Y(ball);
  }
}

TEST_F(Physics, LayerChangesTakeEffectOnTouchingPairs) {
  SceneObject* floor = Box("floor", {0, 0}, {10, 1});
  SceneObject* ball = Ball("ball", {0, 2}, 4);
  auto* log = ball->AddComponent<ContactLog>();
  Seconds(1.5f);
  ASSERT_NEAR(Y(ball), 0.75f, 0.02f);

  floor->SetLayer(16);  // its fire went out
  Seconds(1);
  EXPECT_EQ(log->Exits, 1);
  EXPECT_LT(Y(ball), -1.0f);

  // A matrix change applies to live pairs too.
  SceneObject* ball2 = Ball("ball2", {3, 2}, 5);
  // Layer 5 still collides with 16 at this point, so this ball rests on the very floor the first
  // one fell through.
  Seconds(1.5f);
  ASSERT_NEAR(Y(ball2), 0.75f, 0.02f);
  Physics2D::SetLayerCollision(5, 16, false);
  Seconds(1);
  EXPECT_LT(Y(ball2), -1.0f);
}

TEST_F(Physics, CastsReturnFirstHitOnMaskedLayers) {
  SceneObject* near = Box("near", {2, 0}, {1, 1}, 3);
  SceneObject* far = Box("far", {5, 0}, {1, 1}, 0);
  struct Case {
    const char* name;
    float radius;  // 0: a ray
    uint32_t mask;
    SceneObject* expected;
    float distance;
  };
  // The near box spans x = 1.5 to 2.5 and the far one 4.5 to 5.5. A ray travels to the face; a
  // circle's distance is that of its centre, so it stops a radius earlier: 1.5 - 0.25 = 1.25.
  const Case cases[] = {
      {"ray, all layers", 0, LayerMask::All, near, 1.5f},
      {"ray, default only", 0, LayerMask::Of(0), far, 4.5f},
      {"ray, no layer there", 0, LayerMask::Of(7), nullptr, 0},
      {"circle, all layers", 0.25f, LayerMask::All, near, 1.25f},
      {"circle, default only", 0.25f, LayerMask::Of(0), far, 4.25f},
      {"circle, no layer there", 0.25f, LayerMask::Of(7), nullptr, 0},
  };
  // Starts at x = 1.6, already inside the near box. That must count as a hit at distance 0, not be
  // skipped in favour of the far box.
  auto inside = Physics2D::CircleCast({1.6f, 0}, 0.25f, {1, 0}, 10);
  ASSERT_TRUE(inside.has_value());
  EXPECT_EQ(inside->object, near);
  EXPECT_EQ(inside->distance, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = c.radius > 0 ? Physics2D::CircleCast({0, 0}, c.radius, {1, 0}, 10, c.mask)
                            : Physics2D::Raycast({0, 0}, {1, 0}, 10, c.mask);
    ASSERT_EQ(hit.has_value(), c.expected != nullptr);
    // Also keeps the lines below from following the null expected object of the cases that should
    // miss.
    if (!hit) continue;
    EXPECT_EQ(hit->object, c.expected);
    EXPECT_EQ(hit->collider, c.expected->GetComponent<Collider>());
    EXPECT_NEAR(hit->distance, c.distance, 0.02f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-3f);
    EXPECT_NEAR(hit->point.x, c.expected->Position().x - 0.5f, 0.02f);
  }
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f).has_value());  // too short to reach
  EXPECT_EQ(Physics2D::OverlapPoint({5.2f, 0.1f}), far->GetComponent<Collider>());
  // The circle reaches from x = 2.4 to 4.6, just over the near box's right face at 2.5 and the far
  // box's left face at 4.5.
  EXPECT_EQ(Physics2D::OverlapCircle({3.5f, 0}, 1.1f).size(), 2u);
}

TEST_F(Physics, CollidersFollowTransformAndScale) {
  SceneObject* box = Box("box", {3, 0}, {1, 1});
  // A miss gives -1, which no expected distance comes near. No frame runs between the changes
  // below, so a query has to see a new transform without waiting for a step.
  auto distance = [] {
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 20);
    return hit ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 2.5f, 1e-3f);
  // Doubling the scale makes the half width 1, which moves the left face from 2.5 to 3 - 1 = 2.
  box->SetLocalScale({2, 2, 1});
  EXPECT_NEAR(distance(), 2.0f, 1e-3f);
  box->SetPosition({6, 0, 0});
  EXPECT_NEAR(distance(), 5.0f, 1e-3f);

  // A child's collider rides on the nearest body above it.
  SceneObject* crate = SceneObject::Create("crate");
  crate->SetPosition({-3, 3, 0});
  auto* rb = crate->AddComponent<Rigidbody2D>();
  SceneObject* part = SceneObject::Create("part", crate);
  // The part hangs 1 below the crate, so when its centre rests at 1.0 the crate, which has the
  // body but no collider of its own, is held at 2.0.
  part->SetLocalPosition({0, -1, 0});
  part->AddComponent<BoxCollider2D>();
  Box("floor", {-3, 0}, {4, 1});
  EXPECT_EQ(part->GetComponent<Collider>()->AttachedRigidbody(), rb);
  Seconds(2);
  EXPECT_NEAR(Y(part), 1.0f, 0.03f);  // the part's bottom on the floor's top
  EXPECT_NEAR(Y(crate), 2.0f, 0.03f);
}

TEST_F(Physics, ConcavePolygonKeepsItsNotch) {
  SceneObject* cup = SceneObject::Create("cup");
  auto* poly = cup->AddComponent<PolygonCollider2D>();
  // A U: the notch between x = -1 and 1 goes down to y = 1. Clockwise, to check either winding works.
  poly->SetPoints({{-2, 2}, {-1, 2}, {-1, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 0}, {-2, 0}});
  EXPECT_GE(poly->PieceCount(), 2);
  struct Case {
    float x;
    float groundY;
  };
  // A hull drawn around the U would give 2 at x = 0 as well; only an outline cut into convex
  // pieces lets the ray down to the notch floor at 1.
  for (Case c : {Case{0, 1}, Case{1.5f, 2}, Case{-1.5f, 2}}) {
    auto hit = Physics2D::Raycast({c.x, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit.has_value()) << c.x;
    EXPECT_NEAR(hit->point.y, c.groundY, 1e-3f) << c.x;
  }
  // A round outline with more vertices than Box2D allows in one piece.
  std::vector<Vec2> round;
  for (int i = 0; i < 20; i++) round.push_back({std::cos(i * kPi / 10), std::sin(i * kPi / 10)});
  poly->SetPoints(round);
  // Box2D takes at most 8 vertices in a polygon by default. Twenty vertices make 18 triangles and
  // an eight-sided piece covers 6 of them, so at least 18 / 6 = 3 pieces are needed.
  EXPECT_GE(poly->PieceCount(), 3);
  auto hit = Physics2D::Raycast({0, 5}, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 1.0f, 0.02f);
}

TEST_F(Physics, DeactivationRemovesColliderAtOnce) {
  SceneObject* floor = Box("floor", {0, 0}, {10, 1});
  SceneObject* ball = Ball("ball", {0, 2});
  auto* ballLog = ball->AddComponent<ContactLog>();
  Seconds(1.5f);
  ASSERT_TRUE(Physics2D::Raycast({3, -5}, {0, 1}, 10).has_value());

  // No frame runs from here to the end: the ray and the ball's exit must both reflect the change
  // within the SetActive call itself.
  floor->SetActive(false);
  EXPECT_FALSE(Physics2D::Raycast({3, -5}, {0, 1}, 10).has_value());
  EXPECT_EQ(ballLog->Exits, 1);  // the partner learns at once
  floor->SetActive(true);
  EXPECT_TRUE(Physics2D::Raycast({3, -5}, {0, 1}, 10).has_value());
}

TEST_F(Physics, CallbacksMayTearDownTheirOwnCollider) {
  enum class Action { DestroyCollider, DestroyObject, DeactivateObject };
  for (Action action : {Action::DestroyCollider, Action::DestroyObject, Action::DeactivateObject}) {
    SCOPED_TRACE(int(action));
    Engine::Get().Reset();
    SceneObject* floor = Box("floor", {0, 0}, {10, 1});
    SceneObject* ball = Ball("ball", {0, 2});
    auto* floorLog = floor->AddComponent<ContactLog>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    // Tears the ball down in the middle of contact dispatch, by three routes. From the ball's side
    // otherCollider is its own collider, so the first route leaves the object alive without a
    // shape.
    ballLog->OnEnter = [&](const Collision& c) {
      switch (action) {
        case Action::DestroyCollider: Component::Destroy(c.otherCollider); break;
        case Action::DestroyObject: SceneObject::Destroy(ball); break;
        case Action::DeactivateObject: ball->SetActive(false); break;
      }
    };
    Seconds(1.5f);
    // The floor must still get a matched enter and exit, and no pair may be left pointing at a
    // collider that is gone.
    EXPECT_EQ(floorLog->Enters, 1);
    EXPECT_EQ(floorLog->Exits, 1);
    EXPECT_EQ(PhysicsWorld::Get()->PairCount(), 0);
  }
}

TEST_F(Physics, ReportedContactsFollowTheSameRules) {
  SceneObject* floor = Box("floor", {0, 0}, {10, 1});
  SceneObject* drop = SceneObject::Create("drop");
  auto* particle = drop->AddComponent<PointCollider>();
  auto* floorLog = floor->AddComponent<ContactLog>();
  auto* dropLog = drop->AddComponent<ContactLog>();
  ScriptedSource source;
  source.A = particle;
  source.B = floor->GetComponent<Collider>();
  // The world is handed the address of a local, so it has to be unregistered before the test body
  // ends; TearDown comes too late for that.
  PhysicsWorld::Get()->AddContactSource(&source);

  source.Touching = true;
  // Three reported steps make one enter and two stays. Of the two silent steps after them, the
  // first gives the exit and the second nothing.
  Steps(3);
  source.Touching = false;
  Steps(2);
  for (ContactLog* log : {floorLog, dropLog}) {
    EXPECT_EQ(log->Enters, 1);
    EXPECT_EQ(log->Stays, 2);
    EXPECT_EQ(log->Exits, 1);
  }
  EXPECT_LT(dropLog->LastEnter.normal.y, -0.99f);  // reported as the drop's normal toward the floor
  EXPECT_GT(floorLog->LastEnter.normal.y, 0.99f);

  // A particle that goes away mid-contact ends its pair at once.
  source.Touching = true;
  Steps(2);
  drop->SetActive(false);
  // Checked before another step runs, so the exit has to come from the deactivation and not from a
  // report that failed to arrive.
  EXPECT_EQ(floorLog->Exits, 2);
  Steps(2);  // still reported, but it is out of the simulation
  EXPECT_EQ(floorLog->Enters, 2);
  PhysicsWorld::Get()->RemoveContactSource(&source);
}

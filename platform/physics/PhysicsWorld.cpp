/*
 * Keeps one Box2D world matched to the scene and turns its contacts into component callbacks.
 * Bodies and colliders register in index-tracked lists; a step pushes moved objects in, turns move
 * targets into velocities, steps Box2D, lets the contact sources run and writes poses back. Box2D
 * contacts and reported ones then meet in one pair table, where a stamp tells pairs touching now
 * from those that have parted. DispatchContacts turns the table into a list of events before it
 * calls out, since callbacks may change the table while events are being sent.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactSource.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/internal/PhysicsBackend.h"

namespace {

// A plain pointer, not a static object: colliders of templates are destroyed at exit in no set order
// and must still find "no world" then.
PhysicsWorld* s_physicsWorld = nullptr;

// Identifies an unordered pair: KeyOf puts the lower address in a, so asking for (x, y) or (y, x)
// finds the same entry.
struct PairKey {
  Collider* a;
  Collider* b;
  bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const {
    // Multiplication binds tighter than ^, so this is (hash(a) * 31) ^ hash(b).
    return std::hash<const void*>()(k.a) * 31 ^ std::hash<const void*>()(k.b);
  }
};
// std::less gives a total order even for pointers to unrelated objects, which a plain < does not
// promise.
PairKey KeyOf(Collider* x, Collider* y) { return std::less<Collider*>()(x, y) ? PairKey{x, y} : PairKey{y, x}; }
// The cast only builds a key for lookup; nothing is changed through it.
PairKey KeyOf(const Collider* x, const Collider* y) { return KeyOf(const_cast<Collider*>(x), const_cast<Collider*>(y)); }

// Stored in key order, whichever way round the contact was reported; Upsert flips the two
// directions when needed.
struct PairInfo {
  Vec2 point;
  Vec2 normal;       // a's surface normal, toward b
  Vec2 relVelocity;  // b's velocity minus a's
};

// Lives from the first touch until a dispatch finds the pair unmarked or one of its colliders
// leaves. Keeping the current kind beside the sent one lets a switch between trigger and collision
// be noticed.
struct PairState {
  bool trigger = false;
  bool sentTrigger = false;  // the kind its enter went out as
  bool isNew = true;         // no enter sent yet
  // The stamp of the last touch. Real stamps start at 1, so 0 never equals one.
  uint64_t seen = 0;
  uint64_t order = 0;  // when the pair began, so callbacks go out in the same order every run
  PairInfo info;
};

enum class EventKind { Enter, Stay, Exit };
// A copy of the pair's data, so it outlives the table entry; the Refs show when a callback has
// destroyed either collider before its turn.
struct ContactEvent {
  EventKind kind;
  bool trigger;
  Ref<Collider> a, b;
  PairInfo info;
  uint64_t order = 0;
};

// Counterclockwise for positive angles: {1, 0} turned by 90 degrees becomes {0, 1}.
Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Maps the collider object's local space into the frame of the body placed at bodyObject's pose.
ShapeTransform RelativeTransform(const SceneObject* bodyObject, const SceneObject* colliderObject) {
  // Mapping the origin and both unit axes picks up the scale and rotation of the whole parent
  // chain. For a collider object at (3, 0) with scale 2 under an unrotated body at (1, 0), the
  // axes are (2, 0) and (0, 2) and the offset is (2, 0).
  Vec2 o = colliderObject->TransformPoint({0, 0});
  Vec2 ex = colliderObject->TransformPoint({1, 0}) - o;
  Vec2 ey = colliderObject->TransformPoint({0, 1}) - o;
  // With one object in both roles the offset comes out as exactly zero.
  Vec2 p = bodyObject == colliderObject ? o : bodyObject->Position().XY();
  // Box2D applies the body's angle to its fixtures itself, so it is taken out here.
  float inv = -bodyObject->Rotation() * kDeg2Rad;
  return {Rotate(ex, inv), Rotate(ey, inv), Rotate(o - p, inv)};
}

// The nearest body up the parent chain wins. A Rigidbody2D without a Box2D body is passed over, so
// its colliders fall through to an outer one, or to null for a static body of their own.
Rigidbody2D* BodyFor(const Collider* c) {
  for (SceneObject* o = c->Object(); o; o = o->Parent())
    for (Rigidbody2D* rb : o->GetComponents<Rigidbody2D>())
      if (PhysicsBackend::BodyOf(rb)) return rb;
  return nullptr;
}

// Logs a std::exception instead of letting it out, so one failing callback does not keep the
// remaining components from getting theirs.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed on " + (c->Object() ? c->Object()->Path() : "?") + ": " + e.what());
  }
}

// Puts the layer matrix and the ignored pairs in front of Box2D's own filter. Fixtures that map to
// no collider are judged by Box2D's rules alone.
class ContactFilter : public b2ContactFilter {
 public:
  explicit ContactFilter(PhysicsWorld* w) : m_world(w) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider* a = PhysicsBackend::ColliderOf(fa);
    Collider* b = PhysicsBackend::ColliderOf(fb);
    if (a && b && !m_world->ShouldCollide(a, b)) return false;
    return b2ContactFilter::ShouldCollide(fa, fb);
  }

 private:
  PhysicsWorld* m_world;
};

// Enter callbacks want the velocities of the hit, not the ones after the solver stopped it.
class ContactListener : public b2ContactListener {
 public:
  std::unordered_map<b2Contact*, Vec2> approach;  // B's velocity minus A's, in fixture order
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override {
    // Only a contact that had no points before is a new hit. Continuing contacts record nothing,
    // and CollectBox2DContacts reads their velocities after the step instead.
    if (oldManifold->pointCount != 0) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Vec2 p = wm.points[0];
    // Velocity at the contact point, so the body's spin counts as well as its travel.
    b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    approach[contact] = PhysicsBackend::FromB2(vb - va);
  }
};

}  // namespace

struct PhysicsWorldState {
  explicit PhysicsWorldState(PhysicsWorld* w) : filter(w), world(b2Vec2(0, -9.81f)) {
    world.SetContactFilter(&filter);
    world.SetContactListener(&listener);
  }
  // The callbacks outlive the world.
  ContactFilter filter;
  ContactListener listener;
  b2World world;
  // Each entry's position is kept in its m_worldIndex, which lets Unregister remove it without a
  // search.
  std::vector<Collider*> colliders;  // with fixtures, in the simulation
  std::vector<Rigidbody2D*> bodies;
  std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
  // Kept apart from the pairs, so an ignore survives disabling and enabling a collider;
  // ForgetCollider drops it.
  std::unordered_set<PairKey, PairKeyHash> ignored;
  std::vector<ContactSource*> sources;
  bool dispatching = false;
  // Exits held back during a dispatch, each with the partner that is to hear of it.
  std::vector<std::pair<ContactEvent, Ref<Collider>>> deferredExits;
  uint64_t stamp = 1;  // what pairs touching now are marked with, until the next dispatch
  uint64_t nextPairOrder = 0;
  int stepCount = 0;

  // Marks x and y touching now; info is seen from x (normal x toward y, velocity y minus x).
  void Upsert(Collider* x, Collider* y, PairInfo info, bool trigger);
};

// --- lifetime ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : m_state(std::make_unique<PhysicsWorldState>(this)) {}
// Defined here because the unique_ptr needs the complete PhysicsWorldState to delete it, and the
// header only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Get() { return s_physicsWorld; }
b2World* PhysicsBackend::World() { return s_physicsWorld ? &s_physicsWorld->m_state->world : nullptr; }

// A second call returns the existing world. The layer matrix is loaded before any fixture exists
// to be filtered, and the global is set before TakeInScene so that PhysicsBackend::World() already
// answers while fixtures are made.
PhysicsWorld* PhysicsWorld::Install() {
  if (s_physicsWorld) return s_physicsWorld;
  PhysicsLayers::LoadFromResources();
  s_physicsWorld = new PhysicsWorld();
  Engine::Get().AddModule(s_physicsWorld, kModuleOrder);
  s_physicsWorld->TakeInScene();
  return s_physicsWorld;
}

// Leaves the engine first, then cuts every link from colliders and bodies into the world before
// deleting it. No exit callbacks are sent.
void PhysicsWorld::Uninstall() {
  if (!s_physicsWorld) return;
  Engine::Get().RemoveModule(s_physicsWorld);
  PhysicsWorldState& s = *s_physicsWorld->m_state;
  // Through DestroyFixtures, so colliders that keep fixture pointers of their own let go of them too.
  for (Collider* c : s.colliders) {
    s_physicsWorld->DetachCollider(c);
    // Set directly, since Unregister would reorder the list this loop walks.
    c->m_worldIndex = -1;
  }
  // Partner lists mirror the pair table, so they have to empty with it; otherwise a later world
  // would start with partners it has no pairs for.
  for (auto& [key, pair] : s.pairs) {
    key.a->m_partners.clear();
    key.b->m_partners.clear();
  }
  for (Rigidbody2D* rb : s.bodies) {
    // Saved while the Box2D body still exists, so a later AddBody can start from the same motion.
    rb->m_velocity = PhysicsBackend::FromB2(rb->m_body->GetLinearVelocity());
    rb->m_angularVelocity = rb->m_body->GetAngularVelocity() * kRad2Deg;
    rb->m_body = nullptr;
    rb->m_worldIndex = -1;
  }
  delete s_physicsWorld;
  s_physicsWorld = nullptr;
}

// Bodies go in before colliders, so a collider finds its body at once instead of getting a static
// one and being rebuilt.
void PhysicsWorld::TakeInScene() {
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider*> colliders;
  for (SceneObject* root : Scene::Current().Roots()) {
    for (Rigidbody2D* rb : root->GetComponentsInChildren<Rigidbody2D>())
      if (rb->IsActiveAndEnabled()) bodies.push_back(rb);
    for (Collider* c : root->GetComponentsInChildren<Collider>())
      if (c->IsActiveAndEnabled()) colliders.push_back(c);
  }
  for (Rigidbody2D* rb : bodies) AddBody(rb);
  for (Collider* c : colliders) AddCollider(c);
}

// --- settings ---------------------------------------------------------------------

Vec2 PhysicsWorld::Gravity() const { return PhysicsBackend::FromB2(m_state->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 g) { m_state->world.SetGravity(PhysicsBackend::ToB2(g)); }
int PhysicsWorld::PairCount() const { return int(m_state->pairs.size()); }
int PhysicsWorld::StepCount() const { return m_state->stepCount; }

void PhysicsWorld::AddContactSource(ContactSource* source) {
  // Removing first keeps a source in the list once however often it is added; adding it again
  // moves it to the end.
  RemoveContactSource(source);
  m_state->sources.push_back(source);
}

void PhysicsWorld::RemoveContactSource(ContactSource* source) {
  auto& v = m_state->sources;
  v.erase(std::remove(v.begin(), v.end(), source), v.end());
}

bool PhysicsWorld::ShouldCollide(const Collider* a, const Collider* b) const {
  // Without an object there is no layer to test, so the answer is no.
  if (!a->Object() || !b->Object()) return false;
  return PhysicsLayers::Collide(a->Object()->Layer(), b->Object()->Layer()) && !IsIgnored(a, b);
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
  // The empty test spares the hashing when no pair is ignored.
  return !m_state->ignored.empty() && m_state->ignored.count(KeyOf(a, b)) > 0;
}

namespace {
// The body may also carry other colliders' fixtures, so only those that map to c are refiltered.
void RefilterFixturesOf(Collider* c) {
  if (b2Body* body = PhysicsBackend::BodyOf(c))
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      if (PhysicsBackend::ColliderOf(f) == c) f->Refilter();
}
}  // namespace

// Order of a and b does not matter. A pair already touching is not ended here: refiltering makes
// Box2D drop the contact during its next step, and the dispatch after that sends the exit.
void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  if (ignore) m_state->ignored.insert(KeyOf(a, b));
  else m_state->ignored.erase(KeyOf(a, b));
  RefilterFixturesOf(a);
  RefilterFixturesOf(b);
}

void PhysicsWorld::RefilterAll() {
  for (b2Body* b = m_state->world.GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

// --- colliders and bodies -----------------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
  // An index of 0 or more means the collider is already registered; -1 means it is not.
  if (!c->HasFixtures() || c->m_worldIndex >= 0) return;
  c->m_worldIndex = int(m_state->colliders.size());
  m_state->colliders.push_back(c);
  AttachCollider(c);
}

// Pairs end last because that may run callbacks at once; by then the collider is out of both Box2D
// and the list.
void PhysicsWorld::RemoveCollider(Collider* c) {
  DetachCollider(c);
  Unregister(c);
  EndPairsOf(c, true);
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->m_worldIndex < 0) return;
  auto& v = m_state->colliders;
  size_t i = size_t(c->m_worldIndex);
  // The last entry fills the gap: removing A from [A, B, C] gives [C, B] with C's index now 0. If
  // c is itself the last one, it is given its own index again here, so the -1 has to be set at the
  // end.
  v[i] = v.back();
  v[i]->m_worldIndex = int(i);
  v.pop_back();
  c->m_worldIndex = -1;
}

void PhysicsWorld::ForgetCollider(Collider* c) {
  // Normally OnDisable took it out already; a collider half torn down sends no callbacks.
  if (c->m_worldIndex >= 0 || c->m_body || !c->m_partners.empty()) {
    DetachCollider(c);
    Unregister(c);
    EndPairsOf(c, false);
  }
  // The ignored set is keyed by address, so an entry left behind could apply to a later collider
  // allocated at the same place.
  auto& ignored = m_state->ignored;
  for (auto it = ignored.begin(); it != ignored.end();)
    it = (it->a == c || it->b == c) ? ignored.erase(it) : std::next(it);
}

// Leaves the list position and the pairs alone, so a pair still touching at the next collection
// goes on with stay rather than an exit and a new enter.
void PhysicsWorld::RebuildCollider(Collider* c) {
  if (c->m_worldIndex < 0) return;
  DetachCollider(c);
  AttachCollider(c);
}

// Puts the fixtures on the nearest rigid body, or on a static body made for this collider alone,
// and records what they were built from so SyncCollider can tell when that is out of date.
void PhysicsWorld::AttachCollider(Collider* c) {
  SceneObject* o = c->Object();
  Rigidbody2D* rb = BodyFor(c);
  b2Body* body;
  if (rb) {
    body = rb->m_body;
    c->m_builtTransform = RelativeTransform(rb->Object(), o);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = PhysicsBackend::ToB2(o->Position().XY());
    def.angle = o->Rotation() * kDeg2Rad;
    body = m_state->world.CreateBody(&def);
    // The static body carries position and angle itself, so the transform is left with the
    // object's axes and a zero offset.
    c->m_builtTransform = RelativeTransform(o, o);
  }
  c->m_body = body;
  // Decides whether DetachCollider destroys the body or leaves it to its Rigidbody2D.
  c->m_ownsBody = rb == nullptr;
  c->m_attached = rb;
  c->m_builtVersion = o->TransformVersion();
  c->m_builtLayer = o->Layer();
  c->CreateFixtures(body, c->m_builtTransform);
  // Box2D recomputes a body's mass when a fixture with density is added, so a mass set by hand has
  // to be applied again.
  if (rb) rb->ApplyMass();
}

// Does nothing when there is no body, so calling it twice is harmless. The fixtures go while their
// body still exists; a shared body then has its mass worked out without them.
void PhysicsWorld::DetachCollider(Collider* c) {
  if (!c->m_body) return;
  c->DestroyFixtures(c->m_body);
  if (c->m_ownsBody) m_state->world.DestroyBody(c->m_body);
  else if (c->m_attached) c->m_attached->ApplyMass();
  c->m_body = nullptr;
  c->m_ownsBody = false;
  c->m_attached = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  // A body that already exists is left as it is, so a repeated call does not register it twice.
  if (rb->m_body) return;
  SceneObject* o = rb->Object();
  b2BodyDef def;
  def.type = rb->m_type == BodyType::Dynamic     ? b2_dynamicBody
             : rb->m_type == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
  def.position = PhysicsBackend::ToB2(o->Position().XY());
  def.angle = o->Rotation() * kDeg2Rad;
  // The component's stored motion: what was set before there was a body, or what RemoveBody or
  // Uninstall saved.
  def.linearVelocity = PhysicsBackend::ToB2(rb->m_velocity);
  def.angularVelocity = rb->m_angularVelocity * kDeg2Rad;
  def.linearDamping = rb->m_linearDamping;
  def.angularDamping = rb->m_angularDamping;
  def.gravityScale = rb->m_gravityScale;
  def.fixedRotation = rb->m_fixedRotation;
  def.bullet = rb->m_bullet;
  def.enabled = rb->m_simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  rb->m_body = m_state->world.CreateBody(&def);
  // The body was just created at the object's pose, so SyncBody has nothing to push until the
  // object moves again.
  rb->m_syncedVersion = o->TransformVersion();
  rb->m_worldIndex = int(m_state->bodies.size());
  m_state->bodies.push_back(rb);
  // Colliders below that sat on their own bodies (or on an outer one) move onto this one.
  for (Collider* c : o->GetComponentsInChildren<Collider>())
    if (c->m_worldIndex >= 0 && BodyFor(c) != c->m_attached) RebuildCollider(c);
  // Also covers a body with no colliders below it, where no attach has applied the mass.
  rb->ApplyMass();
}

// Takes the fixtures of every attached collider off first, destroys the body, and then finds those
// colliders a new home. They stay registered and keep their pairs throughout.
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  if (!rb->m_body) return;
  std::vector<Collider*> moved;
  for (Collider* c : m_state->colliders)
    if (c->m_attached == rb) {
      c->m_attached = nullptr;  // no mass updates on a body about to go
      c->DestroyFixtures(c->m_body);
      c->m_body = nullptr;
      moved.push_back(c);
    }
  rb->m_velocity = PhysicsBackend::FromB2(rb->m_body->GetLinearVelocity());
  rb->m_angularVelocity = rb->m_body->GetAngularVelocity() * kRad2Deg;
  m_state->world.DestroyBody(rb->m_body);
  // Cleared before the colliders are attached again, so BodyFor passes this component over.
  rb->m_body = nullptr;
  auto& v = m_state->bodies;
  size_t i = size_t(rb->m_worldIndex);
  v[i] = v.back();
  v[i]->m_worldIndex = int(i);
  v.pop_back();
  rb->m_worldIndex = -1;
  // Colliders still active fall back to an outer body or their own static one.
  for (Collider* c : moved)
    if (c->IsActiveAndEnabled()) AttachCollider(c);
}

// --- the step -------------------------------------------------------------------------

void PhysicsWorld::SyncBody(Rigidbody2D* rb) {
  // The stored version marks the last pose both sides agreed on. WriteBack and the Rigidbody2D
  // setters record the version they cause, so the module's own writes are not mistaken for outside
  // moves.
  b2Body* body = rb->m_body;
  SceneObject* o = rb->Object();
  uint64_t v = o->TransformVersion();
  if (v != rb->m_syncedVersion) {
    body->SetTransform(PhysicsBackend::ToB2(o->Position().XY()), o->Rotation() * kDeg2Rad);
    // SetTransform does not wake a body, and a sleeping one would stay hanging where it was put.
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
    rb->m_syncedVersion = v;
  }
}

void PhysicsWorld::SyncCollider(Collider* c) {
  // Picks the cheapest update that will do: a rebuild if the body or the relative shape changed, a
  // move if only its own static body shifted, or nothing but a new version number.
  SceneObject* o = c->Object();
  uint64_t v = o->TransformVersion();
  if (v != c->m_builtVersion) {
    Rigidbody2D* rb = BodyFor(c);
    if (rb != c->m_attached) {
      // Returning is enough, as AttachCollider has recorded the current version and layer.
      RebuildCollider(c);
      return;
    }
    ShapeTransform t = RelativeTransform(rb ? rb->Object() : o, o);
    // A collider carried along by its body keeps the same relative transform and needs no new
    // fixtures; a changed scale or a shift against the body does.
    if (!t.Near(c->m_builtTransform)) {
      RebuildCollider(c);
      return;
    }
    if (c->m_ownsBody) {
      c->m_body->SetTransform(PhysicsBackend::ToB2(o->Position().XY()), o->Rotation() * kDeg2Rad);
      // Box2D does not wake what sleeps on a static body that moves.
      for (b2ContactEdge* e = c->m_body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    c->m_builtVersion = v;
  }
  // Tested apart from the version, so a layer change is caught even when the object has not moved.
  if (o->Layer() != c->m_builtLayer) {
    c->m_builtLayer = o->Layer();
    RefilterFixturesOf(c);
  }
}

void PhysicsWorld::SyncTransforms() {
  for (Rigidbody2D* rb : m_state->bodies) SyncBody(rb);
  // Rebuilding never changes the list.
  for (Collider* c : m_state->colliders) SyncCollider(c);
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody2D* rb : m_state->bodies) {
    b2Body* body = rb->m_body;
    // A kinematic body is put exactly on its target, removing rounding error; a dynamic one stays
    // where collisions let it get. Both get back the velocity they had before the move.
    if (rb->m_moveTarget) {
      if (body->GetType() == b2_kinematicBody) body->SetTransform(PhysicsBackend::ToB2(*rb->m_moveTarget), body->GetAngle());
      body->SetLinearVelocity(PhysicsBackend::ToB2(rb->m_velocityBeforeMove));
      rb->m_moveTarget.reset();
    } else if (body->GetType() == b2_staticBody || !body->IsAwake() || !body->IsEnabled()) {
      // Static, sleeping and disabled bodies were not moved by the step, so their objects are left
      // untouched.
      continue;
    }
    SceneObject* o = rb->Object();
    // Box2D has no depth, so the object's own z is kept.
    o->SetPosition(Vec3(PhysicsBackend::FromB2(body->GetPosition()), o->Position().z));
    o->SetRotation(body->GetAngle() * kRad2Deg);
    rb->m_syncedVersion = o->TransformVersion();
  }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  PhysicsWorldState& s = *m_state;
  SyncTransforms();
  for (Rigidbody2D* rb : s.bodies)
    if (rb->m_moveTarget) {
      b2Body* body = rb->m_body;
      rb->m_velocityBeforeMove = PhysicsBackend::FromB2(body->GetLinearVelocity());
      // The speed that covers the distance in one step: a target 1 unit away with dt 0.02 gives 50
      // units per second. Moving by velocity rather than by teleport lets the body push what is in
      // its way.
      body->SetLinearVelocity(PhysicsBackend::ToB2((*rb->m_moveTarget - PhysicsBackend::FromB2(body->GetPosition())) / dt));
    }
  // Keyed by contact pointers, which Box2D may reuse once a contact is destroyed, so entries must
  // not last beyond their step.
  s.listener.approach.clear();
  s.world.Step(dt, kVelocityIterations, kPositionIterations);
  // By index, so a source that registers another one does not invalidate the loop. A pair reported
  // here comes before Box2D's own contacts and keeps the reported point and normal.
  for (size_t i = 0; i < s.sources.size(); i++) s.sources[i]->AfterWorldStep(dt);
  // Before the dispatch, so callbacks see the objects where this step left them.
  WriteBack();
  CollectBox2DContacts();
  s.stepCount++;
  DispatchContacts();
}

// --- contacts --------------------------------------------------------------------------

void PhysicsWorldState::Upsert(Collider* x, Collider* y, PairInfo info, bool trigger) {
  PhysicsWorldState& s = *this;
  PairKey key = KeyOf(x, y);
  // The report came in the opposite order to the key: a normal of (0, 1) seen from x is stored as
  // (0, -1) seen from a.
  if (key.a != x) {
    info.normal = -info.normal;
    info.relVelocity = -info.relVelocity;
  }
  auto [it, inserted] = s.pairs.try_emplace(key);
  PairState& p = it->second;
  if (inserted) {
    // Taken once, when the pair begins, so the pair keeps its place among the callbacks for as
    // long as it lasts.
    p.order = s.nextPairOrder++;
    key.a->m_partners.push_back(key.b);
    key.b->m_partners.push_back(key.a);
  } else if (p.seen == s.stamp) {
    p.trigger = p.trigger && trigger;  // a solid fixture pair makes the whole pair a collision
    return;
  }
  // First mark in this step, whether the pair is new or carried over: the kind and data of the
  // previous step are replaced.
  p.seen = s.stamp;
  p.trigger = trigger;
  p.info = info;
}

void PhysicsWorld::ReportContact(Collider* a, Collider* b, Vec2 point, Vec2 normal, Vec2 relativeVelocity) {
  // IsActiveAndEnabled and the filter are tested here because reported contacts do not pass
  // through Box2D's contact filter.
  if (!a || !b || a == b || !a->IsActiveAndEnabled() || !b->IsActiveAndEnabled() || !ShouldCollide(a, b)) return;
  m_state->Upsert(a, b, {point, normal, relativeVelocity}, a->IsTrigger() || b->IsTrigger());
}

void PhysicsWorld::CollectBox2DContacts() {
  PhysicsWorldState& s = *m_state;
  for (b2Contact* ct = s.world.GetContactList(); ct; ct = ct->GetNext()) {
    // Box2D lists a contact as soon as bounding boxes overlap, which does not yet mean the shapes
    // touch.
    if (!ct->IsTouching()) continue;
    b2Fixture* fa = ct->GetFixtureA();
    b2Fixture* fb = ct->GetFixtureB();
    Collider* a = PhysicsBackend::ColliderOf(fa);
    Collider* b = PhysicsBackend::ColliderOf(fb);
    if (!a || !b || a == b) continue;
    bool trigger = fa->IsSensor() || fb->IsSensor();
    PairInfo info;
    if (!trigger && ct->GetManifold()->pointCount > 0) {
      b2WorldManifold wm;
      ct->GetWorldManifold(&wm);
      int n = ct->GetManifold()->pointCount;
      // Two points mean an edge lies flat on another; their midpoint stands for the contact, so
      // (0, 0) and (2, 0) give (1, 0).
      b2Vec2 p = n == 2 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
      info.point = PhysicsBackend::FromB2(p);
      info.normal = PhysicsBackend::FromB2(wm.normal);
    } else {
      // Sensors get no manifold, so the point and direction are estimated from the centres of the
      // two bounding boxes.
      b2Vec2 ca = fa->GetAABB(ct->GetChildIndexA()).GetCenter();
      b2Vec2 cb = fb->GetAABB(ct->GetChildIndexB()).GetCenter();
      info.point = PhysicsBackend::FromB2(0.5f * (ca + cb));
      info.normal = PhysicsBackend::FromB2(cb - ca).Normalized();
    }
    auto it = s.listener.approach.find(ct);
    if (it != s.listener.approach.end()) {
      info.relVelocity = it->second;
    } else {
      b2Vec2 p = PhysicsBackend::ToB2(info.point);
      info.relVelocity = PhysicsBackend::FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                                                fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
    }
    s.Upsert(a, b, info, trigger);
  }
}

namespace {

// Moves the last entry into the gap, so the order of partners means nothing. An absent collider
// changes nothing.
void Unpartner(std::vector<Collider*>& list, Collider* other) {
  auto it = std::find(list.begin(), list.end(), other);
  if (it != list.end()) {
    *it = list.back();
    list.pop_back();
  }
}

// Sends one event to every enabled component of self's object.
void SendTo(Collider* self, Collider* other, const ContactEvent& e, bool selfIsA) {
  SceneObject* o = self->Object();
  if (!o || !o->ActiveInHierarchy()) return;
  // Built from the receiver's view: the normal points from the other collider toward self, and the
  // velocity is the other's minus self's. For a floor a under a box b with normal (0, 1), the box
  // receives (0, 1) and the floor (0, -1).
  Collision col;
  col.collider = other;
  col.otherCollider = self;
  col.object = other->Object();
  col.rigidbody = other->AttachedRigidbody();
  col.point = e.info.point;
  col.normal = selfIsA ? -e.info.normal : e.info.normal;
  col.relativeVelocity = selfIsA ? e.info.relVelocity : -e.info.relVelocity;
  // A copy of the list, since a callback may add or destroy components. Those added now miss this
  // event, and destroyed ones show up as null.
  std::vector<Ref<Component>> comps;
  for (auto& c : o->Components()) comps.emplace_back(c.get());
  Ref<Collider> otherRef(other);
  for (auto& ref : comps) {
    Component* c = ref.Get();
    // Tested anew for each component, because an earlier callback may have disabled this one or
    // destroyed the other collider.
    if (!c || !c->IsActiveAndEnabled() || !otherRef) continue;
    Guarded(c, "contact callback", [&] {
      switch (e.kind) {
        case EventKind::Enter: e.trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(col); break;
        case EventKind::Stay: e.trigger ? c->OnTriggerStay(other) : c->OnCollisionStay(col); break;
        case EventKind::Exit: e.trigger ? c->OnTriggerExit(other) : c->OnCollisionExit(col); break;
      }
    });
  }
}

void SendExit(const ContactEvent& e, Collider* to) {
  Collider* a = e.a.Get();
  Collider* b = e.b.Get();
  // A partner or collider destroyed in the meantime ends it here without a callback.
  if (!a || !b || !to) return;
  SendTo(to, to == a ? b : a, e, to == a);
}

}  // namespace

// Removes c from the table and from its partners' lists completely before sending anything, so
// callbacks find no half-removed pairs.
void PhysicsWorld::EndPairsOf(Collider* c, bool notify) {
  if (c->m_partners.empty()) return;
  PhysicsWorldState& s = *m_state;
  std::vector<Collider*> partners = std::move(c->m_partners);
  c->m_partners.clear();
  std::vector<std::pair<ContactEvent, Collider*>> exits;
  for (Collider* p : partners) {
    auto it = s.pairs.find(KeyOf(c, p));
    if (it == s.pairs.end()) continue;
    // A pair whose enter was never sent gets no exit either.
    if (notify && !it->second.isNew)
      exits.push_back({{EventKind::Exit, it->second.sentTrigger, it->first.a, it->first.b, it->second.info}, p});
    s.pairs.erase(it);
    Unpartner(p->m_partners, c);
  }
  // The collider leaving gets nothing (it is going); its partners learn at once, while it still exists.
  // Inside the dispatch they learn right after the event being sent, so no side sees an exit before
  // the enter that event carries.
  for (auto& [e, p] : exits) {
    if (s.dispatching) s.deferredExits.push_back({e, Ref<Collider>(p)});
    else SendExit(e, p);
  }
}

void PhysicsWorld::DispatchContacts() {
  PhysicsWorldState& s = *m_state;
  // Advanced before any callback runs, so contacts reported from callbacks count for the next
  // dispatch. With stamp 5, pairs marked 5 are touching, and one still marked 4 has ended.
  uint64_t stamp = s.stamp++;
  std::vector<ContactEvent> events;
  events.reserve(s.pairs.size());
  for (auto it = s.pairs.begin(); it != s.pairs.end();) {
    PairState& p = it->second;
    const PairKey& k = it->first;
    if (p.seen != stamp) {
      if (!p.isNew) events.push_back({EventKind::Exit, p.sentTrigger, k.a, k.b, p.info, p.order});
      Unpartner(k.a->m_partners, k.b);
      Unpartner(k.b->m_partners, k.a);
      it = s.pairs.erase(it);
      continue;
    }
    if (p.isNew) {
      events.push_back({EventKind::Enter, p.trigger, k.a, k.b, p.info, p.order});
    } else if (p.trigger != p.sentTrigger) {
      // Receivers were told of the old kind, so that one is closed before the new one opens.
      events.push_back({EventKind::Exit, p.sentTrigger, k.a, k.b, p.info, p.order});
      events.push_back({EventKind::Enter, p.trigger, k.a, k.b, p.info, p.order});
    } else {
      events.push_back({EventKind::Stay, p.trigger, k.a, k.b, p.info, p.order});
    }
    p.isNew = false;
    p.sentTrigger = p.trigger;
    ++it;
  }
  // The pair table is hashed by address; the callbacks go out in the order the pairs began instead, the
  // same in every run (a pair's exit before its enter when it changes kind).
  std::stable_sort(events.begin(), events.end(),
                   [](const ContactEvent& x, const ContactEvent& y) { return x.order < y.order; });
  // Callbacks may end pairs (deactivating a collider sends its exits at once); an enter or stay for a
  // pair that is gone by its turn is dropped.
  s.dispatching = true;
  for (const ContactEvent& e : events) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    // Exits pass without the lookup, since the pair of an exit event may already have been erased
    // above.
    if (!a || !b || (e.kind != EventKind::Exit && !s.pairs.count(KeyOf(a, b)))) continue;
    SendTo(a, b, e, true);
    // The callbacks on a's side may have destroyed either collider, so both are looked up again
    // before b is told.
    if (e.a.Get() && e.b.Get()) SendTo(b, a, e, false);
    // Exits of pairs the callbacks just ended (the list may grow while it is sent).
    for (size_t i = 0; i < s.deferredExits.size(); i++) {
      // Copied out, because a callback may append to the list and move its storage.
      auto exit = s.deferredExits[i];
      SendExit(exit.first, exit.second.Get());
    }
    s.deferredExits.clear();
  }
  s.dispatching = false;
}

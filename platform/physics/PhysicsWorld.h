// The 2D physics module over Box2D. Each engine physics step it
//   1. pushes objects that moved (and colliders whose layer, body or scale changed) into Box2D,
//   2. steps Box2D once with the engine's fixed dt (8 velocity and 3 position iterations),
//   3. runs the registered ContactSources (see ContactSource.h),
//   4. writes the poses of awake dynamic bodies back into their objects,
//   5. sends the step's contact callbacks: enter for pairs that started touching, stay for pairs still
//      touching, exit for pairs that separated. Both sides receive them, on every enabled component of
//      each collider's object; callbacks may destroy, deactivate and move anything.
// A pair of colliders is one pair however many fixtures of theirs touch.
//
// Platform code reaches the Box2D world and the fixture-to-collider mapping through
// platform/physics/internal/PhysicsBackend.h.
#pragma once
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

class Collider;
class Rigidbody2D;
class ContactSource;
struct PhysicsWorldState;

class PhysicsWorld : public EngineModule {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr int kModuleOrder = 100;

  // Creates the world (once) and adds it to the engine; reloads the layer matrix and takes in the
  // bodies and colliders already active in the scene.
  static PhysicsWorld* Install();
  // Removes and destroys the world; the scene's colliders and bodies leave the simulation.
  static void Uninstall();
  // Null while not installed.
  static PhysicsWorld* Get();

  const char* ModuleName() const override { return "Physics"; }
  void OnPhysicsStep(float dt) override;

  Vec2 Gravity() const;
  void SetGravity(Vec2 g);
  void SyncTransforms();

  void AddContactSource(ContactSource* source);
  void RemoveContactSource(ContactSource* source);
  // Marks a and b as touching on this step (see ContactSource.h). The normal is a's surface normal
  // pointing toward b; relativeVelocity is b's velocity minus a's. Ignored for a collider that is not
  // active and enabled, for a collider with itself, and for pairs that may not collide.
  void ReportContact(Collider* a, Collider* b, Vec2 point, Vec2 normal, Vec2 relativeVelocity = {});
  // Layers (their objects' current ones) and ignored pairs; what a ContactSource should honour.
  bool ShouldCollide(const Collider* a, const Collider* b) const;

  void IgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool IsIgnored(const Collider* a, const Collider* b) const;
  // Contact pairs now touching (Box2D and reported), for tools and tests.
  int PairCount() const;
  int StepCount() const;

  // Re-runs the contact filter on every fixture (after a layer matrix change).
  void RefilterAll();

 private:
  friend class Collider;
  friend class Rigidbody2D;
  friend class PhysicsBackend;
  PhysicsWorld();
  ~PhysicsWorld() override;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void RebuildCollider(Collider* c);  // detach and attach again, keeping its pairs
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void ForgetCollider(Collider* c);  // destroyed: drops its ignored pairs
  void TakeInScene();

  void AttachCollider(Collider* c);
  void DetachCollider(Collider* c);
  void SyncCollider(Collider* c);
  void SyncBody(Rigidbody2D* rb);
  void WriteBack();
  void CollectBox2DContacts();
  void DispatchContacts();
  void EndPairsOf(Collider* c, bool notify);
  void Unregister(Collider* c);

  std::unique_ptr<PhysicsWorldState> m_state;
};

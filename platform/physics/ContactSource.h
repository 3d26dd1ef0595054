// A seam for contacts the Box2D world does not see itself, such as particle water that collides its
// particles against the world's fixtures in its own solver.
//
// A source registers with PhysicsWorld::AddContactSource. On every physics step the world steps Box2D,
// then calls AfterWorldStep(dt) on each source (in registration order) with the same dt, then sends out
// contact callbacks. Inside AfterWorldStep the source reports every pair touching now through
// PhysicsWorld::ReportContact; a pair reported on this step and not on the last one gets an enter, a
// pair reported on both a stay, and a pair reported before but not now an exit. These pairs follow
// exactly the rules of Box2D pairs (and merge with them when both see the same two colliders), so game
// code cannot tell them apart.
//
// Either side is a Collider: usually a fixture's collider (PhysicsBackend::ColliderOf) and a lightweight
// collider of the source's own, whose HasFixtures() is false so the world gives it no body. When a
// collider leaves the simulation (disabled, deactivated, destroyed) its partners get their exits at once.
//
// Inside AfterWorldStep, report and move things but do not deactivate or destroy colliders at once
// (use the deferred Destroy): game callbacks do not run until the source returns.
#pragma once

class ContactSource {
 public:
  virtual ~ContactSource() = default;
  virtual void AfterWorldStep(float dt) = 0;
};

// The base of every behaviour attached to a scene object, with the lifecycle the engine loop drives.
#pragma once
#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/Routine.h"

class SceneObject;
class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  SceneObject* Object() const { return m_object; }
  const std::string& Name() const;

  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy of the scene, and not yet destroyed.
  bool IsActiveAndEnabled() const;
  bool Started() const { return m_started; }

  // Timed sequences owned by this component; they end with it and when its object is deactivated.
  RoutineId StartRoutine(Routine r);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls by name, in game time.
  void Invoke(const std::string& name, float seconds, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float seconds, float interval, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // Deferred to the end of the frame.
  static void Destroy(Component* c);
  bool DestroyPending() const { return m_destroyPending; }

  LifeToken& Life() { return m_life; }
  const LifeToken& Life() const { return m_life; }

  // Lifecycle, in the order the engine calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The game went out of sight (true: the window lost its focus or was minimised, the phone sent it to the
  // background) or came back (false). See Application.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Physics callbacks; both objects of a pair receive them.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* m_object = nullptr;
  LifeToken m_life;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_enableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool m_started = false;
  bool m_destroyPending = false;
  bool m_destroyed = false;
};

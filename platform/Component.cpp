/*
 * Connects a component to the services that do its work: the scene for enabling and destruction,
 * RoutineScheduler for sequences and DelayedCalls for named calls. The component passes itself as
 * owner, which lets those services find or cancel what belongs to it.
 */
#include "platform/Component.h"

#include "platform/DelayedCalls.h"
#include "platform/RoutineScheduler.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

const std::string& Component::Name() const {
  // Static because the function returns a reference, which must outlive the call when there is no
  // object.
  static const std::string none;
  return m_object ? m_object->Name() : none;
}

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled) return;
  m_enabled = enabled;
  // Outside the scene only the flag changes.
  if (m_object && m_object->InScene()) Scene::Current().Refresh(m_object);
}

bool Component::IsActiveAndEnabled() const {
  return m_enabled && !m_destroyed && m_object && m_object->InScene() && m_object->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine r) {
  // Only a component on an active object runs sequences, as the engine does.
  if (!m_object || !m_object->ActiveInHierarchy() || !m_object->InScene() || m_destroyed) return {};
  return RoutineScheduler::Start(this, std::move(r));
}
void Component::StopRoutine(RoutineId id) { RoutineScheduler::Stop(id); }
void Component::StopAllRoutines() { RoutineScheduler::StopAll(this); }

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
  // A negative interval marks a call that runs once; InvokeRepeating with 0 or more repeats.
  DelayedCalls::Schedule(this, name, seconds, -1, std::move(call));
}
void Component::InvokeRepeating(const std::string& name, float seconds, float interval, std::function<void()> call) {
  DelayedCalls::Schedule(this, name, seconds, interval, std::move(call));
}
void Component::CancelInvoke(const std::string& name) { DelayedCalls::Cancel(this, name); }
void Component::CancelInvoke() { DelayedCalls::CancelAll(this); }
bool Component::IsInvoking(const std::string& name) const { return DelayedCalls::IsScheduled(this, name); }

void Component::Destroy(Component* c) {
  // The pending flag keeps a second request from queueing the component twice.
  if (!c || c->m_destroyPending || c->m_destroyed) return;
  c->m_destroyPending = true;
  Scene::Current().QueueDestroy(c);
}

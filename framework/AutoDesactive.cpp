/*
 * Ends a short-lived effect by timer, clip event or hiding. StartDismiss runs a routine that waits
 * and then hands the object to its pool or destroys it, while clip events and hiding destroy it
 * without asking the pool, each behind its own flag.
 */
#include "framework/AutoDesactive.h"

#include "framework/FxPool.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(AutoDesactive) {
  t.Field("Delay", &AutoDesactive::Delay);
  t.Field("IgnoreTimeScale", &AutoDesactive::IgnoreTimeScale);
  t.Field("DismissByAnimEvent", &AutoDesactive::DismissByAnimEvent);
  t.Field("DismissWhenInvisible", &AutoDesactive::DismissWhenInvisible);
  t.Field("UsePool", &AutoDesactive::UsePool);
  t.Field("Pool", &AutoDesactive::Pool);
}

void AutoDesactive::Init() { StartDismiss(); }

void AutoDesactive::StartDismiss() { StartRoutine(SelfDismiss()); }

Routine AutoDesactive::SelfDismiss() {
  // The clock is chosen once, when the wait begins; UsePool and Pool are read only after it, so
  // they may still change meanwhile.
  if (IgnoreTimeScale) co_await WaitRealSeconds(Delay);
  else co_await WaitSeconds(Delay);
  // An effect set to use a pool that no pool made is destroyed like one without a pool.
  if (UsePool && Pool) Pool->Dismiss(this);
  else SceneObject::Destroy(Object());
}

void AutoDesactive::Desactive() { Object()->SetActive(false); }

void AutoDesactive::OnAnimationPlayFinished(int) {
  if (DismissByAnimEvent) SceneObject::Destroy(Object());
}

void AutoDesactive::OnAnimationPlayFinished2(const std::string&) {
  if (DismissByAnimEvent) SceneObject::Destroy(Object());
}

void AutoDesactive::OnAnimationEvent(const std::string& name) {
  if (name == "OnAnimationPlayFinished") OnAnimationPlayFinished(0);
  else if (name == "OnAnimationPlayFinished2") OnAnimationPlayFinished2(name);
}

void AutoDesactive::OnDisable() {
  if (DismissWhenInvisible) SceneObject::Destroy(Object());
}

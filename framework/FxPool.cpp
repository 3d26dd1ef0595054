/*
 * Reuses effects by cycling them between active use and an idle queue: Create takes from the
 * front, Dismiss adds at the back. The queue holds weak entries, so both methods first or later
 * purge the destroyed ones through DropDead.
 */
#include "framework/FxPool.h"

#include "framework/AutoDesactive.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(FxPool) {
  t.Field("ItemTemplate", &FxPool::ItemTemplate);
  t.Field("MaxNum", &FxPool::MaxNum);
}

void FxPool::DropDead() {
  std::deque<Ref<AutoDesactive>> alive;
  for (auto& r : m_list)
    if (r && !r->Object()->DestroyPending()) alive.push_back(r);
  m_list.swap(alive);
}

SceneObject* FxPool::Create() {
  DropDead();
  AutoDesactive* item = nullptr;
  SceneObject* obj = nullptr;
  if (m_list.empty()) {
    if (!ItemTemplate) {
      Log::Error(Format("FxPool {0}: no item template", Object()->Path()));
      return nullptr;
    }
    obj = Prefab::Instantiate(*ItemTemplate, Object());
    // The count never goes down, so a copy made after others were destroyed still gets a new
    // number in its name.
    m_count++;
    obj->SetName(Format("{0}_{1}", ItemTemplate->Name(), m_count));
    item = obj->GetComponent<AutoDesactive>();
    if (!item) {
      Log::Error(Format("FxPool {0}: the template {1} has no AutoDesactive", Object()->Path(), ItemTemplate->Name()));
      return obj;
    }
    item->Pool = this;
  } else {
    item = m_list.front().Get();
    m_list.pop_front();
    obj = item->Object();
  }
  obj->SetActive(true);
  // Stopping comes first; the other way round it would cancel the dismissal just started.
  item->StopAllRoutines();
  item->StartDismiss();
  return obj;
}

void FxPool::Dismiss(AutoDesactive* item) {
  item->StopAllRoutines();
  item->Object()->SetActive(false);
  m_list.push_back(item);
  // Dead entries go before the trim so that they don't count towards MaxNum. With 120 live idle
  // effects and a limit of 120, one more destroys the front one.
  DropDead();
  while (int(m_list.size()) > MaxNum) {
    SceneObject::Destroy(m_list.front()->Object());
    m_list.pop_front();
  }
}

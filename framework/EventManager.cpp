/*
 * Builds a table of event objects from the declared framework classes and delivers each sent name
 * to them, then to the listener handlers. Both tables are keyed by the name. The listener table is
 * static, so Init empties it for the whole program and objects must register again afterwards.
 * Exceptions end in Guarded, so a sender learns of a failed receiver only through the log.
 */
#include "framework/EventManager.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace {
// Runs one receiver; a failure is logged with its description and does not reach the sender.
template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    Log::Error("unknown failure in an event receiver");
  }
}
}  // namespace

// paramNum picks which delegate is compared: 0 for the one without an argument, 1 for the other.
// Any other number matches nothing, so AddListener would then add duplicates.
bool EventListener::IsEqual(const EventListener& l, int paramNum) const {
  if (obj != l.obj || type != l.type) return false;
  if (paramNum == 0) return funcDelegate == l.funcDelegate;
  if (paramNum == 1) return funcOneParamDelegate == l.funcOneParamDelegate;
  return false;
}

EventManager::EventManager() { Init(); }

void EventManager::Init() {
  allEvents.clear();
  m_eventObjects.clear();
  listeners.clear();
  for (const GEventClass& c : GEventRegistry::Classes()) {
    if (c.Module != EventModule::Framework) continue;
    std::shared_ptr<void> instance = c.Create();
    // Stored before the interface check, so an instance that is no event stays alive too.
    m_eventObjects.push_back(instance);
    IEvent* e = c.AsEvent(instance);
    if (!e) {
      Log::Error(c.ClassName + " 没有继承IEvent");
      continue;
    }
    // Aliasing pointer: shares the instance's ownership, points at its event interface.
    RegisterEvent(c.Type, std::shared_ptr<IEvent>(instance, e));
  }
}

void EventManager::RegisterEvent(const std::string& eventType, std::shared_ptr<IEvent> e) {
  auto& list = allEvents[eventType];
  // Compares object identity, so two instances of one class under the same name both stay.
  for (auto& existing : list)
    if (existing.get() == e.get()) return;
  list.push_back(std::move(e));
}

void EventManager::AddListener(EventListener l, int paramNum) {
  auto& list = listeners[l.type];
  for (auto& existing : list)
    if (existing.IsEqual(l, paramNum)) return;
  list.push_back(std::move(l));
}

void EventManager::UnregisterKey(const void* obj) {
  for (auto& [name, list] : listeners) {
    // The sweep covers every name, and also drops entries without an owner or with a destroyed
    // component, whoever asked for the removal.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [obj](const EventListener& l) { return l.obj == obj || !l.obj || l.OwnerGone(); }),
               list.end());
  }
}

// Both walks go over copies of the lists, so a receiver that registers, unregisters or sends while a
// walk runs changes what later sends see, not this one.
void EventManager::Send(const std::string& type) {
  if (auto it = allEvents.find(type); it != allEvents.end()) {
    auto events = it->second;
    for (auto& e : events)
      if (e) Guarded([&] { e->Handle(); });
  }
  // Looked up and copied after the event objects have run, so a handler that one of them registers
  // for this name already takes part.
  if (auto it = listeners.find(type); it != listeners.end()) {
    auto list = it->second;
    for (auto& l : list)
      Guarded([&] {
        // Thrown inside Guarded: a handler of the wrong arity is logged and the next one still
        // runs.
        if (!l.funcDelegate)
          throw std::invalid_argument("the handler of \"" + type + "\" takes an argument and was sent none");
        l.funcDelegate();
      });
  }
}

void EventManager::SendArgument(const std::string& type, const std::any& a) {
  if (auto it = allEvents.find(type); it != allEvents.end()) {
    auto events = it->second;
    for (auto& e : events)
      if (e) Guarded([&] { e->Handle(a); });
  }
  if (auto it = listeners.find(type); it != listeners.end()) {
    auto list = it->second;
    for (auto& l : list)
      Guarded([&] {
        if (!l.funcOneParamDelegate)
          throw std::invalid_argument("the handler of \"" + type + "\" takes no argument and was sent one");
        l.funcOneParamDelegate(a);
      });
  }
}

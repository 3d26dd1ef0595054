// The string-keyed event bus. Sending a name runs first the event objects of that name (one instance of
// each framework event class, made when the bus is built), then the handlers that listener objects
// registered for it. Each receiver is guarded: a failing one is logged and the rest still run.
#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/Event.h"
#include "framework/GEvent.h"
#include "framework/IEvent.h"
#include "framework/Singleton.h"
#include "platform/Component.h"
#include "platform/Ref.h"

using EventDelegate = Delegate<>;
using EventOneParamDelegate = Delegate<const std::any&>;

class EventListener {
 public:
  const void* obj = nullptr;
  std::string type;
  EventDelegate funcDelegate;
  EventOneParamDelegate funcOneParamDelegate;
  // Set when the owner is a scene component: reads empty once it is destroyed.
  Ref<Component> component;
  bool isComponent = false;

  // Same owner, same name and, for paramNum 0 / 1, the same handler without / with an argument.
  bool IsEqual(const EventListener& l, int paramNum) const;
  // The owner was a component that is gone.
  bool OwnerGone() const { return isComponent && !component; }
};

class EventManager {
 public:
  // Rebuilds the event table from the framework's event classes and clears every listener.
  void Init();

  // Registers the handlers that T lists in its EventMethods() table, and those its base classes declare
  // (nothing when there are none). Registering the same object again adds nothing.
  template <class T>
  void Register(T* obj) {
    RegisterTables<T>(obj);
  }
  // Removes every listener of obj, and those whose owner component is gone.
  template <class T>
  void Unregister(T* obj) {
    UnregisterKey(Key(obj));
  }

  void Send(const std::string& type);
  template <class A>
  void Send(const std::string& type, A a) {
    SendArgument(type, std::any(std::move(a)));
  }
  void SendArgument(const std::string& type, const std::any& a);

  // For tests and the debug console.
  const std::map<std::string, std::vector<std::shared_ptr<IEvent>>>& AllEvents() const { return allEvents; }
  static const std::map<std::string, std::vector<EventListener>>& Listeners() { return listeners; }

 private:
  friend class Singleton<EventManager>;
  EventManager();

  template <class T>
  static const void* Key(T* obj) {
    if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<const void*>(obj);
    else return static_cast<const void*>(obj);
  }
  // The table that C finds (its own or an inherited one), bound to obj, then the tables of the base it
  // names.
  template <class C, class T>
  void RegisterTables(T* obj) {
    if constexpr (HasEventMethods<C>) {
      using Table = GEventTableOf<C>;
      using Owner = typename Table::Owner;
      Owner* self = obj;
      for (const GEventMethod<Owner>& m : C::EventMethods()) {
        EventListener l;
        l.obj = Key(obj);
        l.type = m.Type;
        if (m.NoArgument) l.funcDelegate = EventDelegate(self, m.NoArgument);
        else l.funcOneParamDelegate = EventOneParamDelegate(self, m.OneArgument);
        if constexpr (std::is_base_of_v<Component, T>) {
          l.component = static_cast<Component*>(obj);
          l.isComponent = true;
        }
        AddListener(std::move(l), m.NoArgument ? 0 : 1);
      }
      using Base = typename Table::Inherits;
      if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, Owner> && !std::is_same_v<Base, Owner>,
                      "a handler table names a base class of its own class");
        RegisterTables<Base>(obj);
      }
    }
  }
  void RegisterEvent(const std::string& eventType, std::shared_ptr<IEvent> e);
  void AddListener(EventListener l, int paramNum);
  void UnregisterKey(const void* obj);

  std::map<std::string, std::vector<std::shared_ptr<IEvent>>> allEvents;
  std::vector<std::shared_ptr<void>> m_eventObjects;  // keeps every made instance, events or not
  static inline std::map<std::string, std::vector<EventListener>> listeners;
};

// Declarations that make a class an event class and a method an event handler. C++ has no run-time
// reflection, so event classes declare themselves to a registry when the program starts, carrying
// their event name and the module they belong to:
//
//   class TestEvent : public AEvent<> { void Run() override; };
//   DOUSE_GEVENT(TestEvent, "EventName.Test");             // in the .cpp of a framework event
//   DOUSE_GAME_GEVENT(RateEvent, EventName::Rate);         // an event of the game module
//
// and listener classes list their handlers in a table that the bus reads when the object registers:
//
//   static std::vector<GEventMethod<Shop>> EventMethods() {
//     return {{EventName::CoinChanged, &Shop::OnCoins}, {EventName::GotoShop, &Shop::OnGoto}};
//   }
//   void OnCoins(const std::any& eventData);   // one argument
//   void OnGoto();                              // no argument
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/IEvent.h"

// Which code an event class belongs to. The bus builds its event table from the framework's own
// classes only.
enum class EventModule : int { Framework = 0, Game = 1 };

struct GEventClass {
  int Id = 0;
  std::string ClassName;
  std::string Type;  // the declared event name
  EventModule Module = EventModule::Framework;
  // Makes one instance; AsEvent gives its event interface, or null when the class is not an event.
  std::function<std::shared_ptr<void>()> Create;
  std::function<IEvent*(const std::shared_ptr<void>&)> AsEvent;
};

class GEventRegistry {
 public:
  template <class T>
  static int Declare(const std::string& className, const std::string& type, EventModule module) {
    GEventClass c;
    c.ClassName = className;
    c.Type = type;
    c.Module = module;
    c.Create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    c.AsEvent = [](const std::shared_ptr<void>& p) -> IEvent* {
      if constexpr (std::is_base_of_v<IEvent, T>) return static_cast<IEvent*>(static_cast<T*>(p.get()));
      else return nullptr;
    };
    return Add(std::move(c));
  }
  static int Add(GEventClass c);
  static void Remove(int id);
  // In declaration order.
  static const std::vector<GEventClass>& Classes();
};

#define DOUSE_GEVENT_IN(Class, TypeName, Module) \
  [[maybe_unused]] static const int kDouseGEvent_##Class = GEventRegistry::Declare<Class>(#Class, TypeName, Module)
#define DOUSE_GEVENT(Class, TypeName) DOUSE_GEVENT_IN(Class, TypeName, EventModule::Framework)
#define DOUSE_GAME_GEVENT(Class, TypeName) DOUSE_GEVENT_IN(Class, TypeName, EventModule::Game)

// One declared handler of a listener class T: the event name and a method without argument or with one.
template <class T>
struct GEventMethod {
  std::string Type;
  void (T::*NoArgument)() = nullptr;
  void (T::*OneArgument)(const std::any&) = nullptr;
  GEventMethod(std::string type, void (T::*method)()) : Type(std::move(type)), NoArgument(method) {}
  GEventMethod(std::string type, void (T::*method)(const std::any&)) : Type(std::move(type)), OneArgument(method) {}
};

// The handler table of a class whose base class declares handlers of its own: the bus registers the
// table's handlers, then the base's (and so on up).
//
//   static GEventMethods<Shop, Screen> EventMethods() { return {{EventName::GotoShop, &Shop::OnGoto}}; }
//
// A class that declares no table of its own needs nothing: the bus finds its base's.
template <class Owner, class Base = void>
struct GEventMethods : std::vector<GEventMethod<Owner>> {
  using Inherits = Base;
  using std::vector<GEventMethod<Owner>>::vector;
};

template <class Table>
struct GEventTable;
template <class O>
struct GEventTable<std::vector<GEventMethod<O>>> {
  using Owner = O;
  using Inherits = void;
};
template <class O, class B>
struct GEventTable<GEventMethods<O, B>> {
  using Owner = O;
  using Inherits = B;
};
template <class T>
using GEventTableOf = GEventTable<std::decay_t<decltype(T::EventMethods())>>;

// T, or a base class of T, declares a handler table.
template <class T>
concept HasEventMethods = requires { typename GEventTableOf<T>::Owner; } &&
                          std::is_base_of_v<typename GEventTableOf<T>::Owner, T>;

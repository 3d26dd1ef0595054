/*
 * Exercises the event bus, which has two routes: listeners registered by address, called through
 * the method table their type declares, and event objects held in a table under their declared
 * text. The listener types here append to one shared list of strings, so a test can compare both
 * which handlers ran and in what order. Failures inside a receiver show up as captured error logs,
 * which is why the tests clear and count the log around a send.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "framework/EventName.h"
#include "framework/GEvent.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace {

// Shared by all the listeners below and outlives each test, so SetUp empties it.
std::vector<std::string> g_calls;

struct NoArgListener {
  std::string tag;
  void OnCoin() { g_calls.push_back(tag); }
  static std::vector<GEventMethod<NoArgListener>> EventMethods() { return {{EventName::CoinChanged, &NoArgListener::OnCoin}}; }
};

// Takes the payload as std::any: an empty one is written as "arg:none", and one holding anything
// but an int makes any_cast throw.
struct OneArgListener {
  void OnCoin(const std::any& data) {
    g_calls.push_back("arg:" + (data.has_value() ? std::to_string(std::any_cast<int>(data)) : std::string("none")));
  }
  static std::vector<GEventMethod<OneArgListener>> EventMethods() {
    return {{EventName::CoinChanged, &OneArgListener::OnCoin}};
  }
};

struct FailingListener {
  void OnCoin() { throw std::runtime_error("listener failed"); }
  static std::vector<GEventMethod<FailingListener>> EventMethods() {
    return {{EventName::CoinChanged, &FailingListener::OnCoin}};
  }
};

// Belongs to a scene object, so unlike the plain listeners it can be destroyed while still
// registered.
struct ComponentListener : Component {
  void OnCoin() { g_calls.push_back("component"); }
  static std::vector<GEventMethod<ComponentListener>> EventMethods() {
    return {{EventName::CoinChanged, &ComponentListener::OnCoin}};
  }
};

// A listener that declares nothing itself, and one that adds a handler of its own to its base's.
struct InheritingListener : ComponentListener {};
// Its table lists only the handler added here. The second template argument names the base whose
// table is to be included, and without it OnCoin would not be found.
struct ExtendingListener : ComponentListener {
  void OnShop() { g_calls.push_back("shop"); }
  static GEventMethods<ExtendingListener, ComponentListener> EventMethods() {
    return {{EventName::GotoShop, &ExtendingListener::OnShop}};
  }
};

struct NotAnEvent {};

// The value arrives by pointer, which is null when the send carried an empty payload.
struct IntEvent : AEvent<int> {
  void Run(const int* a) override { g_calls.push_back(a ? "int:" + std::to_string(*a) : "int:none"); }
};

class EventManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_calls.clear();
  }
};

TEST_F(EventManagerTest, TheTableHoldsTheFrameworkTestEventUnderItsDeclaredText) {
  EventManager& bus = Game::EventManager();
  ASSERT_EQ(bus.AllEvents().size(), 1u);
  EXPECT_EQ(bus.AllEvents().count("EventName.Test"), 1u);
  bus.Send(EventName::Test);
  // The constant and the declared text are different keys: sending the constant does not reach the
  // event object, sending the text does.
  EXPECT_FALSE(Log::CapturedContains(LogLevel::Info, "test"));
  bus.Send("EventName.Test");
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "test"));
}

TEST_F(EventManagerTest, ListenersGetTheirKindOfSendAndTheOtherKindIsLogged) {
  EventManager& bus = Game::EventManager();
  NoArgListener plain{"plain"};
  OneArgListener withArg;
  bus.Register(&plain);
  bus.Register(&plain);  // a second registration adds nothing
  bus.Register(&withArg);

  bus.Send(EventName::CoinChanged);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"plain"}));
  // One send gives one call and one error: the handler of the other arity is reported, not skipped
  // silently. The count also shows that the double registration of plain caused no second entry.
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);

  g_calls.clear();
  Log::ClearCaptured();
  bus.Send(EventName::CoinChanged, 5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"arg:5"}));
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
}

TEST_F(EventManagerTest, AFailingReceiverIsLoggedAndTheOthersStillRun) {
  EventManager& bus = Game::EventManager();
  NoArgListener before{"before"}, after{"after"};
  FailingListener failing;
  bus.Register(&before);
  // Registered between the other two, so that "after" running proves the exception did not end the
  // loop.
  bus.Register(&failing);
  bus.Register(&after);
  bus.Send(EventName::CoinChanged);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"before", "after"}));
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "listener failed"));

  // An event object sent with the wrong arity fails the same guarded way.
  Log::ClearCaptured();
  bus.Send("EventName.Test", 1);
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
}

TEST_F(EventManagerTest, UnregisterKeepsTheOthersInOrderAndSweepsDestroyedComponents) {
  EventManager& bus = Game::EventManager();
  NoArgListener a{"a"}, b{"b"}, c{"c"};
  bus.Register(&a);
  bus.Register(&b);
  auto* comp = SceneObject::Create("Listener")->AddComponent<ComponentListener>();
  bus.Register(comp);
  bus.Register(&c);
  SceneObject::Destroy(comp->Object());
  // Lets the destruction take effect, so the bus is left holding an entry for a component that is
  // gone.
  Frames(1);

  bus.Unregister(&b);
  bus.Send(EventName::CoinChanged);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c"}));
  // Of the four registered, b was removed by hand and the destroyed component was swept, which
  // leaves a and c.
  EXPECT_EQ(EventManager::Listeners().at(EventName::CoinChanged).size(), 2u);
}

TEST_F(EventManagerTest, HandlersDeclaredOnABaseClassAreFound) {
  EventManager& bus = Game::EventManager();
  auto* inheriting = SceneObject::Create("Inheriting")->AddComponent<InheritingListener>();
  auto* extending = SceneObject::Create("Extending")->AddComponent<ExtendingListener>();
  bus.Register(inheriting);
  bus.Register(extending);
  bus.Register(extending);
  bus.Send(EventName::CoinChanged);
  bus.Send(EventName::GotoShop);
  // The coin event reaches OnCoin on both objects, in order of registration, and the shop event
  // only the extending one. Registering that one twice added neither its own nor its inherited
  // handler again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"component", "component", "shop"}));

  bus.Unregister(extending);
  g_calls.clear();
  bus.Send(EventName::CoinChanged);
  bus.Send(EventName::GotoShop);
  // Unregistering drops the inherited handler along with the added one, so only the other object
  // answers.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"component"}));
}

TEST_F(EventManagerTest, InitRebuildsTheTableAndDropsListeners) {
  EventManager& bus = Game::EventManager();
  NoArgListener a{"a"};
  bus.Register(&a);
  int bogus = GEventRegistry::Declare<NotAnEvent>("NotAnEvent", "Bogus", EventModule::Framework);
  int typed = GEventRegistry::Declare<IntEvent>("IntEvent", "Typed", EventModule::Framework);
  int game = GEventRegistry::Declare<IntEvent>("GameIntEvent", "GameTyped", EventModule::Game);
  bus.Init();
  // Init has already read the declarations, so removing them here keeps them out of later tests
  // while the table built from them still answers to "Typed" below.
  GEventRegistry::Remove(bogus);
  GEventRegistry::Remove(typed);
  GEventRegistry::Remove(game);

  EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "NotAnEvent 没有继承IEvent"));
  EXPECT_EQ(bus.AllEvents().count("Bogus"), 0u);
  // Only the framework module's declarations enter this table; the same event type declared for
  // the game module is left out.
  EXPECT_EQ(bus.AllEvents().count("GameTyped"), 0u);
  bus.Send(EventName::CoinChanged);
  EXPECT_TRUE(g_calls.empty());

  bus.Send("Typed", 3);
  bus.Send("Typed", std::any());
  Log::ClearCaptured();
  bus.Send("Typed", std::string("three"));  // wrong type: logged
  EXPECT_EQ(g_calls, (std::vector<std::string>{"int:3", "int:none"}));
  EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1);
}

}  // namespace

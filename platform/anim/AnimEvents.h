// Delivery of clip events to the animated object: every live component on it that is an
// AnimationEventReceiver, then every subscription for that object and event name.
#pragma once
#include <functional>
#include <string>

class Component;
class SceneObject;

class AnimEvents {
 public:
  // Calls `fn` each time a clip on `animated` raises `name`. The subscription ends with Unsubscribe, with
  // the animated object, or with `owner` when one is given.
  static int Subscribe(SceneObject* animated, const std::string& name, std::function<void()> fn,
                       Component* owner = nullptr);
  static void Unsubscribe(int id);
  static void Raise(SceneObject* animated, const std::string& name);
  static void Clear();  // every subscription (tests)
};

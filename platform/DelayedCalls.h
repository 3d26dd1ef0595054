// Calls scheduled by name on a component after some seconds of game time.
#pragma once
#include <functional>
#include <string>

class Component;

class DelayedCalls {
 public:
  static void Schedule(Component* owner, const std::string& name, float seconds, float interval,
                       std::function<void()> call);  // interval < 0: once
  static void Cancel(const Component* owner, const std::string& name);
  static void CancelAll(const Component* owner);
  static bool IsScheduled(const Component* owner, const std::string& name);
  static void RunDue();  // frame step 4
  static void Clear();
};

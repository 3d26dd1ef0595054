// A screen of which at most one is open at a time: Instance() is the open one, or null. The screen
// manager tests it before it opens another. A newer screen of the same class takes over Instance, and
// destroying either of them empties it. Screens that override OnDestroy call this one first.
#pragma once
#include "framework/UIScreen.h"
#include "platform/Ref.h"

template <class T>
class UISingletonScreen : public UIScreen {
 public:
  static T* Instance() { return s_instance.Get(); }

  void Awake() override { s_instance = static_cast<T*>(this); }
  void OnDestroy() override { s_instance = nullptr; }

 private:
  static inline Ref<T> s_instance;
};

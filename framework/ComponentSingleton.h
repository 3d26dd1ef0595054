// The long-lived scene components (game controller, screen manager, ad mediator, analytics wrapper ...)
// keep one class-wide instance. On creation a component claims it:
//
//   void GAWrapper::Awake() {
//     if (!ComponentSingleton<GAWrapper>::Claim(this, true)) return;   // a second copy destroys itself
//     ...
//   }
//   static GAWrapper* Instance() { return ComponentSingleton<GAWrapper>::Instance(); }
#pragma once
#include "platform/Ref.h"
#include "platform/SceneObject.h"

template <class T>
class ComponentSingleton {
 public:
  // The kept component, or null (never one that has been destroyed).
  static T* Instance() { return s_instance.Get(); }

  // When a live component already holds Instance, the newcomer destroys its own scene object and false
  // is returned: the caller stops there. Otherwise the newcomer becomes Instance and, when asked, its
  // scene object is marked to survive scene loads.
  static bool Claim(T* self, bool survivesSceneLoad) {
    T* current = s_instance.Get();
    if (current && current != self) {
      SceneObject::Destroy(self->Object());
      return false;
    }
    s_instance = self;
    if (survivesSceneLoad) self->Object()->SetSurvivesSceneLoad(true);
    return true;
  }
  // No test for a copy already there: the newest one takes over.
  static void TakeOver(T* self) { s_instance = self; }
  static void Release(T* self) {
    if (s_instance.Get() == self) s_instance = nullptr;
  }

 private:
  static inline Ref<T> s_instance;
};

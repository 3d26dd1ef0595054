// The holder of the plain service objects (profile, skin catalogue, level manager, event bus). The
// services keep their parameterless constructor private and befriend their holder, so only it makes
// them. Holding is shared: an object replaced by a later Create, or dropped by Destroy, lives on for
// whoever still holds it (the game locator keeps the first one it was given).
#pragma once
#include <memory>

template <class T>
class Singleton {
 public:
  Singleton() = delete;

  // Makes a new T and holds it; one already held is let go without being told.
  static void Create() { _instance = std::shared_ptr<T>(new T()); }
  // The object held, or null before the first Create and after Destroy. Reading never creates.
  static T* Instance() { return _instance.get(); }
  static std::shared_ptr<T> Shared() { return _instance; }
  static void Destroy() { _instance.reset(); }

 private:
  static inline std::shared_ptr<T> _instance;
};

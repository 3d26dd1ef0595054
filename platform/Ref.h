// A non-owning reference to a scene object or component that reads as empty once its target is destroyed.
#pragma once
#include <memory>

// Every scene object and component carries one of these; destroying the target resets it.
class LifeToken {
 public:
  LifeToken() : m_token(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new life
  LifeToken& operator=(const LifeToken&) { return *this; }
  std::weak_ptr<char> Watch() const { return m_token; }
  void End() { m_token.reset(); }
  bool Alive() const { return m_token != nullptr; }

 private:
  std::shared_ptr<char> m_token;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : m_ptr(target) {
    if (target) m_watch = target->Life().Watch();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return m_watch.expired() ? nullptr : m_ptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { m_ptr = nullptr; m_watch.reset(); }

 private:
  T* m_ptr = nullptr;
  std::weak_ptr<char> m_watch;
};

// Ordered subscriber lists. A subscriber is a Delegate: a bound member function, a free function, or a
// callable with an identity of its own. Two delegates are equal when they call the same method on the
// same object (or the same free function, or are copies of the same callable), so a subscriber can be
// removed with a delegate made the same way as the one that was added.
//
//   coins.onChanged.Add(Delegate<int>(this, &CoinLabel::OnCoins));
//   coins.onChanged.Remove(Delegate<int>(this, &CoinLabel::OnCoins));
#pragma once
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

template <class... Args>
class Delegate {
 public:
  using Function = std::function<void(Args...)>;

  Delegate() = default;
  // A free function.
  Delegate(void (*fn)(Args...)) : m_call(fn), m_target(nullptr), m_kind(typeid(void (*)(Args...))) {
    std::memcpy(m_method.data(), &fn, sizeof(fn));
  }
  // A method bound to an object (the method may be inherited).
  template <class T, class M>
    requires std::is_base_of_v<M, T>
  Delegate(T* obj, void (M::*method)(Args...)) : Delegate(static_cast<M*>(obj), method, 0) {}
  template <class T, class M>
    requires std::is_base_of_v<M, T>
  Delegate(const T* obj, void (M::*method)(Args...) const) : Delegate(static_cast<const M*>(obj), method, 0) {}
  // Any callable (a lambda): it gets an identity of its own, shared by the copies of this delegate.
  template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_same_v<std::decay_t<F>, void (*)(Args...)>)
  Delegate(F&& fn) : m_call(std::forward<F>(fn)), m_identity(std::make_shared<char>(0)), m_kind(typeid(Function)) {
    m_target = m_identity.get();
  }

  explicit operator bool() const { return bool(m_call); }
  void operator()(Args... a) const { m_call(std::forward<Args>(a)...); }
  // The object the method is bound to (null for free functions).
  const void* Target() const { return m_target; }

  bool operator==(const Delegate& o) const {
    return m_target == o.m_target && m_kind == o.m_kind && m_method == o.m_method;
  }

 private:
  template <class M, class P>
  Delegate(M* obj, P method, int)
      : m_call([obj, method](Args... a) { (obj->*method)(std::forward<Args>(a)...); }),
        m_target(obj),
        m_kind(typeid(M)) {
    static_assert(sizeof(method) <= sizeof(m_method), "member function pointer larger than expected");
    std::memcpy(m_method.data(), &method, sizeof(method));
  }

  struct AnyClass;
  Function m_call;
  std::shared_ptr<char> m_identity;
  const void* m_target = nullptr;
  std::type_index m_kind = typeid(void);
  std::array<unsigned char, sizeof(void (AnyClass::*)())> m_method{};
};

// An event: subscribers are called in the order they were added, each with the same arguments.
// A subscriber added twice is called twice; Remove takes out the most recently added equal one.
// The list is copied before a call, so subscribers may add or remove while it runs (changes apply to
// the next call). A subscriber that throws stops the rest of that call; the exception reaches the caller.
template <class... Args>
class Event {
 public:
  void Add(Delegate<Args...> d) {
    if (d) m_subscribers.push_back(std::move(d));
  }
  void Remove(const Delegate<Args...>& d) {
    auto it = std::find(m_subscribers.rbegin(), m_subscribers.rend(), d);
    if (it != m_subscribers.rend()) m_subscribers.erase(std::next(it).base());
  }
  Event& operator+=(Delegate<Args...> d) {
    Add(std::move(d));
    return *this;
  }
  Event& operator-=(const Delegate<Args...>& d) {
    Remove(d);
    return *this;
  }
  void Clear() { m_subscribers.clear(); }
  int Count() const { return int(m_subscribers.size()); }
  bool Empty() const { return m_subscribers.empty(); }

  void Invoke(Args... args) const {
    if (m_subscribers.empty()) return;
    auto snapshot = m_subscribers;
    for (auto& d : snapshot) d(args...);
  }

 private:
  std::vector<Delegate<Args...>> m_subscribers;
};

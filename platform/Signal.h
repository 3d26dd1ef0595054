// A list of listeners called in the order they were added. A listener can carry a name, so it can be
// found and removed by it (the automation script's `click NAME` finds a button by its handler's name).
//
// Adding or removing listeners while the signal is being invoked is safe: a listener removed during an
// invocation is not called by it, one added is called from the next invocation on.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  int Add(Listener fn) { return Add(std::string(), std::move(fn)); }
  int Add(std::string name, Listener fn) {
    auto e = std::make_shared<Entry>(Entry{m_nextId++, std::move(name), std::move(fn), true});
    m_entries.push_back(e);
    return e->id;
  }
  void Remove(int id) {
    Erase([&](const Entry& e) { return e.id == id; });
  }
  void Remove(const std::string& name) {
    Erase([&](const Entry& e) { return e.name == name; });
  }
  void Clear() {
    Erase([](const Entry&) { return true; });
  }

  bool Has(const std::string& name) const {
    for (auto& e : m_entries)
      if (e->name == name) return true;
    return false;
  }
  int Count() const { return int(m_entries.size()); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : m_entries)
      if (!e->name.empty()) out.push_back(e->name);
    return out;
  }

  void Invoke(Args... args) const {
    auto snapshot = m_entries;  // listeners may change the list
    for (auto& e : snapshot)
      if (e->alive) e->fn(args...);
  }

 private:
  struct Entry {
    int id;
    std::string name;
    Listener fn;
    bool alive;
  };
  template <class P>
  void Erase(P pred) {
    std::vector<std::shared_ptr<Entry>> kept;
    for (auto& e : m_entries) {
      if (pred(*e)) e->alive = false;
      else kept.push_back(e);
    }
    m_entries.swap(kept);
  }
  std::vector<std::shared_ptr<Entry>> m_entries;
  int m_nextId = 1;
};

// Event objects of the event bus: small commands, one per event name, run whenever that name is sent.
// AEvent<> takes no argument; AEvent<T> takes one argument of type T.
#pragma once
#include <any>
#include <stdexcept>
#include <string>

class IEvent {
 public:
  virtual ~IEvent() = default;
  virtual void Handle() = 0;
  virtual void Handle(const std::any& a) = 0;
};

// The failure of an event sent with the wrong arity.
class EventNotImplemented : public std::logic_error {
 public:
  explicit EventNotImplemented(const std::string& what) : std::logic_error(what) {}
};

template <class T = void>
class AEvent : public IEvent {
 public:
  void Handle() override { throw EventNotImplemented("this event needs an argument: Handle() is not implemented"); }
  // An absent argument reaches Run as null; an argument of another type fails.
  void Handle(const std::any& a) override {
    if (!a.has_value()) {
      Run(nullptr);
      return;
    }
    const T* value = std::any_cast<T>(&a);
    if (!value)
      throw std::invalid_argument(std::string("invalid conversion of the event argument from ") + a.type().name());
    Run(value);
  }
  virtual void Run(const T* a) = 0;
};

template <>
class AEvent<void> : public IEvent {
 public:
  void Handle() override { Run(); }
  void Handle(const std::any&) override {
    throw EventNotImplemented("this event takes no argument: Handle(argument) is not implemented");
  }
  virtual void Run() = 0;
};

// The framework's own event: sent as "EventName.Test", it writes "test" to the log.
#pragma once
#include "framework/IEvent.h"

class TestEvent : public AEvent<> {
 public:
  void Run() override;
};

#include "framework/TestEvent.h"

#include "framework/GEvent.h"
#include "platform/Log.h"

// The declared name is this very text, not the value of EventName::Test.
DOUSE_GEVENT(TestEvent, "EventName.Test");

void TestEvent::Run() { Log::Info("test"); }

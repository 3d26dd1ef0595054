// The revive screen's place among the screens; it has no behaviour of its own.
#pragma once
#include "framework/UIScreen.h"

class ReviveScreen : public UIScreen {};

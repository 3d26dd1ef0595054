// The base of screen components; it carries nothing of its own.
#pragma once
#include "platform/Component.h"

class UIScreen : public Component {};

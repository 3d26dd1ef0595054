// A button that would switch a pipe's exit; levels carry it, it does nothing.
#pragma once
#include "platform/Component.h"

class PipeChangeExitButton : public Component {};

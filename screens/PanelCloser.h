// Closes the panel it sits on: its ClosePanel operation destroys the panel's object. The close button of
// an on-demand panel binds to it.
#pragma once
#include "platform/Component.h"

class PanelCloser : public Component {
 public:
  void ClosePanel();
};

// The pause popup: game time stands still while it is open; a tap anywhere on it closes it.
#pragma once
#include "framework/UISingletonScreen.h"
#include "platform/ui/PointerHandler.h"

class PausedScreen : public UISingletonScreen<PausedScreen>, public PointerHandler {
 public:
  void Start() override;
  void OnDestroy() override;

  unsigned HandledPointerEvents() const override { return kClick; }
  void OnPointerClick(const PointerEventData&) override;

 private:
  // Game time is held while the popup is open, whatever else sets the time scale meanwhile (the settings
  // screen closing over it sets it to 1).
  bool m_holdsTime = false;
};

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
};

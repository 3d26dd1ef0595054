// Sound in the frame loop: opens the device (unless headless), moves playback on by each frame's real
// step, and adds "audio": {"playing": [clip names], "volume": listener volume} to the dump.
#pragma once
#include "platform/Engine.h"

class AudioModule : public EngineModule {
 public:
  static constexpr int kModuleOrder = 900;

  static AudioModule& Get();
  static void Install();
  static void Uninstall();  // stops every sound and lets the device go

  const char* ModuleName() const override { return "Audio"; }
  void OnAnimate(float dt, float unscaledDt) override;

 private:
  AudioModule() = default;
};

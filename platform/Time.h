// Game time (scaled), real time (unscaled), the frame step and the fixed physics step.
#pragma once
#include <cstdint>

class Time {
 public:
  static constexpr float FixedDeltaTime = 0.02f;

  // Game time: scaled by the time scale. Inside a physics-step update it reads the fixed-step time.
  static float GameTime();
  static float DeltaTime();           // this frame's scaled step (the fixed step inside physics updates)
  static float RealTime();            // unscaled seconds since start
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // 0 freezes game time and physics
  static int64_t FrameCount();
  static bool InPhysicsStep();

  // Wall-clock milliseconds since the Unix epoch; on the virtual clock, the start moment plus real time.
  static int64_t NowUnixMs();
  static void UseVirtualClock(bool on);
  static bool VirtualClock();

  // Driven by the engine loop only.
  struct Driver {
    static void BeginFrame(float step);
    static void BeginPhysicsStep(float fixedTime);
    static void EndPhysicsStep();
    static float FixedTime();
    static void SetFixedTime(float t);
    static void Reset();
  };
};

// Game time (scaled), real time (unscaled), the frame step and the fixed physics step.
#pragma once
#include <cstdint>
#include <string>

class Time {
 public:
  static constexpr float FixedDeltaTime = 0.02f;

  // Game time: scaled by the time scale. Inside a physics-step update it reads the fixed-step time.
  static float GameTime();
  static float DeltaTime();           // this frame's scaled step (the fixed step inside physics updates)
  static float RealTime();            // unscaled seconds since start
  static float UnscaledDeltaTime();
  // The scale game time runs at: the one set, or 0 while anything holds game time.
  static float TimeScale();
  static void SetTimeScale(float scale);  // 0 freezes game time and physics
  // Holds game time still whatever the scale is set to, until released as often as held: the
  // application out of sight, a pause popup. Setting the scale under a hold takes effect after it.
  static void Hold(const std::string& source);
  static void Release(const std::string& source);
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

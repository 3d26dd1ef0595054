// Processor time of this thread spent in each stage of the frame, for benchmarks and tools. Off by default,
// when a Scope costs one branch. Scopes nest: time in an inner scope counts for its stage only, not for
// the stage around it (the water's step inside the physics step counts as water).
#pragma once
#include <cstdint>

class StageClock {
 public:
  enum Stage {
    Input,    // input modules
    Physics,  // fixed updates and the physics step, but for the water's step
    Water,    // the particle water's step
    Logic,    // starts, updates, waits, animation, late updates, end of frame, destroys
    Picture,  // pictures painted for drawing in late updates: the water's, dug ground
    Draw,     // drawing: the renderer and every module's draw
    kStages
  };
  static const char* Name(Stage s);

  static void SetOn(bool on);  // switched on, the counts start afresh; off, they stay to be read
  static bool On() { return s_on; }
  static double Ms(Stage s);  // since it was switched on
  static void Reset();

  // Where the time comes from: nanoseconds of this thread's processor time unless set; nullptr puts
  // that back. Tests give a clock of their own so that what is booked where does not hang on the load.
  using Clock = int64_t (*)();
  static void SetClock(Clock clock);

  class Scope {
   public:
    explicit Scope(Stage s);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool m_on;
    int m_outer = -1;
  };

 private:
  static bool s_on;
};

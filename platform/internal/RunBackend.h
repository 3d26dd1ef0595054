// The two ways a run drives its frames, behind the one loop of RunLoop.
//   HeadlessRun: no window and no audio device; drawing goes to an offscreen surface; every frame is the
//                fixed 1/60 s on the virtual clock, so a run is reproducible.
//   WindowedRun: a window on the real clock, each frame as long as the last one took; driven by a script
//                (or with no display to open the window on, drawing offscreen) it steps the fixed 1/60 s.
#pragma once
#include <memory>
#include <string>

class RunBackend {
 public:
  virtual ~RunBackend() = default;
  static std::unique_ptr<RunBackend> Make(bool headless, bool scripted);

  // The platform up (the clock, the window or the offscreen surface, sound, the debug console).
  virtual bool Start(std::string& error) = 0;
  // Window and input events; false once the player closed the window.
  virtual bool Pump() = 0;
  // The length of the next frame in seconds.
  virtual float Step() = 0;
  // True when nothing is on a display: a run with no end of its own would go on unseen.
  virtual bool Offscreen() const = 0;
  virtual void Stop() = 0;
};

/*
 * Holds the game's clocks in one shared state that the driver advances and the getters read.
 * BeginFrame moves real and game time by the frame's step; between BeginPhysicsStep and
 * EndPhysicsStep the game-time getters answer with the fixed step instead.
 */
#include "platform/Time.h"

#include <chrono>
#include <set>

namespace {
struct Clock {
  double gameTime = 0, realTime = 0, fixedTime = 0;
  float delta = 0, unscaledDelta = 0, scale = 1;
  int64_t frame = 0;
  bool inPhysics = false;
  bool virtualClock = false;
  int64_t startUnixMs = 0;
  // A multiset, so two holds by one source need two releases; Release erases a single entry
  // through its iterator, as erasing by value would drop both.
  std::multiset<std::string> holds;
};
Clock& C() {
  static Clock c;
  return c;
}
int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

float Time::GameTime() { return C().inPhysics ? float(C().fixedTime) : float(C().gameTime); }
float Time::DeltaTime() { return C().inPhysics ? FixedDeltaTime : C().delta; }
float Time::RealTime() { return float(C().realTime); }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
float Time::TimeScale() { return C().holds.empty() ? C().scale : 0; }
void Time::SetTimeScale(float scale) { C().scale = scale < 0 ? 0 : scale; }
void Time::Hold(const std::string& source) { C().holds.insert(source); }
void Time::Release(const std::string& source) {
  auto it = C().holds.find(source);
  if (it != C().holds.end()) C().holds.erase(it);
}
int64_t Time::FrameCount() { return C().frame; }
bool Time::InPhysicsStep() { return C().inPhysics; }

int64_t Time::NowUnixMs() {
  if (!C().virtualClock) return WallMs();
  return C().startUnixMs + int64_t(C().realTime * 1000.0);
}
void Time::UseVirtualClock(bool on) {
  C().virtualClock = on;
  // Backdated by the real time already run, so the virtual clock carries on from the present:
  // after 5 s the start lies 5000 ms back, and adding realTime gives now.
  C().startUnixMs = WallMs() - int64_t(C().realTime * 1000.0);
}
bool Time::VirtualClock() { return C().virtualClock; }

void Time::Driver::BeginFrame(float step) {
  Clock& c = C();
  c.frame++;
  c.unscaledDelta = step;
  const float scale = TimeScale();
  c.delta = step * scale;
  c.realTime += step;
  // Summed in double, as small steps added to a large float would lose precision.
  c.gameTime += double(step) * scale;
}
void Time::Driver::BeginPhysicsStep(float fixedTime) {
  C().inPhysics = true;
  C().fixedTime = fixedTime;
}
void Time::Driver::EndPhysicsStep() { C().inPhysics = false; }
float Time::Driver::FixedTime() { return float(C().fixedTime); }
void Time::Driver::SetFixedTime(float t) { C().fixedTime = t; }
void Time::Driver::Reset() {
  bool v = C().virtualClock;
  // Drops the holds too; only the choice of clock survives, with its start moment taken anew.
  C() = Clock{};
  C().scale = 1;
  Time::UseVirtualClock(v);
}

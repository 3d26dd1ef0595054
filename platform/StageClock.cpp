/*
 * Charges processor time to one stage at a time: opening or closing a Scope books the time since
 * the last switch to the stage that was current, then switches. Scopes must therefore close in the
 * reverse order of opening.
 */
#include "platform/StageClock.h"

#include <ctime>

bool StageClock::s_on = false;

namespace {
int64_t g_ns[StageClock::kStages] = {};
int g_current = -1;  // the stage being timed, -1 outside every scope
int64_t g_since = 0;

int64_t ThreadCpuNs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}
StageClock::Clock g_clock = ThreadCpuNs;
int64_t Now() { return g_clock(); }
// Books the time since the last switch to the current stage.
void Book(int64_t now) {
  // Physics from 0 to 60 with water inside it from 30 to 50 books 40 to physics and 20 to water.
  if (g_current >= 0) g_ns[g_current] += now - g_since;
  g_since = now;
}
}  // namespace

const char* StageClock::Name(Stage s) {
  static const char* const names[kStages] = {"input", "physics", "water", "logic", "picture", "draw"};
  return s >= 0 && s < kStages ? names[s] : "?";
}

void StageClock::SetOn(bool on) {
  if (on && !s_on) Reset();
  s_on = on;
}

double StageClock::Ms(Stage s) { return s >= 0 && s < kStages ? double(g_ns[s]) * 1e-6 : 0.0; }

void StageClock::SetClock(Clock clock) { g_clock = clock ? clock : ThreadCpuNs; }

void StageClock::Reset() {
  for (int64_t& v : g_ns) v = 0;
  g_current = -1;
}

StageClock::Scope::Scope(Stage s) : m_on(s_on) {
  if (!m_on) return;
  Book(Now());
  m_outer = g_current;
  g_current = s;
}

StageClock::Scope::~Scope() {
  if (!m_on) return;
  Book(Now());
  g_current = m_outer;
}

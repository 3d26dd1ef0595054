// Clocks for benchmarks that time their own steps: this thread's processor time, which a loaded machine
// inflates less than the wall clock (other programs' time is not counted), and the wall clock, which is
// what a player waits for. Both in milliseconds.
#pragma once
#include <ctime>

inline double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline double WallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

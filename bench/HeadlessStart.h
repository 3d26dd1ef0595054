// Starts the headless platform for a benchmark that draws or plays, and empties the scene. A platform
// that cannot start skips the benchmark with its error instead of measuring nothing.
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"
#include "platform/PlatformRuntime.h"

inline bool StartHeadless(benchmark::State& state) {
  std::string error;
  if (!PlatformRuntime::Start(true, error)) {
    state.SkipWithError(error.c_str());
    return false;
  }
  Engine::Get().Reset();
  return true;
}

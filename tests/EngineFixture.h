// A fresh engine for each test: empty scene, time at zero, scale 1, in-memory store, quiet log.
#pragma once
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Time.h"

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    Log::ClearCaptured();
    Engine::Get().Reset();
    Time::SetTimeScale(1);
    PrefStore::OpenInMemory();
  }
  void TearDown() override {
    Engine::Get().Reset();
    Time::SetTimeScale(1);
  }
  // Runs n frames of 1/60 s.
  static void Frames(int n) {
    for (int i = 0; i < n; i++) Engine::Get().Frame(Engine::kHeadlessStep);
  }
  static void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }
};

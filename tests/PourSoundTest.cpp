/*
 * Drives a pipe's water spawner through the engine's frame loop and checks the pour sound by
 * looking at the mixer's voices. The scene starts from a reset engine with the water and audio
 * modules installed, and tears them down at the end, since all of these are global. The test then
 * moves time on step by step, so each check builds on the state the earlier ones left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/PourSound.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"

namespace {
struct PourScene {
  PourScene() {
    Log::SetQuiet(true);
    Engine::Get().Reset();
    Time::SetTimeScale(1);
    PrefStore::OpenInMemory();
    WaterSystem::Install();
    AudioModule::Install();
  }
  ~PourScene() {
    AudioModule::Uninstall();
    WaterSystem::Uninstall();
    PhysicsWorld::Uninstall();
    Engine::Get().Reset();
  }
  static void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame at 60 a second, so 0.05 gives 3 frames and 2.5 gives
    // 150.
    for (int i = 0; i < int(s * 60 + 0.5f); i++) Engine::Get().Frame(Engine::kHeadlessStep);
  }
  static int Pours() {
    // Counts by clip name alone, so a loop that is paused or fading out still counts.
    const auto& voices = AudioMixer::Get().Voices();
    return int(std::count_if(voices.begin(), voices.end(),
                             [](const AudioMixer::Voice& v) { return v.clip->Name() == "pipe_pour"; }));
  }
};
}  // namespace

TEST(PourSound, OneLoopPerPipeWhileItPoursFadingOutWhenItStops) {
  PourScene scene;
  SceneObject* o = SceneObject::Create("Pipe");
  auto* spawner = o->AddComponent<WaterSpawner>();
  spawner->DefaultCount = 1000;
  spawner->LifeTime = 0.5f;
  auto* sound = o->AddComponent<PourSound>();
  PourScene::Seconds(0.2f);
  EXPECT_EQ(PourScene::Pours(), 0);  // a pipe that waits is silent

  spawner->Start();
  PourScene::Seconds(0.5f);
  EXPECT_EQ(PourScene::Pours(), 1);
  spawner->Start();  // poured again while pouring: still one loop
  PourScene::Seconds(2.5f);  // longer than the clip: the loop goes on
  EXPECT_EQ(PourScene::Pours(), 1);
  EXPECT_TRUE(sound->Playing());

  // Under the pause the loop waits where it is, and goes on after it.
  auto pourVoice = [] {
    // Returns a copy, so held keeps its elapsed value while later frames move the mixer on.
    for (const auto& v : AudioMixer::Get().Voices())
      if (v.clip->Name() == "pipe_pour") return v;
    return AudioMixer::Voice{};
  };
  Time::Hold("pause");
  PourScene::Seconds(0.2f);
  const AudioMixer::Voice held = pourVoice();
  EXPECT_TRUE(held.paused);
  PourScene::Seconds(0.5f);
  EXPECT_EQ(pourVoice().elapsed, held.elapsed);
  Time::Release("pause");
  PourScene::Seconds(0.1f);
  EXPECT_FALSE(pourVoice().paused);
  EXPECT_NE(pourVoice().elapsed, held.elapsed);  // moving again
  EXPECT_EQ(PourScene::Pours(), 1);

  spawner->Stop();
  PourScene::Seconds(0.05f);
  EXPECT_EQ(PourScene::Pours(), 1);  // fading out
  PourScene::Seconds(0.3f);
  EXPECT_EQ(PourScene::Pours(), 0);

  spawner->Start();
  PourScene::Seconds(0.2f);
  ASSERT_EQ(PourScene::Pours(), 1);
  // No frame runs between this and the count, so the voice has to go at once, without the fade
  // that Stop gives.
  o->SetActive(false);  // the pipe gone: its loop ends with it
  EXPECT_EQ(PourScene::Pours(), 0);
}

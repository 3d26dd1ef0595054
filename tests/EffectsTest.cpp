/*
 * Checks small visual effects by setting up their components in a scene, running fixed frames of
 * 1/60 s and reading back the values they change. The camera shake is tried both on a bare object
 * and through a won game, together with the flash it switches on. The rest cover removal after a
 * delay of scaled time, a pulsing fill colour, and colours and rotations copied to bound objects.
 */
#include <cmath>

#include "ScreensFixture.h"
#include "gameplay/AlignToView.h"
#include "gameplay/AlphaChannelPicker.h"
#include "gameplay/AutoDestroy.h"
#include "gameplay/CameraShake.h"
#include "gameplay/ParticleModify.h"
#include "platform/SceneObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/water/WaterSpawner.h"

namespace {

class EffectsTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    AnimModule::Install();  // the flash's fade
  }
};

TEST_F(EffectsTest, AShakeTurnsTheViewUnderAFadingFlashAndDiesAway) {
  SceneObject* cam = SceneObject::Create("Cam");
  cam->SetLocalPosition({1, 2, 0});
  auto* shake = cam->AddComponent<CameraShake>();
  shake->shakeAmount = 3;
  shake->shakeDuration = 0.5f;
  SceneObject* flashObject = SceneObject::Create("Flash");
  auto* flash = flashObject->AddComponent<SpriteRenderer>();
  flashObject->SetActive(false);
  shake->Flash = flash;
  Frames(1);
  // The resting amount is checked after a frame has run; later shakes start again from it.
  EXPECT_FLOAT_EQ(shake->defaultShake, 3);

  shake->ShakeIt();
  EXPECT_TRUE(shake->isRunning);
  EXPECT_TRUE(flashObject->ActiveSelf());
  float moved = 0;
  // 20 frames are a third of a second, so the shake of 0.5 s is still running when the loop ends.
  for (int i = 0; i < 20; i++) {
    Frames(1);
    moved = std::max(moved, std::fabs(cam->LocalPosition().x - 1));
    EXPECT_FLOAT_EQ(cam->LocalPosition().y, 2);
  }
  EXPECT_GT(moved, 0.01f);
  // Turning the view by at most 3 degrees moves a point at kDistance sideways by at most kDistance
  // * tan(3°), about 0.052 * kDistance.
  EXPECT_LT(moved, CameraShake::kDistance * std::tan(3.0f * 3.14159f / 180));
  EXPECT_LT(flash->Color.a, 0.95f);  // fading toward half
  EXPECT_LT(shake->shakeAmount, 3);

  // Again while it runs: the values start over, the running shake carries them, the flash goes on fading.
  float alpha = flash->Color.a;
  // shakeAmount has dropped below 3 by now, so a startAmount of 3 shows that a restart takes the
  // resting amount and not the decayed one.
  shake->ShakeIt();
  EXPECT_FLOAT_EQ(shake->startAmount, 3);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.5f);
  Frames(1);
  EXPECT_LE(flash->Color.a, alpha);
  Seconds(3);
  EXPECT_FALSE(shake->isRunning);
  EXPECT_FALSE(flashObject->ActiveSelf());
  EXPECT_NEAR(cam->LocalPosition().x, 1, 0.05f);
}

TEST_F(EffectsTest, AWinShakesTheGameCamera) {
  GamePlay* game = StartGame(0);
  auto* shake = game->GameCamera->Object()->GetComponent<CameraShake>();
  ASSERT_NE(shake, nullptr);
  EXPECT_FALSE(shake->isRunning);
  game->GameSuccess();
  EXPECT_TRUE(shake->isRunning);
  EXPECT_TRUE(shake->Flash->Object()->ActiveSelf());
}

TEST_F(EffectsTest, AnEffectRemovesItselfAfterItsDelayOfGameTime) {
  auto* stays = SceneObject::Create("Frozen")->AddComponent<AutoDestroy>();
  // A Ref turns false once its object is destroyed, so it can be tested after the removal, where a
  // raw pointer would dangle.
  Ref<SceneObject> frozen = stays->Object();
  Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_TRUE(frozen);
  Time::SetTimeScale(1);
  Ref<SceneObject> fx = SceneObject::Create("Fx")->AddComponent<AutoDestroy>()->Object();
  Seconds(0.25f);
  EXPECT_TRUE(fx);
  // 15 frames and then 6 make 0.35 s of game time, so the delay ends between 0.25 s and 0.35 s.
  // The frozen object goes in the same span because its second at scale 0 did not count.
  Seconds(0.1f);
  EXPECT_FALSE(fx);
  EXPECT_FALSE(frozen);
}

TEST_F(EffectsTest, TheWatersFillColourPulses) {
  auto* spawner = SceneObject::Create("Spawner")->AddComponent<WaterSpawner>();
  spawner->FillColor.a = 0.995f;
  auto* picker = spawner->Object()->AddComponent<AlphaChannelPicker>();
  picker->WSpawner = spawner;
  Frames(1);
  // The step is 0.01 a frame. From 0.995 the alpha passes 1 to reach 1.005 before the direction
  // flips, and ten steps down then give 0.905; it is not clamped at 1.
  EXPECT_NEAR(spawner->FillColor.a, 1.005f, 1e-5f);
  EXPECT_EQ(picker->wise, -1);
  EXPECT_NEAR(picker->color.a, 1.005f, 1e-5f);
  Frames(10);
  EXPECT_NEAR(spawner->FillColor.a, 0.905f, 1e-4f);
}

TEST_F(EffectsTest, TintAndTurnFollowTheirBindings) {
  auto* a = SceneObject::Create("A")->AddComponent<ParticleSystem>();
  auto* b = SceneObject::Create("B")->AddComponent<ParticleSystem>();
  auto* modify = SceneObject::Create("Modify")->AddComponent<ParticleModify>();
  modify->PsrColorNeedSets = {a, b};
  modify->SetColor(Color::Hex(0x804020));
  EXPECT_EQ(a->Tint, Color::Hex(0x804020));
  EXPECT_EQ(b->Tint, Color::Hex(0x804020));

  auto* cam = SceneObject::Create("Cam")->AddComponent<Camera>();
  cam->Object()->SetRotation(12);
  auto* align = SceneObject::Create("Label")->AddComponent<AlignToView>();
  align->AlignToCamera = cam;
  Frames(1);
  EXPECT_FLOAT_EQ(align->Object()->Rotation(), 12);
}

}  // namespace

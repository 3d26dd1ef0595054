#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/PlatformRuntime.h"
#include "platform/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/water/MetaballRenderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSystem.h"
#include "tests/EngineFixture.h"

namespace {
// Headless output, a camera at the origin, physics with water, and a pool resting in a box.
class MetaballRendererTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string error;
    ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
    SceneObject::Create("Camera")->AddComponent<Camera>()->BackgroundColor = Color(0.2f, 0.3f, 0.1f);
    WaterSystem::Install();
    SceneObject* floor = SceneObject::Create("Floor");
    floor->SetPosition({0, -6, 0});
    floor->AddComponent<BoxCollider2D>()->SetSize({8, 0.4f});
    water = SceneObject::Create("Water")->AddComponent<MetaballRenderer>();
    for (int k = 0; k < 120; ++k) {
      WaterParticle* p = WaterSystem::Get()->Acquire();
      p->LifeTime = 0;
      p->Object()->SetPosition({-2.0f + float(k % 20) * 0.19f, -5.6f + float(k / 20) * 0.19f, 0});
      p->Object()->SetActive(true);
      particles.push_back(p);
    }
  }
  void TearDown() override {
    EngineFixture::TearDown();
    WaterSystem::Uninstall();
    PhysicsWorld::Uninstall();
    PlatformRuntime::Shutdown();
  }
  MetaballRenderer* water = nullptr;
  std::vector<WaterParticle*> particles;
};

bool SamePicture(const Image& a, const Image& b) {
  return !a.Empty() && a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Data(), b.Data(), size_t(a.Width()) * size_t(a.Height()) * 4) == 0;
}
}  // namespace

// Water that has not moved (the game frozen) is drawn again from the picture it has, not painted anew;
// it still shows, and the first move paints it again.
TEST_F(MetaballRendererTest, StillWaterIsDrawnAgainWithoutBeingPaintedAndAMovePaintsIt) {
  Frames(5);
  Time::SetTimeScale(0);
  Frames(2);  // the splashes of the pour are gone with the last moving frame
  const int painted = water->FramesPainted();
  const Image frozen = Renderer::Get().CaptureFrame();
  Frames(3);
  EXPECT_EQ(water->FramesPainted(), painted);
  EXPECT_TRUE(SamePicture(Renderer::Get().CaptureFrame(), frozen));
  particles[0]->SetPosition(particles[0]->Position() + Vec2{0, 1.5f});  // lifted out of the pool
  Frames(1);
  EXPECT_EQ(water->FramesPainted(), painted + 1);
  EXPECT_FALSE(SamePicture(Renderer::Get().CaptureFrame(), frozen));
}

// A fast drop stopped short by the pool splashes; the pool resting there does not. Whether one drop
// loses enough of its speed within a single frame hangs on how it meets the particles it lands on, so
// three fall, onto different places.
TEST_F(MetaballRendererTest, AFallingDropSplashesWhereItLandsAndRestingWaterDoesNot) {
  Seconds(1.5f);
  EXPECT_EQ(water->SplashesStarted(), 0);
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    WaterParticle* drop = WaterSystem::Get()->Acquire();
    drop->LifeTime = 0;
    drop->Object()->SetPosition({x, 4, 0});
    drop->Object()->SetActive(true);
  }
  Seconds(1.5f);
  EXPECT_GT(water->SplashesStarted(), 0);
}

#include "ScreensFixture.h"
#include "device/AudioManager.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"

namespace {

class ButtonSoundTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    AudioModule::Install();  // sounds end as the frames go by
  }
  void TearDown() override {
    AudioModule::Uninstall();
    ScreensFixture::TearDown();
  }
  static int TapsPlaying() {
    int n = 0;
    for (auto& ref : AudioManager::Instance()->AudioSourceList())
      if (AudioSource* s = ref.Get(); s && s->IsPlaying() && s->Clip() && s->Clip()->Name() == "按钮") n++;
    return n;
  }
};

TEST_F(ButtonSoundTest, EveryKindOfButtonPlaysTheTap) {
  StartGame(0);
  Ui()->ShowSettingScreen();
  Frames(1);
  // Built on the canvas, made from a template, a toggle with a listener of its own, and one of the
  // economy's buttons (it opens the shop, so it goes last).
  for (const char* path : {"Canvas/GameScreen/TopRight/Retry", "Canvas/Top/SettingScreen/Panel/Vibration/Switch",
                           "Canvas/MainScreen/Settings/Panel/Sound", "Canvas/GameScreen/Skin"}) {
    SCOPED_TRACE(path);
    Seconds(0.5f);
    ASSERT_EQ(TapsPlaying(), 0);
    SceneObject* o = Scene::Current().Find(path);
    ASSERT_NE(o, nullptr);
    o->GetComponent<Button>()->OnClick.Invoke();
    EXPECT_EQ(TapsPlaying(), 1);
  }
}

}  // namespace

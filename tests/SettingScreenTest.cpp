/*
 * Opens the setting and pause popups over a running level and checks what a press changes: game
 * time, digging, stored preferences, volume and the pictures shown. Most tests start a level, let
 * Open show the screen and run one frame, then fire a button's click event by its object path. The
 * home screen's button is looked up from the scene root instead. The last test needs the platform
 * runtime started, because it compares rendered pixels before and after the popup opens.
 */
#include <string>

#include "ScreensFixture.h"
#include "platform/PlatformRuntime.h"
#include "platform/Scene.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/Renderer.h"
#include "platform/terrain/DragStamp.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "screens/PausedScreen.h"
#include "screens/SettingScreen.h"

namespace {

class SettingScreenTest : public ScreensFixture {
 protected:
  // The frame after ShowSettingScreen lets the new screen start before a test reads its fields.
  // The result is null when no SettingScreen stands under Top.
  SettingScreen* Open() {
    Ui()->ShowSettingScreen();
    Frames(1);
    return Ui()->Top->GetComponentInChildren<SettingScreen>();
  }
  // Raises the click event directly, so no pointer position or hit test takes part. The path is
  // relative to the screen's own object.
  static void Press(SettingScreen* s, const char* path) {
    s->Object()->Find(path)->GetComponent<Button>()->OnClick.Invoke();
  }
};

TEST_F(SettingScreenTest, GameTimeAndDiggingStopWhileItIsOpen) {
  GamePlay* game = StartGame(1);
  SettingScreen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Time::TimeScale(), 0);
  EXPECT_FALSE(game->DragToSlice->Enabled());
  float before = Time::GameTime();
  Frames(30);
  // Exact float equality holds here: at a scale of 0 the 30 frames add nothing to game time.
  EXPECT_EQ(Time::GameTime(), before);

  // Closed over a pause popup, it gives digging back, but time only comes back with the popup's close.
  Ui()->ShowPausedScreen();
  Frames(1);
  // Both screens are open at this point, the setting screen under Top and the pause popup under
  // Popup, so the pointer taken from Open still serves.
  Press(screen, "Panel/Close");
  Frames(1);
  EXPECT_EQ(Ui()->Top->ChildCount(), 0);
  EXPECT_TRUE(game->DragToSlice->Enabled());
  EXPECT_EQ(Time::TimeScale(), 0);
  Frames(30);
  EXPECT_EQ(Time::GameTime(), before);
  SceneObject::Destroy(Ui()->Popup->GetComponentInChildren<PausedScreen>()->Object());
  Frames(2);
  EXPECT_EQ(Time::TimeScale(), 1);
  EXPECT_GT(Time::GameTime(), before);
}

TEST_F(SettingScreenTest, TheSoundSwitchFollowsTheMasterVolumeAndStoresTheSetting) {
  // The volume decides first. At 0 the press turns sound on, at 1 it turns it off, whatever was
  // stored. In between, the stored setting stays and the volume snaps to it: 0.5 with true stored
  // ends at 1, 0.5 with false ends at 0.
  const struct {
    float volume;  // set elsewhere before the press
    bool stored;
    bool storedAfter;
  } cases[] = {{0, false, true}, {1, true, false}, {0.5f, true, true}, {0.5f, false, false}};
  StartGame(1);
  SettingScreen* screen = Open();
  for (const auto& c : cases) {
    Game::User().SoundEnable.SetValue(c.stored);
    AudioListener::SetVolume(c.volume);
    Press(screen, "Panel/Sound/Switch");
    EXPECT_EQ(Game::User().SoundEnable.Value(), c.storedAfter) << c.volume;
    // The default of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(PrefStore::GetInt(AttrName::SoundEnable, -1), c.storedAfter ? 1 : 0) << c.volume;
    EXPECT_EQ(AudioListener::Volume(), c.storedAfter ? 1.0f : 0.0f) << c.volume;
    EXPECT_EQ(screen->SoundImage->SpriteName, c.storedAfter ? screen->SoundOnSprite : screen->SoundOffSprite);
    EXPECT_EQ(screen->SoundAnim->GetCurrentState(), c.storedAfter ? "On" : "Off") << c.volume;
  }
}

TEST_F(SettingScreenTest, TheVibrationSwitchFlipsTheStoredSetting) {
  StartGame(1);
  SettingScreen* screen = Open();
  EXPECT_EQ(screen->VibratorAnim->GetCurrentState(), "On");  // on by default, shown at once
  // The picture is remembered rather than named, so the test still holds when the art is renamed.
  std::string onPicture = screen->VibratorImage->SpriteName;
  Press(screen, "Panel/Vibration/Switch");
  EXPECT_FALSE(Game::User().VibratorEnable.Value());
  EXPECT_EQ(PrefStore::GetInt(AttrName::VibratorEnable, -1), 0);
  EXPECT_EQ(screen->VibratorAnim->GetCurrentState(), "Off");
  // On and off look different.
  EXPECT_NE(screen->VibratorImage->SpriteName, onPicture);
  Press(screen, "Panel/Vibration/Switch");
  EXPECT_EQ(PrefStore::GetInt(AttrName::VibratorEnable, -1), 1);
  EXPECT_EQ(screen->VibratorImage->SpriteName, onPicture);
}

TEST_F(SettingScreenTest, TheHomeScreensVibrationButtonShowsOffDifferently) {
  StartGame(1);
  SceneObject* button = Scene::Current().Find("Canvas/MainScreen/Settings/Panel/Vibrate");
  ASSERT_NE(button, nullptr);
  UiImage* icon = button->Find("Icon")->GetComponent<UiImage>();
  std::string onPicture = icon->SpriteName;
  button->GetComponent<Button>()->OnClick.Invoke();
  EXPECT_FALSE(Game::User().VibratorEnable.Value());
  EXPECT_NE(icon->SpriteName, onPicture);
  // A different name could still point at no picture, so the off sprite is looked up as well.
  EXPECT_NE(Renderer::Get().FindSprite(icon->SpriteName), nullptr);
}

// The pause screen dims the whole screen, top to bottom (a picture without a sprite kept a square's
// aspect and dimmed only a band across the middle).
TEST_F(SettingScreenTest, ThePauseScreenDimsTheWholeScreen) {
  std::string error;
  ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
  // Shuts the runtime down on each way out, including the early return of a failed ASSERT. It is
  // declared after the start has succeeded, so a failed start is not shut down here.
  struct Stop {
    ~Stop() { PlatformRuntime::Shutdown(); }
  } stop;
  StartGame(1);
  Frames(2);
  Renderer& r = Renderer::Get();
  Vec2 out = r.OutputSize();
  const Vec2 places[] = {{800, 300}, {100, 1200}, {540, 1860}};  // sky, dirt, grass (reference pixels)
  // Scales a point of the 1080 x 1920 reference to the real output and sums its three channels.
  // With an output of 540 x 960, (800, 300) reads pixel (400, 150).
  auto brightness = [&](Vec2 at) {
    Rgba p = r.ReadPixel(int(at.x * out.x / 1080), int(at.y * out.y / 1920));
    return int(p.r) + int(p.g) + int(p.b);
  };
  int before[3];
  for (int i = 0; i < 3; i++) before[i] = brightness(places[i]);
  Ui()->ShowPausedScreen();
  Seconds(0.5f);  // real time: its clip runs while game time stands still
  Frames(1);
  // Each spot must lose more than a quarter of its brightness: from 400 the bound is 300, so 299
  // passes and 300 fails.
  for (int i = 0; i < 3; i++) EXPECT_LT(brightness(places[i]), before[i] * 3 / 4) << places[i].y;
}

}  // namespace

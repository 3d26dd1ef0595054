/*
 * Drives the pool of audio sources behind the game's sounds, and the button that switches sound on
 * and off. A sound takes an idle source or adds one, and a source goes idle on a frame after its
 * clip ends. The tests play sounds, move time on with Frames or Seconds, and read the pool back as
 * a row of enabled flags. The listener volume and the installed audio module outlast a single
 * test, so the fixture sets both up and puts them back.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "device/AudioManager.h"
#include "device/SoundButton.h"
#include "platform/SceneObject.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

namespace {

class AudioManagerTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AudioModule::Install();
    AudioListener::SetVolume(1);
  }
  void TearDown() override {
    GameFixture::TearDown();
    // The volume is static state and some tests leave it at 0, which would otherwise carry over
    // into whatever runs next in this process.
    AudioListener::SetVolume(1);
    AudioModule::Uninstall();
  }
  // A started manager, as the scene has it once its first frame has run.
  static AudioManager* Manager() {
    auto* m = SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
    Frames(1);
    return m;
  }
  // One flag per pool entry, in list order, so the result shows the pool's size as well: {true,
  // false, true} is three sources with the middle one idle. A reference whose source is gone
  // counts as false.
  static std::vector<bool> Busy(const AudioManager* m) {
    std::vector<bool> out;
    for (auto& s : m->AudioSourceList()) out.push_back(s && s->Enabled());
    return out;
  }
  // Counts captured log lines of any level that contain the text. A line that holds it twice still
  // counts once.
  static int Lines(const std::string& text) {
    int n = 0;
    for (auto& [level, line] : Log::Captured()) n += line.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(AudioManagerTest, APoolPastThreeLosesEveryIdleSourceWhenASoundEnds) {
  AudioManager* m = Manager();
  ASSERT_EQ(AudioManager::Instance(), m);
  ASSERT_NE(m->BaseSource(), nullptr);
  EXPECT_EQ(m->BaseSource()->Object()->Name(), "BaseAudioSource");
  EXPECT_EQ(m->BaseSource()->Object()->Parent(), m->Object());

  m->PlaySound("按钮", 1);  // the shortest: it ends first
  m->PlaySound("level_complete", 1);
  m->PlaySound("car_reward_get", 1);
  m->PlaySound("coin_reward_open", 1);
  ASSERT_EQ(Busy(m), (std::vector<bool>{true, true, true, true}));
  // The Ref turns false when its source is destroyed, which a raw pointer could not show.
  Ref<AudioSource> tap = m->AudioSourceList()[0].Get();
  EXPECT_EQ(tap->Object()->Parent(), m->Object());

  // 0.25 s is past the tap (at most 0.12 s) but short of coin_reward_open (at least 0.45 s), so
  // exactly one of the four has ended.
  Seconds(0.25f);
  EXPECT_EQ(Busy(m), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(tap);  // its object is gone, not just dropped from the list

  // Down to three: the rest end and stay in the pool, idle.
  Seconds(1.5f);
  EXPECT_EQ(Busy(m), (std::vector<bool>{false, false, false}));
}

TEST_F(AudioManagerTest, UpToThreeSourcesSurviveAndAreReusedInListOrder) {
  AudioManager* m = Manager();
  m->PlaySound("level_complete", 1);
  m->PlaySound("按钮", 1);
  m->PlaySound("car_reward_get", 1);
  // Raw pointers are enough for comparing identity here, because a pool of three keeps its
  // sources.
  std::vector<AudioSource*> pool;
  for (auto& s : m->AudioSourceList()) pool.push_back(s.Get());

  Seconds(0.25f);
  EXPECT_EQ(Busy(m), (std::vector<bool>{true, false, true}));

  m->PlaySound("page_slide", 1);  // takes the idle one in the middle, no new source
  ASSERT_EQ(m->AudioSourceList().size(), 3u);
  EXPECT_EQ(m->AudioSourceList()[1].Get(), pool[1]);
  EXPECT_EQ(pool[1]->Clip()->Name(), "page_slide");
  EXPECT_TRUE(pool[1]->IsPlaying());

  Seconds(1.5f);
  EXPECT_EQ(Busy(m), (std::vector<bool>{false, false, false}));
  // With all three idle, the first in the list is taken.
  m->PlaySound("car_select", 1);
  EXPECT_EQ(Busy(m), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(m->AudioSourceList()[0].Get(), pool[0]);
}

TEST_F(AudioManagerTest, ClipsComeFromTheListThenTheFolderAndAreCachedOnlyWhenFound) {
  // Registered outside the "AudioClip" folder, so a hit on "ding" can come only from the manager's
  // own list.
  const AudioClip* ding =
      AudioClips::Add("Scene/ding", AudioClip("ding", 1, std::vector<int16_t>(4410, 1000)));
  auto* o = SceneObject::Create("AudioManager");
  // Manager() would run the first frame before the list could be filled, so the manager is built
  // by hand.
  auto* m = o->AddComponent<AudioManager>();
  m->audioClips = {ding};
  Frames(1);

  const std::string notListed = "<color=blue> 未序列化该音效 </color>";
  EXPECT_EQ(m->GetClipByName("ding"), ding);
  EXPECT_EQ(Lines(notListed), 0);

  // Not in the list: found in "AudioClip", then cached.
  const AudioClip* slide = AudioClips::Find("AudioClip/page_slide");
  EXPECT_EQ(m->GetClipByName("page_slide"), slide);
  EXPECT_EQ(m->GetClipByName("page_slide"), slide);
  // Two lookups but one line: the second was answered from the cache.
  EXPECT_EQ(Lines(notListed + "page_slide"), 1);

  // Missing: searched again every time, and nothing plays.
  m->PlaySound("no_such_sound", 1);
  EXPECT_EQ(m->GetClipByName("no_such_sound"), nullptr);
  // One failure from PlaySound and one from GetClipByName, so a miss is not remembered.
  EXPECT_EQ(Lines("<color=red> Resources加载失败 </color>no_such_sound"), 2);
  EXPECT_TRUE(m->AudioSourceList().empty());
  EXPECT_EQ(m->PlaySoundLoop("no_such_sound", 1), nullptr);

  m->clipResourcePath = "";
  // car_select does exist under "AudioClip", so the null comes from the changed path. The lookup
  // stops before it tries to load, hence no load failure in the log.
  EXPECT_EQ(m->GetClipByName("car_select"), nullptr);
  EXPECT_EQ(Lines("<color=blue> Resources路径为空 </color>car_select"), 1);
  EXPECT_EQ(Lines("Resources加载失败 </color>car_select"), 0);
}

TEST_F(AudioManagerTest, ALoopHoldsItsSourceUntilTheCallerStopsIt) {
  AudioManager* m = Manager();
  AudioSource* loop = m->PlaySoundLoop("car_select", Vec3{2, 3, 0}, 0.5f);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->Loop());
  EXPECT_FLOAT_EQ(loop->Volume(), 0.5f);
  EXPECT_EQ(loop->Object()->Position().XY(), (Vec2{2, 3}));

  // Ten times the longest car_select may be (0.2 s), so a source freed at its clip's end would
  // show up here.
  Seconds(2);
  EXPECT_TRUE(loop->Enabled());
  EXPECT_TRUE(loop->IsPlaying());

  loop->Stop();
  // The manager switches the stopped source off on its next frame, not inside Stop.
  Frames(1);
  EXPECT_FALSE(loop->Enabled());
  m->PlaySound("按钮", 1);  // a one-shot on the same source no longer loops
  EXPECT_EQ(m->AudioSourceList().size(), 1u);
  // If the flag stayed set from the earlier loop, the tap would repeat and its source would not go
  // back to the pool.
  EXPECT_FALSE(loop->Loop());
}

TEST_F(AudioManagerTest, MutedSoundsStillTakeAndReturnTheirSources) {
  AudioManager* m = Manager();
  auto* o = SceneObject::Create("SoundButton");
  auto* image = o->AddComponent<UiImage>();
  auto* button = o->AddComponent<Button>();
  auto* toggle = o->AddComponent<SoundButton>();
  toggle->img = image;
  toggle->onSprite = "sound_on";
  toggle->offSprite = "sound_off";
  Frames(1);

  // A fresh install starts muted.
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_EQ(image->SpriteName, "sound_off");
  EXPECT_EQ(Engine::Get().Dump()["volume"], 0.0);

  m->PlayButtonSound();
  ASSERT_EQ(Busy(m), (std::vector<bool>{true}));
  AudioSource* s = m->AudioSourceList()[0].Get();
  EXPECT_EQ(s->Clip()->Name(), "按钮");
  EXPECT_TRUE(s->IsPlaying());
  // Muting lowers what is heard and leaves playback running, so the clip still ends and frees its
  // source.
  EXPECT_EQ(s->EffectiveVolume(), 0.0f);
  Seconds(0.25f);
  EXPECT_EQ(Busy(m), (std::vector<bool>{false}));

  button->OnClick.Invoke();
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
  // The default of -1 matches neither state, so a switch that was not stored fails the check.
  EXPECT_EQ(PrefStore::GetInt("SoundEnable", -1), 1);
  EXPECT_EQ(image->SpriteName, "sound_on");

  button->OnClick.Invoke();
  EXPECT_EQ(AudioListener::Volume(), 0.0f);
  EXPECT_EQ(PrefStore::GetInt("SoundEnable", -1), 0);
  EXPECT_EQ(image->SpriteName, "sound_off");
}

// A volume of 0 turns sound on and 1 turns it off, whatever was stored. At 0.5 the stored switch
// is applied again: true gives 1, false gives 0.
TEST_F(AudioManagerTest, TheToggleGoesByTheVolumeHeardNotTheStoredSwitch) {
  struct Case {
    bool stored;
    float volume;
    bool storedAfter;
    float volumeAfter;
  };
  const Case cases[] = {
      {true, 0.0f, true, 1.0f},    // muted from elsewhere: unmutes, the switch stays on
      {false, 1.0f, false, 0.0f},  // heard although stored off: mutes
      {true, 0.5f, true, 1.0f},    // neither 0 nor 1: only the switch decides, once more
      {false, 0.5f, false, 0.0f},
  };
  auto* toggle = SceneObject::Create("SoundButton")->AddComponent<SoundButton>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " " << c.volume);
    Game::User().SoundEnable.SetValue(c.stored);
    // Set after the switch, so this is the volume ToggleSound finds.
    AudioListener::SetVolume(c.volume);
    toggle->ToggleSound();
    EXPECT_EQ(Game::User().SoundEnable.Value(), c.storedAfter);
    EXPECT_EQ(AudioListener::Volume(), c.volumeAfter);
  }
}

TEST_F(AudioManagerTest, TheNewestManagerIsInstanceAndAnOlderOneLeavingKeepsIt) {
  AudioManager* first = Manager();
  AudioManager* second = Manager();
  EXPECT_EQ(AudioManager::Instance(), second);
  EXPECT_EQ(Lines("[AudioManager] Awake"), 2);

  Ref<AudioSource> base = first->BaseSource();
  // Only the component is destroyed, not its object, so the manager itself has to take its base
  // source along.
  Component::Destroy(first);
  Frames(1);
  EXPECT_FALSE(base);
  EXPECT_EQ(AudioManager::Instance(), second);

  SceneObject::Destroy(second->Object());
  Frames(1);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace

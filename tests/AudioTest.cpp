/*
 * Tests the audio layer under the game: the synthesised clips, WAV files, sources, the listener
 * volume and the mixer's recording. Sources are played while Frames and Seconds move the clock in
 * steps of 1/60 s. Results are read from the source itself, the engine's JSON dump, the captured
 * log or a recorded file. What is heard is the source's volume times the listener's, and the
 * listener's is shared by the whole process, so the fixture resets it after each test.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/SceneObject.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PausesWithGame.h"
#include "platform/audio/SoundSynth.h"
#include "tests/EngineFixture.h"
#include "tests/ScratchDir.h"

namespace {
class Audio : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioModule::Install();
  }
  void TearDown() override {
    // The engine goes down while the audio module is still installed; the module is removed last.
    EngineFixture::TearDown();
    AudioListener::SetVolume(1);
    AudioModule::Uninstall();
  }
  // Clip, loop flag and volume are in place before Play, so the first frame already plays as
  // asked. The scene owns the returned source.
  static AudioSource* Source(const char* clip, bool loop = false, float volume = 1) {
    auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->SetClip(AudioClips::Find(clip));
    s->SetLoop(loop);
    s->SetVolume(volume);
    s->Play();
    return s;
  }
};

double PeakDb(const AudioClip& c) {
  int peak = 0;
  for (int16_t s : c.Samples()) peak = std::max(peak, std::abs(int(s)));
  return 20.0 * std::log10(peak / 32768.0);
}
// Root mean square as a share of full scale. The divisor is at least 1, so an empty clip gives 0
// rather than a division by zero.
double Rms(const AudioClip& c) {
  double sum = 0;
  for (int16_t s : c.Samples()) sum += double(s) * s;
  return std::sqrt(sum / double(std::max<size_t>(1, c.Samples().size()))) / 32768.0;
}
}  // namespace

TEST_F(Audio, EveryGameClipIsThereAudibleUnclippedAndSensiblyLong) {
  struct Case {
    const char* path;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {
      {"AudioClip/level_complete", 0.8f, 1.3f},  {"AudioClip/coin_reward_open", 0.45f, 0.8f},
      {"AudioClip/page_slide", 0.2f, 0.4f},      {"AudioClip/car_select", 0.04f, 0.2f},
      {"AudioClip/skin_unlock_select", 0.35f, 0.7f}, {"AudioClip/car_reward_get", 0.8f, 1.3f},
      {"AudioClip/按钮", 0.04f, 0.12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const AudioClip* clip = AudioClips::Find(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
    // The peak check alone would pass a clip with one loud sample and silence around it; this one
    // needs sound through its length.
    EXPECT_GT(Rms(*clip), 0.02);  // clearly audible, not a near-silent buffer
    EXPECT_NEAR(PeakDb(*clip), -3.0, 0.3);
    // Both ends are faded: no click when the clip starts or is cut at its end.
    EXPECT_LT(std::abs(clip->Samples().front()), 300);
    // 300 is under 1% of full scale.
    EXPECT_LT(std::abs(clip->Samples().back()), 300);
  }
  // Synthesising again must give the same samples as the registered clip, so the synthesis may not
  // depend on unseeded randomness or on earlier calls.
  EXPECT_EQ(SoundSynth::LevelComplete().Samples(), AudioClips::Find("AudioClip/level_complete")->Samples());
}

TEST_F(Audio, ToPcmNeverWrapsAroundAtFullScale) {
  auto pcm = SoundSynth::ToPcm({0.0f, 1.0f, -1.0f, 0.5f, 0.0f}, 1.0f);
  // Full scale is kept symmetric at 32767 either way, so -1.0 must not reach -32768.
  for (int16_t s : pcm) EXPECT_GT(s, -32768);
  EXPECT_EQ(SoundSynth::ToPcm({0, 0, 0}), (std::vector<int16_t>{0, 0, 0}));  // silence stays silence
}

TEST_F(Audio, WavWrittenReadsBackTheSameSamples) {
  ScratchDir scratch;
  const std::filesystem::path dir = scratch.Dir();
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    // Six values make six mono frames or three stereo ones, so the same data suits both channel
    // counts.
    AudioClip out("x", channels, {0, 1000, -1000, 32767, -32767, 42});
    std::string file = (dir / ("x" + std::to_string(channels) + ".wav")).string(), error;
    ASSERT_TRUE(out.SaveWav(file, error)) << error;
    AudioClip in;
    ASSERT_TRUE(AudioClip::LoadWav(file, "x", in, error)) << error;
    EXPECT_EQ(in.Channels(), channels);
    EXPECT_EQ(in.Samples(), out.Samples());
  }
  AudioClip in;
  std::string error;
  EXPECT_FALSE(AudioClip::LoadWav((dir / "missing.wav").string(), "m", in, error));
  // The message has to name the file that could not be read.
  EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

TEST_F(Audio, UnknownClipIsNullAndWarnedOnce) {
  static int run = 0;  // a fresh path each run: the warning is once per process
  std::string path = "AudioClip/no_such_sound_" + std::to_string(run++);
  EXPECT_EQ(AudioClips::Find(path), nullptr);
  EXPECT_EQ(AudioClips::Find(path), nullptr);
  int warnings = 0;
  for (auto& [level, line] : Log::Captured())
    if (line.find(path) != std::string::npos) warnings++;
  EXPECT_EQ(warnings, 1);
}

TEST_F(Audio, ListenerVolumeZeroMutesAPlayingSourceAtOnce) {
  AudioSource* s = Source("AudioClip/level_complete", true, 0.5f);
  Frames(2);
  ASSERT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.5f);

  AudioListener::SetVolume(0);
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.0f);  // no frame needed
  // Muted is not stopped: the source goes on through these frames and the dump still lists it as
  // playing.
  Frames(10);
  EXPECT_TRUE(s->IsPlaying());
  nlohmann::json d = Engine::Get().Dump();
  EXPECT_EQ(d["audio"]["volume"], 0.0);
  EXPECT_EQ(d["audio"]["playing"], nlohmann::json::array({"level_complete"}));

  AudioListener::SetVolume(0.5f);
  // 0.5 from the source times 0.5 from the listener.
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.25f);
  s->SetVolume(1);
  EXPECT_FLOAT_EQ(s->EffectiveVolume(), 0.5f);
}

TEST_F(Audio, OneShotPlaysForItsLengthThenEnds) {
  AudioSource* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
  const AudioClip* tap = AudioClips::Find("AudioClip/按钮");
  s->PlayOneShot(tap, 0.5f);
  EXPECT_TRUE(s->IsPlaying());
  // At 60 frames a second this stops just short of the end. A clip of 0.08 s is 4.8 frames: 4 - 1
  // = 3 frames leave it playing, and the 2 more below make 5, past its end.
  Frames(int(tap->Length() * 60) - 1);
  EXPECT_TRUE(s->IsPlaying());
  Frames(2);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_TRUE(Engine::Get().Dump()["audio"]["playing"].empty());
}

TEST_F(Audio, LoopOutlastsItsClipUntilStopped) {
  AudioSource* s = Source("AudioClip/car_select", true);
  Seconds(1);
  EXPECT_TRUE(s->IsPlaying());
  // The position wraps with each pass, so it stays inside the clip although a full second has gone
  // by.
  EXPECT_LT(s->PlaybackTime(), s->Clip()->Length());
  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Audio, PlaybackFollowsTheSourcesLifecycle) {
  auto* o = SceneObject::Create("Jingle");
  auto* s = o->AddComponent<AudioSource>();
  s->SetClip(AudioClips::Find("AudioClip/car_reward_get"));
  EXPECT_FALSE(s->IsPlaying());  // no clip yet when it was enabled

  s->SetEnabled(false);
  s->SetEnabled(true);  // play on awake: each enable starts it
  EXPECT_TRUE(s->IsPlaying());
  s->PlayOneShot(AudioClips::Find("AudioClip/按钮"));

  s->SetEnabled(false);  // disabling stops the clip and its one-shots
  EXPECT_FALSE(s->IsPlaying());
  s->Play();  // a disabled source plays nothing
  EXPECT_FALSE(s->IsPlaying());

  s->SetEnabled(true);
  // Deactivating the object silences the source just as disabling the component does.
  o->SetActive(false);
  EXPECT_FALSE(s->IsPlaying());
  o->SetActive(true);
  SceneObject::Destroy(o);
  Frames(1);
  // Destroying the object must leave no voice behind in the mixer.
  EXPECT_TRUE(Engine::Get().Dump()["audio"]["playing"].empty());
}

TEST_F(Audio, PlaysOnTheRealClockWhileTheGameIsFrozen) {
  AudioSource* s = Source("AudioClip/按钮");
  Time::SetTimeScale(0);
  // Longer than the tap can be (0.12 s), so it ends although game time has not moved.
  Seconds(0.2f);
  EXPECT_FALSE(s->IsPlaying());
}

// Under a hold of game time (the pause popup) as under a time scale of 0 (the settings screen), the
// loop is paused, not played on muted, and goes on from where it stood.
TEST_F(Audio, APieceThatPausesWithTheGameWaitsUnderThePauseAndGoesOnAfter) {
  for (bool hold : {true, false}) {
    SCOPED_TRACE(hold ? "held" : "time scale 0");
    AudioSource* crackle = Source("AudioClip/fire_crackle", true, 0.55f);
    // This component is what ties the source to the pause. The second source goes without it and
    // shows that the others are left alone.
    crackle->Object()->AddComponent<PausesWithGame>();
    AudioSource* tap = Source("AudioClip/car_select", true);  // the interface plays on
    Frames(1);
    if (hold) Time::Hold("pause");
    else Time::SetTimeScale(0);
    // Gives the component a frame to notice the pause before the position is read; read earlier,
    // it could still move on.
    Frames(1);
    const float at = crackle->PlaybackTime();
    Seconds(0.5f);
    EXPECT_TRUE(crackle->IsPaused());
    EXPECT_EQ(crackle->EffectiveVolume(), 0);
    // Compared exactly: the position must stand still, not merely drift slowly.
    EXPECT_EQ(crackle->PlaybackTime(), at);
    EXPECT_GT(tap->EffectiveVolume(), 0);
    nlohmann::json audio = Engine::Get().Dump()["audio"];
    EXPECT_EQ(audio["paused"], nlohmann::json::array({"fire_crackle"}));
    EXPECT_EQ(std::count(audio["playing"].begin(), audio["playing"].end(), "fire_crackle"), 0);
    if (hold) Time::Release("pause");
    else Time::SetTimeScale(1);
    Frames(1);
    EXPECT_FALSE(crackle->IsPaused());
    // The source's own volume is untouched, so pausing does not work by overwriting it.
    EXPECT_FLOAT_EQ(crackle->Volume(), 0.55f);
    EXPECT_GT(crackle->EffectiveVolume(), 0);
    // One frame after the release the loop has moved by one frame, about 0.0167 s. The tolerance
    // of 0.001 s rules out both a late start and a jump over the paused half second.
    EXPECT_NEAR(crackle->PlaybackTime(), at + 1.0f / 60, 1e-3);
    // Both sources go before the second pass, whose dump must list exactly one paused
    // fire_crackle.
    SceneObject::Destroy(crackle->Object());
    SceneObject::Destroy(tap->Object());
    Frames(1);
  }
}

TEST_F(Audio, LevelPieceClipsAreThereAndLoopsRunIntoThemselves) {
  struct Case {
    const char* path;
    float minSeconds, maxSeconds;
    bool loop;
  };
  const Case cases[] = {
      {"AudioClip/dig_scrape", 0.1f, 0.25f, false},    {"AudioClip/pipe_pour", 1.5f, 2.5f, true},
      {"AudioClip/splash", 0.2f, 0.4f, false},         {"AudioClip/fire_crackle", 2.0f, 3.0f, true},
      {"AudioClip/fire_hiss", 0.4f, 0.8f, false},      {"AudioClip/fire_out", 0.4f, 0.8f, false},
      {"AudioClip/level_button", 0.05f, 0.15f, false}, {"AudioClip/platform_slide", 1.0f, 1.5f, true},
      {"AudioClip/gem_chime", 0.3f, 0.7f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const AudioClip* clip = AudioClips::Find(c.path);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
    EXPECT_GT(Rms(*clip), c.loop ? 0.01 : 0.02);
    // Loops peak about 6 dB lower than single sounds, roughly 11600 against 23200, and so get a
    // lower floor for their average level too.
    EXPECT_NEAR(PeakDb(*clip), c.loop ? -9.0 : -3.0, 0.3);
    const auto& s = clip->Samples();
    if (c.loop) {
      // The end runs into the start: the step at the seam is no bigger than steps inside the clip.
      int biggest = 0;
      for (size_t i = 1; i < s.size(); i++) biggest = std::max(biggest, std::abs(s[i] - s[i - 1]));
      EXPECT_LE(std::abs(s.front() - s.back()), biggest);
    } else {
      EXPECT_LT(std::abs(s.front()), 300);
      EXPECT_LT(std::abs(s.back()), 300);
    }
  }
}

namespace {
// A temporary folder for one recorded file, removed with the object. Read the file while the
// Recording is still in scope.
struct Recording {
  std::string dir, file;
  Recording() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/douse_record_XXXXXX";
    if (mkdtemp(pattern)) dir = pattern;
    file = dir + "/out.wav";
  }
  ~Recording() { std::filesystem::remove_all(dir); }
  // A failed load fails the test but still returns, with whatever the clip then holds.
  AudioClip Read() const {
    AudioClip clip;
    std::string error;
    EXPECT_TRUE(AudioClip::LoadWav(file, "rec", clip, error)) << error;
    return clip;
  }
  // The file's own samples, as written (reading it as a clip resamples it to 44100 Hz).
  std::vector<int16_t> Samples() const {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out;
    // Samples are taken from byte 44, right after the header of a plain PCM WAV, low byte first:
    // 0x18 0xFC becomes 0xFC18, which is -1000. Going through uint8_t keeps a negative char from
    // spilling into the high byte. An odd last byte is ignored.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
      out.push_back(int16_t(uint8_t(bytes[i]) | (uint16_t(uint8_t(bytes[i + 1])) << 8)));
    return out;
  }
};
}  // namespace

TEST_F(Audio, TenOverlappingSoundsAreRecordedLoudButNeverClipped) {
  Recording rec;
  AudioMixer& mixer = AudioMixer::Get();
  mixer.StartRecording(rec.file, 22050);
  const char* clips[] = {"level_complete", "coin_reward_open", "car_reward_get", "splash", "fire_out",
                         "gem_chime", "dig_scrape", "fire_hiss", "level_button", "按钮"};
  for (const char* c : clips) mixer.Play(AudioClips::Find(std::string("AudioClip/") + c), 1, false);
  // Ten copies of one clip line up sample for sample, so their peaks add up in full. A single one
  // already peaks near -3 dB, so the plain sum would be far past full scale.
  for (int i = 0; i < 10; i++) mixer.Play(AudioClips::Find("AudioClip/dig_scrape"), 1, false);
  Seconds(1.2f);
  std::string error;
  ASSERT_TRUE(mixer.FinishRecording(error)) << error;
  EXPECT_FALSE(mixer.Recording());
  EXPECT_NEAR(rec.Read().Length(), 1.2f, 0.05f);  // a WAV any reader takes, as long as the run
  std::vector<int16_t> samples = rec.Samples();
  // 1.2 s at 22050 Hz is 26460 samples, one per frame; 400 is about 18 ms of slack. Counting raw
  // samples shows that the requested rate was kept, which Read() would hide.
  EXPECT_NEAR(double(samples.size()), 1.2 * 22050, 400);
  int peak = 0;
  for (int16_t v : samples) peak = std::max(peak, std::abs(int(v)));
  // The extra 1 leaves room for rounding.
  EXPECT_LE(peak, int(AudioMixer::kCeiling * 32767) + 1);  // held under -1 dBFS
  EXPECT_GT(peak, 16000);                                   // and not squashed to a whisper
}

TEST_F(Audio, RecordingHearsWhatTheListenerHears) {
  Recording rec;
  AudioMixer& mixer = AudioMixer::Get();
  AudioListener::SetVolume(0);
  mixer.StartRecording(rec.file);
  // Starts while muted and runs at least 0.8 s, so it is still sounding when the volume comes up
  // at 0.5 s.
  Source("AudioClip/level_complete");
  Seconds(0.5f);
  AudioListener::SetVolume(1);
  Seconds(0.4f);
  mixer.Close();  // the end of the run writes the file
  AudioClip out = rec.Read();
  const auto& s = out.Samples();
  // Sample 19845, which is 0.05 s before the volume comes up. A small shift in timing then falls
  // in the heard part, where only the peak counts, and not in the part that must be exactly 0.
  const size_t half = size_t(0.45f * 44100);
  int muted = 0, heard = 0;
  for (size_t i = 0; i < s.size(); i++) {
    int& peak = i < half ? muted : heard;
    peak = std::max(peak, std::abs(int(s[i])));
  }
  EXPECT_EQ(muted, 0);
  EXPECT_GT(heard, 3000);
}

#include "platform/audio/AudioModule.h"

#include "platform/audio/AudioMixer.h"

AudioModule& AudioModule::Get() {
  static AudioModule module;
  return module;
}

void AudioModule::Install() {
  static bool dumpAdded = false;
  AudioMixer::Get().Open(!Engine::Get().Headless());
  Engine::Get().AddModule(&Get(), kModuleOrder);
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      const AudioMixer& mixer = AudioMixer::Get();
      nlohmann::json playing = nlohmann::json::array();
      for (auto& v : mixer.Voices()) playing.push_back(v.clip->Name());
      j["audio"] = {{"playing", playing}, {"volume", mixer.MasterVolume()}};
    });
  }
}

void AudioModule::Uninstall() {
  Engine::Get().RemoveModule(&Get());
  AudioMixer::Get().Close();
}

// Sounds play on the real clock: a frozen game (time scale 0) does not hold a jingle.
void AudioModule::OnAnimate(float, float unscaledDt) { AudioMixer::Get().Advance(unscaledDt); }

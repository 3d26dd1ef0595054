#include "platform/audio/AudioModule.h"

#include <cstdio>

#include "platform/ScriptRunner.h"
#include "platform/audio/AudioMixer.h"

namespace {
// `record FILE` in the automation script: from here to the end of the run, what the mixer plays goes
// into FILE, a mono 16-bit WAV at 22050 Hz, written when the run ends.
[[maybe_unused]] const bool kRecordVerb = [] {
  ScriptRunner::AddVerb("record", {1, 1, nullptr, [](ScriptRunner& r, const ScriptCommand& c) -> ScriptTask {
                                     const std::string file = c.args[0];
                                     // Found out now rather than at the end of a long run.
                                     FILE* f = std::fopen(file.c_str(), "wb");
                                     if (!f) throw ScriptFailure{1, r.Where(c) + ": record: cannot write " + file};
                                     std::fclose(f);
                                     AudioMixer::Get().StartRecording(file);
                                     co_return;
                                   }});
  return true;
}();
}  // namespace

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
      nlohmann::json playing = nlohmann::json::array(), paused = nlohmann::json::array();
      for (auto& v : mixer.Voices()) (v.paused ? paused : playing).push_back(v.clip->Name());
      j["audio"] = {{"playing", playing},
                    {"paused", paused},
                    {"volume", mixer.MasterVolume()},
                    {"recording", mixer.Recording()}};
    });
  }
}

void AudioModule::Uninstall() {
  Engine::Get().RemoveModule(&Get());
  AudioMixer::Get().Close();
}

// Sounds play on the real clock: a frozen game (time scale 0) does not hold a jingle.
void AudioModule::OnAnimate(float, float unscaledDt) { AudioMixer::Get().Advance(unscaledDt); }

/*
 * Plays clips by name on a pool of audio sources copied from one template. Start runs Init, which
 * makes the template and fills the name cache. A play request finds its clip, claims an idle
 * source or copies a new one, and starts a routine that waits for the sound to end. That routine
 * disables the source, which is the mark of being idle, and then lets the pool shrink.
 */
#include "device/AudioManager.h"

#include <algorithm>
#include <stdexcept>

#include "framework/ComponentSingleton.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"

DOUSE_COMPONENT(AudioManager) {
  // Clips are named in data by their registry paths ("AudioClip/按钮").
  t.Property<std::vector<std::string>>(
      "audioClips",
      [](const AudioManager& m) {
        std::vector<std::string> paths;
        for (const AudioClip* c : m.audioClips) paths.push_back(AudioClips::PathOf(c));
        return paths;
      },
      [](AudioManager& m, std::vector<std::string> paths) {
        // Emptied first, so an unknown path throws with just the clips before it in the list.
        // Names are looked up in the cache that Init fills, so a list set after Init does not
        // reach it by itself.
        m.audioClips.clear();
        for (auto& p : paths) {
          const AudioClip* c = AudioClips::Find(p);
          if (!c) throw std::runtime_error("no audio clip \"" + p + "\"");
          m.audioClips.push_back(c);
        }
      });
  t.Field("clipResourcePath", &AudioManager::clipResourcePath);
  t.Field("emptySourceCount", &AudioManager::emptySourceCount);
  t.Operation("PlayButtonSound", &AudioManager::PlayButtonSound);
}

namespace {
// The automation dump shows the listener volume: 0 while the game is muted.
void AddVolumeDump() {
  static bool added = false;
  if (added) return;
  added = true;
  Engine::Get().AddDumpProvider([](nlohmann::json& j) { j["volume"] = AudioListener::Volume(); });
}
}  // namespace

AudioManager* AudioManager::Instance() { return ComponentSingleton<AudioManager>::Instance(); }

void AudioManager::Awake() {
  Log::Info("[AudioManager] Awake");
  ComponentSingleton<AudioManager>::TakeOver(this);
  AddVolumeDump();
}

void AudioManager::Start() { Init(); }

void AudioManager::OnDestroy() {
  if (AudioSource* base = baseSource.Get()) SceneObject::Destroy(base->Object());
  // An older manager going away must not take the newer one's place with it.
  ComponentSingleton<AudioManager>::Release(this);
}

// The template is not put into audioSourceList, so it is neither handed out for a sound nor
// trimmed with the idle sources.
void AudioManager::Init() {
  SceneObject* o = SceneObject::Create("BaseAudioSource", Object());
  AudioSource* source = o->AddComponent<AudioSource>();
  source->PlayOnAwake = true;
  source->SetLoop(false);
  baseSource = source;

  for (const AudioClip* clip : audioClips) {
    if (!clip) continue;
    if (!audioClipDic.emplace(clip->Name(), clip).second)
      Log::Error("[AudioManager] two clips named \"" + clip->Name() + "\"; the first is kept");
  }
}

// A clip found in the folder is cached, but a failed look-up is not, so a missing name is searched
// for and logged again at each request.
const AudioClip* AudioManager::GetClipByName(const std::string& clipName) {
  if (auto it = audioClipDic.find(clipName); it != audioClipDic.end()) return it->second;
  Log::Info("<color=blue> 未序列化该音效 </color>" + clipName);
  if (clipResourcePath.empty()) {
    Log::Info("<color=blue> Resources路径为空 </color>" + clipName);
    return nullptr;
  }
  if (const AudioClip* clip = AudioClips::Find(clipResourcePath + "/" + clipName)) {
    audioClipDic[clipName] = clip;
    return clip;
  }
  Log::Warning("<color=red> Resources加载失败 </color>" + clipName);
  return nullptr;
}

void AudioManager::PlaySound(const std::string& clipName, float volume) { PlaySound(clipName, Vec3{}, volume); }

void AudioManager::PlaySound(const std::string& clipName, Vec3 pos, float volume) {
  PlaySound(GetClipByName(clipName), pos, volume);
}

void AudioManager::PlaySound(const AudioClip* clip, Vec3 pos, float volume) {
  if (!clip) return;
  if (AudioSource* source = PlaySource(clip, false, pos, volume)) StartRoutine(DisableSource(source));
}

AudioSource* AudioManager::PlaySoundLoop(const std::string& clipName, float volume) {
  return PlaySoundLoop(clipName, Vec3{}, volume);
}

// A looping source stays busy until the caller stops it. After that the routine disables it at a
// frame's end and it may be reused or destroyed, so the caller should not hold on to the pointer.
AudioSource* AudioManager::PlaySoundLoop(const std::string& clipName, Vec3 pos, float volume) {
  const AudioClip* clip = GetClipByName(clipName);
  if (!clip) return nullptr;
  AudioSource* source = PlaySource(clip, true, pos, volume);
  if (source) StartRoutine(DisableSource(source));
  return source;
}

void AudioManager::PlayButtonSound() { PlaySound("按钮", 1); }

// Sets position, loop, clip and volume each time, because a reused source still carries those of
// its last sound. It does not start DisableSource; a direct caller must do so, or the source stays
// enabled and counts as busy.
AudioSource* AudioManager::PlaySource(const AudioClip* clip, bool loop, Vec3 pos, float volume) {
  AudioSource* source = GetOneEmptySource();
  if (!source) return nullptr;
  source->Object()->SetPosition(pos);
  source->SetLoop(loop);
  source->SetClip(clip);
  source->SetVolume(volume);
  source->Play();
  return source;
}

AudioSource* AudioManager::GetOneEmptySource() {
  for (auto& ref : audioSourceList) {
    AudioSource* s = ref.Get();
    if (s && !s->Enabled()) {
      // Enabling claims the source at once, so a second request in the same frame cannot take it
      // too.
      s->SetEnabled(true);
      return s;
    }
  }
  // Before Init (or after the template is gone) there is nothing to copy: the sound is skipped.
  AudioSource* base = baseSource.Get();
  if (!base) return nullptr;
  SceneObject* copy = Prefab::Instantiate(*base->Object(), Object());
  AudioSource* s = copy->GetComponent<AudioSource>();
  audioSourceList.push_back(s);
  return s;
}

// Holds a Ref across the waits, since the source can be destroyed between two frames; the routine
// then just ends.
Routine AudioManager::DisableSource(Ref<AudioSource> source) {
  for (;;) {
    co_await EndOfFrame();
    AudioSource* s = source.Get();
    if (!s) co_return;
    if (!s->IsPlaying()) {
      // Disabled before the trim, so this source counts as idle and can be removed with the
      // others.
      s->SetEnabled(false);
      DestroyEmptySource();
      co_return;
    }
  }
}

// Removes every idle source, not just the surplus. With a limit of 3 and 5 sources of which 2
// still play, the 3 idle ones go and the pool is left with 2.
void AudioManager::DestroyEmptySource() {
  if (int(audioSourceList.size()) <= emptySourceCount) return;
  for (auto& ref : audioSourceList)
    if (AudioSource* s = ref.Get(); s && !s->Enabled()) {
      SceneObject::Destroy(s->Object());
      // The erase below drops empty references, so clearing this one removes its entry in the same
      // pass.
      ref.Reset();
    }
  audioSourceList.erase(std::remove_if(audioSourceList.begin(), audioSourceList.end(),
                                       [](const Ref<AudioSource>& r) { return !r; }),
                        audioSourceList.end());
}

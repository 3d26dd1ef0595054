// Plays the game's short sound effects by name. Each sound gets its own audio source from a small pool
// under the manager: the pool grows when every source is busy and, once it is larger than
// emptySourceCount, loses all its idle sources whenever a sound ends. There is no on/off switch here:
// the game mutes itself through the listener volume (SoundButton).
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

class AudioManager : public Component {
 public:
  // The newest manager created; null once it is destroyed.
  static AudioManager* Instance();

  // Clips known from the start, cached under their names by Init.
  std::vector<const AudioClip*> audioClips;
  // Folder of the clips looked up by name when they are not in audioClips ("" disables the look-up).
  std::string clipResourcePath = "AudioClip";
  // The largest pool that is never trimmed.
  int emptySourceCount = 3;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Init();

  // The cached clip, or the one found under clipResourcePath (then cached); null when there is none.
  const AudioClip* GetClipByName(const std::string& clipName);

  // Plays a clip once; a clip that cannot be found plays nothing.
  void PlaySound(const std::string& clipName, float volume);
  void PlaySound(const std::string& clipName, Vec3 pos, float volume);
  void PlaySound(const AudioClip* clip, Vec3 pos, float volume);
  // Loops a clip on a pooled source, which the caller stops; it goes back to the pool once stopped.
  // Null when the clip cannot be found.
  AudioSource* PlaySoundLoop(const std::string& clipName, float volume);
  AudioSource* PlaySoundLoop(const std::string& clipName, Vec3 pos, float volume);
  void PlayButtonSound();

  AudioSource* PlaySource(const AudioClip* clip, bool loop, Vec3 pos, float volume);
  AudioSource* GetOneEmptySource();
  // Waits, checking at each frame's end, until the source stops; then it is idle again.
  Routine DisableSource(Ref<AudioSource> source);
  void DestroyEmptySource();

  AudioSource* BaseSource() const { return baseSource.Get(); }
  // The pool in creation order: enabled sources are busy, disabled ones idle.
  const std::vector<Ref<AudioSource>>& AudioSourceList() const { return audioSourceList; }

 private:
  Ref<AudioSource> baseSource;
  std::vector<Ref<AudioSource>> audioSourceList;
  std::unordered_map<std::string, const AudioClip*> audioClipDic;
};

/*
 * Keeps one registry of clips by path, filled with the synthesised clips on first use. A path not
 * found there is tried as a .wav resource and registered through Add, so later look-ups end at the
 * map. Failed paths are remembered as well, which spares both a second file look-up and a second
 * warning until Add registers something there.
 */
#include "platform/audio/AudioClips.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/audio/SoundSynth.h"

namespace {
struct ClipRegistry {
  std::map<std::string, std::unique_ptr<AudioClip>> clips;
  std::set<std::string> warned;
  ClipRegistry() {
    for (auto& c : SoundSynth::GameClips()) {
      std::string path = std::string(AudioClips::kPrefix) + c.Name();
      clips[path] = std::make_unique<AudioClip>(std::move(c));
    }
  }
};
ClipRegistry& R() {
  static ClipRegistry r;
  return r;
}
}  // namespace

const AudioClip* AudioClips::Find(const std::string& path) {
  ClipRegistry& r = R();
  if (auto it = r.clips.find(path); it != r.clips.end()) return it->second.get();
  if (r.warned.count(path)) return nullptr;
  if (auto file = Resources::Find(path); file && file->size() > 4 && file->substr(file->size() - 4) == ".wav") {
    AudioClip clip;
    std::string error;
    // "AudioClip/door" gives "door"; without a slash, npos + 1 wraps to 0 and the whole path is
    // the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (AudioClip::LoadWav(*file, name, clip, error)) return Add(path, std::move(clip));
    Log::Warning("audio: " + error);
  } else {
    Log::Warning("audio: no clip \"" + path + "\"");
  }
  r.warned.insert(path);
  return nullptr;
}

const AudioClip* AudioClips::Add(const std::string& path, AudioClip clip) {
  auto& slot = R().clips[path];
  // Assigns into the existing object rather than replacing it, since sources and voices hold its
  // address.
  if (slot) *slot = std::move(clip);
  else slot = std::make_unique<AudioClip>(std::move(clip));
  R().warned.erase(path);
  return slot.get();
}

std::vector<std::string> AudioClips::Paths() {
  std::vector<std::string> out;
  for (auto& [path, clip] : R().clips) out.push_back(path);
  return out;
}

// Compares addresses, not names or samples, so a copy of a registered clip has no path.
std::string AudioClips::PathOf(const AudioClip* clip) {
  for (auto& [path, c] : R().clips)
    if (c.get() == clip) return path;
  return {};
}

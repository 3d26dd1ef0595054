// Every clip the game can play, by path: "AudioClip/<name>". The synthesised game clips are there from the
// first look-up; other paths are read once from a .wav under Resources.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

class AudioClips {
 public:
  static constexpr const char* kPrefix = "AudioClip/";

  // The clip at this path, or nullptr (and one logged warning per path) when there is none. The pointer
  // stays valid for the run.
  static const AudioClip* Find(const std::string& path);
  // Registers a clip under a path, or replaces the one there (pointers to it stay valid).
  static const AudioClip* Add(const std::string& path, AudioClip clip);
  // Registered paths, sorted.
  static std::vector<std::string> Paths();
  // The path a registered clip is known by (empty for a clip that is not registered).
  static std::string PathOf(const AudioClip* clip);
};

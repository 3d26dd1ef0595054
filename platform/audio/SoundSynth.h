// The game's sounds, made from oscillators, envelopes and filtered noise rather than shipped as files.
// Every clip is mono, deterministic, and normalised to a peak of about -3 dBFS.
#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"

class SoundSynth {
 public:
  static constexpr float kPeak = 0.70795f;  // -3 dBFS

  // Every game clip, named as the game asks for it ("level_complete", "按钮", ...).
  static std::vector<AudioClip> GameClips();

  static AudioClip LevelComplete();     // a bright rising arpeggio, ~1 s
  static AudioClip CoinRewardOpen();    // coins chiming, ~0.6 s
  static AudioClip PageSlide();         // a soft whoosh, ~0.3 s
  static AudioClip CarSelect();         // a short click-pop
  static AudioClip SkinUnlockSelect();  // a sparkle, ~0.5 s
  static AudioClip CarRewardGet();      // a fanfare, ~1 s
  static AudioClip ButtonTap();         // a button tap, ~0.08 s

  // Scales a float signal to `peak`, fades its ends by a few milliseconds so it starts and stops without
  // a click, and rounds it to 16 bits.
  static std::vector<int16_t> ToPcm(std::vector<float> signal, float peak = kPeak);
};

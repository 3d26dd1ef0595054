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

  // The sounds of the level's pieces, played from the level and effect templates.
  static AudioClip DigScrape();      // "dig_scrape": grit scraped by a finger, ~0.16 s
  static AudioClip PipePour();       // "pipe_pour": running water, a seamless 2 s loop
  static AudioClip Splash();         // "splash": water landing hard, ~0.3 s
  static AudioClip FireCrackle();    // "fire_crackle": a small fire, a seamless 2.5 s loop
  static AudioClip FireHiss();       // "fire_hiss": water on fire, ~0.6 s
  static AudioClip FireOut();        // "fire_out": a short bright sting, ~0.6 s
  static AudioClip LevelButton();    // "level_button": a pressed switch clicking home, ~0.1 s
  static AudioClip PlatformSlide();  // "platform_slide": stone grinding, a seamless 1.2 s loop
  static AudioClip GemChime();       // "gem_chime": a glassy two-note chime, ~0.5 s

  // Loops sit under the one-shots: they are made this much quieter.
  static constexpr float kLoopPeak = 0.35481f;  // -9 dBFS

  // Scales a float signal to `peak`, fades its ends by a few milliseconds so it starts and stops without
  // a click, and rounds it to 16 bits.
  static std::vector<int16_t> ToPcm(std::vector<float> signal, float peak = kPeak);
  // For a loop: the last `overlap` seconds of the signal are crossfaded into its start and cut off, so
  // the end runs into the beginning without a seam; then scaled to `peak` like ToPcm, with no fades.
  static std::vector<int16_t> ToLoopPcm(std::vector<float> signal, float overlap, float peak = kLoopPeak);
};

// Ready-made looks for the game's effects. Each sets the look and the emission of a system (sprite,
// blend, ranges, shape, lifetime curves) and leaves its placement, sorting order and space alone.
#pragma once

class ParticleSystem;

class ParticlePresets {
 public:
  static void Fire(ParticleSystem& ps);         // flames licking up from a burning house
  static void Smoke(ParticleSystem& ps);        // dark smoke rising and spreading above it
  static void DirtShards(ParticleSystem& ps);   // one burst of dirt bits where a finger digs
  static void Celebration(ParticleSystem& ps);  // a burst of confetti for a won level
  static void Sparkle(ParticleSystem& ps);      // a soft twinkle on a gem
};

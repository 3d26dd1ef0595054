/*
 * Fills a particle system's public settings with fixed looks. The presets all write the same set
 * of fields, down to clearing Bursts and zeroing unused fades, so one can be applied over another
 * without leftovers; a field newly set in one belongs in the others too. Live particles and the
 * playing state are not touched, so a system that is not playing still needs Play.
 */
#include "platform/fx/ParticlePresets.h"

#include "platform/fx/ParticleSystem.h"

// At 28 a second and at most 0.8 s of life, about 22 flames live at once, well under the cap of
// 80. The end colour's zero alpha does the fading, so FadeOut stays 0.
void ParticlePresets::Fire(ParticleSystem& ps) {
  ps.SpriteName = "fx_fire";
  ps.Blend = BlendMode::Additive;
  ps.Looping = true;
  ps.Duration = 1;
  ps.RateOverTime = 28;
  ps.Bursts.clear();
  ps.MaxParticles = 80;
  ps.StartLifetime = {0.45f, 0.8f};
  ps.StartSpeed = {1.0f, 1.8f};
  ps.StartSize = {0.45f, 0.75f};
  ps.StartRotation = {-15, 15};
  ps.AngularVelocity = {-40, 40};
  ps.StartColor = Color::Hex(0xffd24a);
  ps.StartColor2 = Color::Hex(0xff7a1a);
  ps.RandomChannels = false;
  ps.GravityModifier = -0.12f;  // hot air carries the flames up
  ps.Drag = 0.6f;
  ps.Shape = ParticleShape::Cone;
  ps.ShapeRadius = 0.3f;
  ps.ConeAngle = 10;
  ps.LifetimeColorStart = Color::White();
  ps.LifetimeColorEnd = Color(1, 0.35f, 0.15f, 0);
  ps.FadeIn = 0.15f;
  ps.FadeOut = 0;
  ps.LifetimeSizeStart = 1;
  ps.LifetimeSizeEnd = 0.35f;
}

// Puffs grow to 2.4 times their start size, so one of 0.9 ends at 2.16 while its alpha runs out.
// The slight negative gravity keeps them rising against the drag.
void ParticlePresets::Smoke(ParticleSystem& ps) {
  ps.SpriteName = "fx_smoke";
  ps.Blend = BlendMode::Alpha;
  ps.Looping = true;
  ps.Duration = 1;
  ps.RateOverTime = 7;
  ps.Bursts.clear();
  ps.MaxParticles = 40;
  ps.StartLifetime = {1.6f, 2.4f};
  ps.StartSpeed = {0.5f, 0.9f};
  ps.StartSize = {0.6f, 0.9f};
  ps.StartRotation = {0, 360};
  ps.AngularVelocity = {-25, 25};
  ps.StartColor = Color(0.25f, 0.24f, 0.24f, 0.55f);
  ps.StartColor2 = Color(0.4f, 0.38f, 0.37f, 0.45f);
  ps.RandomChannels = false;
  ps.GravityModifier = -0.04f;
  ps.Drag = 0.3f;
  ps.Shape = ParticleShape::Cone;
  ps.ShapeRadius = 0.25f;
  ps.ConeAngle = 18;
  ps.LifetimeColorStart = Color::White();
  ps.LifetimeColorEnd = Color(1, 1, 1, 0);
  ps.FadeIn = 0.2f;
  ps.FadeOut = 0;
  ps.LifetimeSizeStart = 1;
  ps.LifetimeSizeEnd = 2.4f;
}

// With no rate, the burst at time 0 is the whole effect. The cap of 40 leaves room for four
// overlapping bursts of 10 when Play is called again before the old shards are gone.
void ParticlePresets::DirtShards(ParticleSystem& ps) {
  ps.SpriteName = "fx_dirt_shard";
  ps.Blend = BlendMode::Alpha;
  ps.Looping = false;
  ps.Duration = 0.5f;
  ps.RateOverTime = 0;
  ps.Bursts = {{0, 10}};
  ps.MaxParticles = 40;
  ps.StartLifetime = {0.45f, 0.8f};
  ps.StartSpeed = {1.8f, 3.6f};
  ps.StartSize = {0.1f, 0.22f};
  ps.StartRotation = {0, 360};
  ps.AngularVelocity = {-400, 400};
  ps.StartColor = Color::White();
  ps.StartColor2 = Color(0.8f, 0.72f, 0.62f, 1);
  ps.RandomChannels = false;
  ps.GravityModifier = 1;
  ps.Drag = 0.2f;
  ps.Shape = ParticleShape::Cone;
  ps.ShapeRadius = 0.08f;
  ps.ConeAngle = 55;
  ps.LifetimeColorStart = Color::White();
  ps.LifetimeColorEnd = Color::White();
  ps.FadeIn = 0;
  ps.FadeOut = 0.4f;
  ps.LifetimeSizeStart = 1;
  ps.LifetimeSizeEnd = 0.6f;
}

// The second burst comes while the first is still in the air, as pieces live at least 2 s;
// together they make 110, under the cap of 160. Duration must stay above 0.25 or the second burst
// is never reached.
void ParticlePresets::Celebration(ParticleSystem& ps) {
  ps.SpriteName = "fx_confetti";
  ps.Blend = BlendMode::Alpha;
  ps.Looping = false;
  ps.Duration = 2;
  ps.RateOverTime = 0;
  ps.Bursts = {{0, 70}, {0.25f, 40}};
  ps.MaxParticles = 160;
  ps.StartLifetime = {2.0f, 3.0f};
  ps.StartSpeed = {16, 30};  // pops out at once, then the drag holds it
  ps.StartSize = {0.18f, 0.3f};
  ps.StartRotation = {0, 360};
  ps.AngularVelocity = {-300, 300};
  ps.StartColor = Color::Hex(0xff3d7f);
  ps.StartColor2 = Color::Hex(0x3dd6ff);
  ps.RandomChannels = true;  // pinks, blues, yellows, greens from two colours
  ps.GravityModifier = 0.45f;
  ps.Drag = 4;               // flutters down instead of falling
  ps.Shape = ParticleShape::Cone;
  ps.ShapeRadius = 0.5f;
  ps.ConeAngle = 40;
  ps.LifetimeColorStart = Color::White();
  ps.LifetimeColorEnd = Color::White();
  ps.FadeIn = 0;
  ps.FadeOut = 0.3f;
  ps.LifetimeSizeStart = 1;
  ps.LifetimeSizeEnd = 0.8f;
}

// Without gravity or drag the sparks hardly leave the spot where they appear; the slow fade in and
// the growth from 0.6 to 1.1 make the twinkle.
void ParticlePresets::Sparkle(ParticleSystem& ps) {
  ps.SpriteName = "fx_spark";
  ps.Blend = BlendMode::Additive;
  ps.Looping = true;
  ps.Duration = 1;
  ps.RateOverTime = 5;
  ps.Bursts.clear();
  ps.MaxParticles = 20;
  ps.StartLifetime = {0.5f, 0.9f};
  ps.StartSpeed = {0, 0.15f};
  ps.StartSize = {0.15f, 0.35f};
  ps.StartRotation = {0, 90};
  ps.AngularVelocity = {-60, 60};
  ps.StartColor = Color::White();
  ps.StartColor2 = Color::Hex(0xfff3b0);
  ps.RandomChannels = false;
  ps.GravityModifier = 0;
  ps.Drag = 0;
  ps.Shape = ParticleShape::Circle;
  ps.ShapeRadius = 0.4f;
  ps.ConeAngle = 0;
  ps.LifetimeColorStart = Color::White();
  ps.LifetimeColorEnd = Color(1, 1, 1, 0);
  ps.FadeIn = 0.35f;
  ps.FadeOut = 0;
  ps.LifetimeSizeStart = 0.6f;
  ps.LifetimeSizeEnd = 1.1f;
}

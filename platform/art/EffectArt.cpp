// Particle sprites. Most are white or near-white so the particle system can tint them.
#include <cmath>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtNoise.h"
#include "platform/art/ArtStyle.h"

// Radius from the canvas centre, normalised so 1 touches the edge.
static float CentreRadius(const ArtCanvas& c, int x, int y) {
  // Each axis is divided by its own half size and sampled at the pixel's centre. On a 64 pixel
  // canvas the last column gives (63.5 - 32) / 32 = 0.98, while a corner comes to about 1.39, so
  // callers must clamp.
  const float hx = c.Width() * 0.5f, hy = c.Height() * 0.5f;
  return Length({(x + 0.5f - hx) / hx, (y + 0.5f - hy) / hy});
}

static SpriteArt Fire() {
  ArtCanvas c(64, 64);
  const ArtStops stops{{0.0f, ArtHex(0xfffbe8)}, {0.22f, ArtHex(0xfff07a)}, {0.5f, ArtHex(0xffb02e)},
                       {0.78f, ArtHex(0xff6a1e, 0.55f)}, {1.0f, ArtHex(0xe8401a, 0.0f)}};
  // The last two stops also carry alpha, so the rim thins out as it reddens.
  c.Paint([&](int x, int y) {
    // Slightly egg-shaped, fuller at the bottom, as flames are.
    const float u = (x + 0.5f - 32) / 32, v = (y + 0.5f - 34) / 32;
    // Above the centre, v is shrunk, so a given colour reaches about 1 / 0.85 = 1.18 times as far
    // up; below it, only 1 / 1.1 = 0.91 times as far down.
    const float r = Length({u, v * (v < 0 ? 0.85f : 1.1f)});
    // The noise is centred on zero and then scaled by r, so the hot core stays steady and only the
    // outer edge is ragged.
    const float wobble = (ArtFbm(x / 12.0f, y / 12.0f, 8, 2, 77) - 0.5f) * 0.18f;
    return SampleStops(stops, ArtClamp01(r + wobble * r));
  });
  return MakeSprite("fx_fire", c);
}

static SpriteArt Smoke() {
  ArtCanvas c(64, 64);
  const ArtShape puff = Union({Circle({26, 36}, 16), Circle({40, 34}, 15), Circle({33, 24}, 14), Circle({20, 28}, 10)});
  c.FillSoft(puff, Vertical(12, ArtHex(0xf4f0f0), 52, ArtHex(0xaaa2aa)), 8, 0.9f);
  // A smaller, softer copy of the same puff, moved up and left, lights it from that side.
  c.FillSoft(Translate(Scale(puff, {32, 30}, 0.6f), {-3, -4}), WithAlpha(ArtColor{1, 1, 1, 1}, 0.5f), 7);
  return MakeSprite("fx_smoke", c);
}

static SpriteArt Spark() {
  ArtCanvas c(32, 32);
  c.Paint([&](int x, int y) {
    const float r = CentreRadius(c, x, y);
    // The clamp matters because of the square: in a corner 1 - r is about -0.37, which would
    // square to a positive alpha and light the corner up again.
    return ArtColor{1, 0.95f, 0.7f, 0.5f * std::pow(ArtClamp01(1 - r), 2.0f)};
  });
  c.Fill(Star({16, 16}, 15, 4.2f, 4), ArtHex(0xfff6c8));
  // Turned by an eighth of a circle, so the short rays fall between the long ones.
  c.Fill(Star({16, 16}, 8, 3.0f, 4, ArtPi / 4), ArtHex(0xffffff));
  c.Fill(Circle({16, 16}, 3.5f), ArtColor{1, 1, 1, 1});
  return MakeSprite("fx_spark", c);
}

static SpriteArt DirtShard() {
  ArtCanvas c(24, 24);
  const ArtShape chunk = Polygon({{5, 9}, {11, 4}, {19, 6}, {20, 14}, {14, 20}, {6, 18}}, 1.5f);
  // The grown copy goes down first and stays visible as a dark rim 1.5 wide.
  c.Fill(Expand(chunk, 1.5f), ArtHex(0x4a2c22));
  c.Fill(chunk, Linear({6, 4}, ArtHex(0xc08a58), {18, 20}, ArtHex(0x7a4a2a)));
  c.Fill(Polygon({{7, 9}, {11, 6}, {17, 7}, {13, 11}}, 0.5f), WithAlpha(ArtHex(0xe0b080), 0.7f));
  return MakeSprite("fx_dirt_shard", c);
}

static SpriteArt Confetti() {
  ArtCanvas c(16, 8);
  c.Fill(BoxAt(0.5f, 0.5f, 15, 7, 1.5f), Vertical(0, ArtHex(0xffffff), 8, ArtHex(0xdedede)));
  return MakeSprite("fx_confetti", c);
}

static SpriteArt Glow() {
  ArtCanvas c(64, 64);
  c.Paint([&](int x, int y) {
    const float t = ArtClamp01(1 - CentreRadius(c, x, y));
    // A smoothstep times t, which narrows the bright core and lets the edge fade out flat: halfway
    // out, t = 0.5 gives 0.5 * 0.5 = 0.25.
    return ArtColor{1, 1, 1, t * t * (3 - 2 * t) * t};
  });
  return MakeSprite("fx_glow", c);
}

static SpriteArt WaterDrop() {
  ArtCanvas c(32, 32);
  c.Paint([&](int x, int y) {
    // Flat centre with a smooth shoulder: overlapping drops merge into a continuous body.
    const float r = CentreRadius(c, x, y);
    // Squaring r keeps the middle fuller than the glow's: halfway out, t is 0.75 and alpha 0.56.
    // The clamp keeps the corners, where r passes 1, clear.
    const float t = ArtClamp01(1 - r * r);
    return ArtColor{1, 1, 1, t * t};
  });
  return MakeSprite("fx_water_drop", c);
}

// The functions are stored, not called, so nothing is drawn here.
void AddEffectArt(ArtJobs& jobs) {
  jobs.push_back(Fire);
  jobs.push_back(Smoke);
  jobs.push_back(Spark);
  jobs.push_back(DirtShard);
  jobs.push_back(Confetti);
  jobs.push_back(Glow);
  jobs.push_back(WaterDrop);
}

// Portrait backdrops. Deliberately soft and low in contrast so level pieces read in front.
#include <cmath>
#include <string>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtNoise.h"

static constexpr int kBackgroundW = 540, kBackgroundH = 960;
static constexpr ArtColor kCloudWhite{1, 1, 1, 1};

// Region below y = height(x). The distance is vertical only, fine for gentle slopes.
static ArtShape Below(std::function<float(float)> height, float top) {
  // Positive above the line and negative below it, as y grows downward. On a slope the vertical
  // gap is longer than the true distance, so the shape is marked as not Bounded; otherwise the
  // rasteriser could skip pixels that hold the edge. The top value has to lie above the highest
  // crest, because it is the upper limit of the bounds.
  return {[height](ArtVec p) { return height(p.X) - p.Y; }, ArtRect{0, top, kBackgroundW, kBackgroundH}, false};
}

// Sums two sine waves and subtracts them from base, so a positive sine lifts the crest. The result
// stays within base plus or minus (amp + amp2): 640 with 40 and 14 runs from 586 to 694. The
// factor 1.7 on the phase keeps the two waves out of step. Everything is captured by value, so the
// returned function outlives this call.
static std::function<float(float)> Rolling(float base, float amp, float freq, float phase, float amp2 = 0,
                                           float freq2 = 0) {
  return [=](float x) {
    return base - amp * std::sin(x * freq + phase) - amp2 * std::sin(x * freq2 + phase * 1.7f);
  };
}

static void Sky(ArtCanvas& c, ArtStops stops) {
  // Stop positions are fractions of the canvas height, so row 480 samples the stops at 0.5.
  c.FillRows([&](float y) { return SampleStops(stops, y / kBackgroundH); });
}

static void Sun(ArtCanvas& c, ArtVec at, float r, ArtColor core, ArtColor glow) {
  // The glow goes down first so that the solid disc covers its middle. Its gradient reaches zero
  // at 3.6 r while the circle ends at 2.6 r, so some colour is left at the rim for the soft edge
  // to fade out.
  c.FillSoft(Circle(at, r * 2.6f), Radial(at, r * 3.6f, WithAlpha(glow, 0.55f), WithAlpha(glow, 0)), r * 2.0f);
  c.Fill(Circle(at, r), Radial(at - ArtVec{r * 0.3f, r * 0.3f}, r * 1.3f, Lighter(core, 0.6f), core));
}

static void Cloud(ArtCanvas& c, ArtVec at, float k, float opacity, ArtColor shade = ArtHex(0xd8e6f4)) {
  // Offsets are in units for k = 1 and scale around the anchor point, so a cloud keeps its
  // proportions at any size.
  const ArtShape puffs = Union({Circle(at + ArtVec{-38, 0} * k, 22 * k), Circle(at + ArtVec{-10, -14} * k, 30 * k),
                                Circle(at + ArtVec{24, -6} * k, 25 * k), Circle(at + ArtVec{48, 4} * k, 16 * k),
                                Box(at + ArtVec{4, 8} * k, ArtVec{56, 12} * k, 12 * k)});
  // Cuts a flat base at 20 k below the anchor. The leftmost puff would reach 22 k, so its lowest
  // part is trimmed. The tallest puff tops out at 44 k above the anchor (14 + 30), which is where
  // the gradient below starts.
  const ArtShape cloud = Intersect(puffs, BoxAt(at.X - 90 * k, at.Y - 60 * k, 180 * k, 80 * k));
  c.Fill(cloud, Vertical(at.Y - 44 * k, kCloudWhite, at.Y + 20 * k, shade), opacity);
}

// Here top does not clip the hill; it sets where the light end of the gradient starts. Scenes pass
// a value above the crest, such as 560 for a crest that peaks at 586 or lower down. Hills must be
// painted far to near, as each one fills down over what was drawn before.
static void Hill(ArtCanvas& c, std::function<float(float)> h, float top, ArtColor col, float opacity = 1.0f) {
  c.FillBelow(h, Vertical(top, Lighter(col, 0.12f), kBackgroundH, Darker(col, 0.12f)), 0, opacity);
  // A light rim along the crest reads as sunlit grass.
  c.FillBelow(h, WithAlpha(Lighter(col, 0.35f), 0.6f * opacity), 4);
}

// The tree grows upward from groundY, with all sizes multiplied by k. The trunk spans 28 k, and
// the crown is painted after it, from about 15 k to 50 k above the ground, so it hides the trunk's
// upper end.
static void RoundTree(ArtCanvas& c, float x, float groundY, float k, ArtColor leaf) {
  c.Fill(Box({x, groundY - 14 * k}, ArtVec{3.5f, 14} * k, 2 * k), ArtHex(0x8a6a58));
  const ArtShape crown = Union(Circle({x, groundY - 34 * k}, 16 * k), Circle({x - 9 * k, groundY - 26 * k}, 11 * k));
  const ArtShape full = Union(crown, Circle({x + 9 * k, groundY - 27 * k}, 11 * k));
  c.Fill(full, Vertical(groundY - 50 * k, Lighter(leaf, 0.2f), groundY - 16 * k, Darker(leaf, 0.1f)));
  c.Fill(Intersect(full, Circle({x - 5 * k, groundY - 40 * k}, 8 * k)), WithAlpha(Lighter(leaf, 0.35f), 0.5f));
}

static void PineTree(ArtCanvas& c, float x, float groundY, float k, ArtColor leaf) {
  c.Fill(Box({x, groundY - 6 * k}, ArtVec{3, 8} * k), ArtHex(0x7a5a50));
  // Three tiers from the bottom up, each narrower and overlapping the one beneath. For k = 1 their
  // bases lie 10, 24 and 38 above the ground, with half widths 18, 14 and 10. Each is 24 tall
  // before rounding, so the first tip at 34 is covered by the second tier starting at 24.
  for (int i = 0; i < 3; ++i) {
    const float y = groundY - (10 + i * 14) * k, w = (18 - i * 4) * k;
    c.Fill(Polygon({{x - w, y}, {x + w, y}, {x, y - 24 * k}}, 2 * k),
           Vertical(y - 24 * k, Lighter(leaf, 0.15f - i * 0.05f), y, Darker(leaf, 0.1f)));
  }
}

// Lays one even tint over the whole canvas to pull the colours together, so it has to be the last
// paint step of a scene.
static void Haze(ArtCanvas& c, ArtColor haze, float amount) {
  c.FillRows([=](float) { return WithAlpha(haze, amount); });
}

static SpriteArt Meadow() {
  ArtCanvas c(kBackgroundW, kBackgroundH);
  Sky(c, {{0.0f, ArtHex(0x6ec3f0)}, {0.55f, ArtHex(0xb4e2f8)}, {1.0f, ArtHex(0xe6f6fa)}});
  Sun(c, {420, 150}, 46, ArtHex(0xfff0a0), ArtHex(0xfff6c8));
  Cloud(c, {130, 200}, 1.3f, 0.9f);
  Cloud(c, {380, 330}, 0.9f, 0.8f);
  Cloud(c, {220, 470}, 0.7f, 0.7f);
  Hill(c, Rolling(640, 40, 0.009f, 0.5f, 14, 0.023f), 560, ArtHex(0xa8d8a0), 0.9f);
  Hill(c, Rolling(720, 46, 0.007f, 2.1f, 18, 0.019f), 640, ArtHex(0x8cc878));
  // The Rolling arguments repeat those of the hill just painted; if they differ, the trees float
  // or sink. The extra 6 pixels set the trunks slightly into the slope. Painting them before the
  // next hill lets the nearer ground overlap them.
  for (float x : {60.0f, 110.0f, 430.0f, 470.0f}) RoundTree(c, x, Rolling(720, 46, 0.007f, 2.1f, 18, 0.019f)(x) + 6, 1.0f, ArtHex(0x6aae5a));
  Hill(c, Rolling(820, 36, 0.011f, 4.0f, 12, 0.031f), 760, ArtHex(0x78b85e));
  Hill(c, Rolling(900, 24, 0.013f, 1.0f), 860, ArtHex(0x6aab50));
  Haze(c, ArtHex(0xf0f8ff), 0.18f);
  return MakeSprite("bg_b_0", c);
}

static SpriteArt Forest() {
  ArtCanvas c(kBackgroundW, kBackgroundH);
  Sky(c, {{0.0f, ArtHex(0x7fd0e0)}, {0.6f, ArtHex(0xc8eeea)}, {1.0f, ArtHex(0xeef8e8)}});
  Sun(c, {120, 180}, 40, ArtHex(0xfff3b0), ArtHex(0xfff8d8));
  Cloud(c, {380, 170}, 1.1f, 0.85f);
  Cloud(c, {160, 380}, 0.8f, 0.7f);
  // Tree lines fading with distance.
  const ArtColor rows[] = {ArtHex(0xa6d6b0), ArtHex(0x86c090), ArtHex(0x5e9e6c)};
  for (int r = 0; r < 3; ++r) {
    // The rows sit at 620, 730 and 840 with tree scales 0.8, 1.15 and 1.5, so nearer rows are
    // lower and larger.
    const float ground = 620 + r * 110, k = 0.8f + r * 0.35f;
    Hill(c, Rolling(ground, 14, 0.012f, r * 1.3f), ground - 30, rows[r], 1.0f);
    // A fixed seed for each row keeps its layout repeatable. The draws form one sequence, so
    // adding or removing a draw inside the loop moves the trees that follow.
    ArtRandom rng(40 + r);
    // Starts left of the canvas and runs past its right side, so that trees are cut by the edge
    // instead of leaving gaps there. The start shifts by 13 per row to avoid columns. In the first
    // row the step is 26 to 40 times 0.8, about 21 to 32 pixels.
    for (float x = -10 + r * 13; x < kBackgroundW + 20; x += (26 + rng.Range(0, 14)) * k) {
      const float gy = Rolling(ground, 14, 0.012f, r * 1.3f)(x) + 4;
      if (rng.Float() < 0.5f) PineTree(c, x, gy, k * rng.Range(0.8f, 1.2f), rows[r]);
      else RoundTree(c, x, gy, k * rng.Range(0.8f, 1.1f), rows[r]);
    }
  }
  Hill(c, Rolling(910, 18, 0.015f, 0.3f), 880, ArtHex(0x5a9850));
  Haze(c, ArtHex(0xf0fff4), 0.16f);
  return MakeSprite("bg_b_1", c);
}

static SpriteArt City() {
  ArtCanvas c(kBackgroundW, kBackgroundH);
  Sky(c, {{0.0f, ArtHex(0x86b8f0)}, {0.6f, ArtHex(0xc8dcf8)}, {1.0f, ArtHex(0xfbe8dc)}});
  Sun(c, {400, 240}, 38, ArtHex(0xfff0b0), ArtHex(0xffe8d0));
  Cloud(c, {140, 160}, 1.2f, 0.85f);
  Cloud(c, {430, 420}, 0.8f, 0.7f);
  ArtRandom rng(7);
  // Two rows of buildings: far ones pale, near ones with window grids.
  for (int row = 0; row < 2; ++row) {
    const ArtColor col = row == 0 ? ArtHex(0xb8c8e4) : ArtHex(0x98aed6);
    const float ground = row == 0 ? 760 : 800;
    // The step is the building's own random width, added at the end of the body. That width is at
    // least 40, so the loop ends.
    for (float x = -10; x < kBackgroundW;) {
      const float w = rng.Range(40, 76), h = rng.Range(row == 0 ? 140 : 90, row == 0 ? 300 : 220);
      // Six pixels of the slot stay empty as a gap to the next building. The box runs 200 below
      // the ground line, to y 960 or 1000, so its foot is hidden by the hills painted later.
      const ArtShape b = BoxAt(x, ground - h, w - 6, h + 200, 4);
      c.Fill(b, Vertical(ground - h, Lighter(col, 0.12f), ground, col));
      if (row == 1) {
        // Rows start 14 below the roof. The column limit leaves room for a 7 pixel window inside
        // the wall: a slot 40 wide gets columns at x + 8 and x + 22, as x + 36 is past the limit
        // of x + 24.
        for (float wy = ground - h + 14; wy < ground - 10; wy += 20)
          for (float wx = x + 8; wx < x + w - 16; wx += 14)
            c.Fill(BoxAt(wx, wy, 7, 10, 1.5f), WithAlpha(ArtHex(0xe8f0ff), 0.55f));
      } else if (rng.Float() < 0.4f) {
        c.Fill(BoxAt(x + w * 0.4f, ground - h - 22, 3, 22), col);  // antenna
      }
      x += w;
    }
  }
  // This hill must follow the buildings, since it covers their lower ends.
  Hill(c, Rolling(830, 20, 0.01f, 1.0f), 800, ArtHex(0x8cc878));
  for (float x : {40.0f, 150.0f, 300.0f, 420.0f, 510.0f}) RoundTree(c, x, Rolling(830, 20, 0.01f, 1.0f)(x) + 6, 0.9f, ArtHex(0x6aae5a));
  Hill(c, Rolling(905, 14, 0.014f, 3.0f), 880, ArtHex(0x78b85e));
  Haze(c, ArtHex(0xf4f4ff), 0.2f);
  return MakeSprite("bg_b_2", c);
}

static SpriteArt Seaside() {
  ArtCanvas c(kBackgroundW, kBackgroundH);
  Sky(c, {{0.0f, ArtHex(0x58b8ec)}, {0.55f, ArtHex(0xa8ddf6)}, {1.0f, ArtHex(0xd8f2fa)}});
  Sun(c, {150, 210}, 50, ArtHex(0xfff4b0), ArtHex(0xfff8e0));
  Cloud(c, {400, 150}, 1.0f, 0.85f);
  Cloud(c, {300, 400}, 1.2f, 0.75f);
  // Sea to the horizon with soft light streaks.
  const float horizon = 600;
  c.Fill(BoxAt(0, horizon, kBackgroundW, kBackgroundH - horizon), Vertical(horizon, ArtHex(0x6cc0e0), kBackgroundH, ArtHex(0x3c98c8)));
  ArtRandom rng(11);
  for (int i = 0; i < 26; ++i) {
    // Streaks widen toward the viewer. The factor is 1.04 at 8 pixels below the horizon and 2.24
    // at 248 below, and w is half the length because the capsule extends both ways from x.
    const float y = horizon + 8 + rng.Range(0, 240), w = rng.Range(10, 40) * (1 + (y - horizon) / 200);
    const float x = rng.Range(0, kBackgroundW);
    c.Fill(Capsule({x - w, y}, {x + w, y}, 1.5f), WithAlpha(kCloudWhite, 0.25f));
  }
  // An island with a lighthouse on the horizon.
  c.Fill(Ellipse({420, horizon + 4}, 90, 26), ArtHex(0x9cc890));
  // The tower tapers from 16 pixels at the foot to 10 at the top. It follows the island so that
  // its foot stands in front of the land.
  c.Fill(Polygon({{404, horizon - 14}, {420, horizon - 14}, {417, horizon - 74}, {407, horizon - 74}}, 1), ArtHex(0xfff4ee));
  for (float y : {horizon - 30, horizon - 52}) c.Fill(BoxAt(404, y, 16, 7), ArtHex(0xe8787a));
  c.Fill(Polygon({{403, horizon - 74}, {421, horizon - 74}, {412, horizon - 90}}, 1), ArtHex(0xe8787a));
  // Sandy shore in front.
  Hill(c, Rolling(860, 28, 0.008f, 0.6f, 8, 0.03f), 820, ArtHex(0xf2dca8));
  Hill(c, Rolling(920, 16, 0.012f, 2.6f), 900, ArtHex(0xe8cc90));
  Haze(c, ArtHex(0xf0faff), 0.16f);
  return MakeSprite("bg_b_3", c);
}

static SpriteArt Mountains() {
  ArtCanvas c(kBackgroundW, kBackgroundH);
  Sky(c, {{0.0f, ArtHex(0x8ac4f4)}, {0.6f, ArtHex(0xd0e4fa)}, {1.0f, ArtHex(0xf6eef4)}});
  Sun(c, {440, 130}, 36, ArtHex(0xfff2b8), ArtHex(0xfff4e0));
  Cloud(c, {120, 140}, 1.0f, 0.8f);
  // Snow-capped peaks.
  struct Peak { float x, top, half; ArtColor col; };
  // Listed in paint order: the low middle peak comes last and overlaps the two outer ones.
  const Peak peaks[] = {{120, 430, 200, ArtHex(0xb8b4dc)}, {400, 380, 230, ArtHex(0xa8a6d4)}, {260, 500, 190, ArtHex(0x9a9ccc)}};
  for (const Peak& p : peaks) {
    const float base = 760;
    const ArtShape m = Polygon({{p.x - p.half, base}, {p.x - 16, p.top}, {p.x + 16, p.top}, {p.x + p.half, base}}, 10);
    // The triangle overshoots the peak on the right and is clipped to the mountain. It starts 10
    // above p.top because the polygon's rounding of 10 grows the summit by that much.
    c.Fill(m, Vertical(p.top, Lighter(p.col, 0.1f), base, p.col));
    // Shaded right flank.
    c.Fill(Intersect(m, Polygon({{p.x, p.top - 10}, {p.x + p.half + 20, base}, {p.x + 10, base}})), WithAlpha(Darker(p.col, 0.2f), 0.35f));
    const float capY = p.top + 60;
    // Snow fills the summit down to capY, 60 below p.top, with a straight lower edge for now.
    c.Fill(Intersect(m, BoxAt(p.x - p.half, p.top - 20, p.half * 2, capY - p.top + 20)), ArtHex(0xf8f8ff));
    // Paints rock back over the snow below a wave of plus or minus 8 around capY, which turns the
    // straight edge into a ragged snow line. It has to follow the white fill. Using p.x as the
    // phase gives each peak a different wave.
    c.Fill(Intersect(Intersect(m, BoxAt(p.x - p.half, p.top - 20, p.half * 2, capY - p.top + 30)),
                     Below([=](float x) { return capY + 8 * std::sin(x * 0.13f + p.x); }, capY - 20)),
           p.col);
  }
  // Painted after the peaks so that it drifts in front of them.
  Cloud(c, {330, 560}, 1.3f, 0.6f);
  Hill(c, Rolling(760, 30, 0.01f, 0.2f, 10, 0.027f), 700, ArtHex(0xa0d090));
  for (float x = 20; x < kBackgroundW; x += 46) PineTree(c, x, Rolling(760, 30, 0.01f, 0.2f, 10, 0.027f)(x) + 6, 0.9f, ArtHex(0x78b078));
  Hill(c, Rolling(850, 30, 0.012f, 2.2f), 800, ArtHex(0x88c070));
  Hill(c, Rolling(920, 18, 0.016f, 4.2f), 890, ArtHex(0x74b05c));
  Haze(c, ArtHex(0xf4f4ff), 0.18f);
  return MakeSprite("bg_b_4", c);
}

static SpriteArt Canyon() {
  ArtCanvas c(kBackgroundW, kBackgroundH);
  Sky(c, {{0.0f, ArtHex(0x4a3a7a)}, {0.35f, ArtHex(0x9a5a94)}, {0.62f, ArtHex(0xf08a6a)}, {0.8f, ArtHex(0xffc27a)}, {1.0f, ArtHex(0xffd89a)}});
  // A few early stars.
  ArtRandom rng(99);
  for (int i = 0; i < 40; ++i) {
    const ArtVec p{rng.Range(0, kBackgroundW), rng.Range(0, 360)};
    c.Fill(Circle(p, rng.Range(0.8f, 2.0f)), WithAlpha(kCloudWhite, rng.Range(0.3f, 0.8f)));
  }
  Sun(c, {270, 660}, 70, ArtHex(0xffe08a), ArtHex(0xffb070));
  Cloud(c, {130, 420}, 1.2f, 0.5f, ArtHex(0xf0a0a0));
  Cloud(c, {420, 520}, 0.9f, 0.45f, ArtHex(0xf0a0a0));
  // Flat-topped mesas, far to near.
  struct Mesa { float x0, x1, top, base; ArtColor col; };
  const Mesa mesas[] = {{-40, 150, 560, 760, ArtHex(0xb0607a)}, {340, 600, 600, 780, ArtHex(0xa85a70)},
                        {80, 300, 660, 820, ArtHex(0x9a4a5a)}};
  for (const Mesa& m : mesas) {
    // A steep outline with a flat top; the corners at top + 20 and top + 24 differ so that the two
    // shoulders don't mirror each other.
    const ArtShape shape = Polygon({{m.x0, m.base}, {m.x0 + 24, m.top + 20}, {m.x0 + 36, m.top}, {m.x1 - 36, m.top},
                                    {m.x1 - 20, m.top + 24}, {m.x1, m.base}}, 6);
    c.Fill(shape, Vertical(m.top, Lighter(m.col, 0.12f), m.base, m.col));
    // Rock layers every 34 pixels. Each strip is wider than the mesa and clipped to it, so its
    // ends follow the slopes. The first mesa gets five, at y 590 to 726, as 760 is its base.
    for (float y = m.top + 30; y < m.base; y += 34)
      c.Fill(Intersect(shape, BoxAt(m.x0 - 10, y, m.x1 - m.x0 + 20, 4)), WithAlpha(Darker(m.col, 0.2f), 0.35f));
    c.Fill(Intersect(shape, BoxAt(m.x0, m.top - 6, m.x1 - m.x0, 10)), WithAlpha(ArtHex(0xffc08a), 0.5f));
  }
  Hill(c, Rolling(840, 20, 0.01f, 0.5f, 8, 0.03f), 800, ArtHex(0x8a3e4a));
  Hill(c, Rolling(910, 14, 0.014f, 2.0f), 880, ArtHex(0x74323e));
  Haze(c, ArtHex(0xffd0b0), 0.14f);
  return MakeSprite("bg_ac_0", c);
}

// Queues the painters without running them. Each one owns its canvas and random sequence, so no
// scene depends on another having been drawn.
void AddBackgroundArt(ArtJobs& jobs) {
  jobs.push_back(Meadow);
  jobs.push_back(Forest);
  jobs.push_back(City);
  jobs.push_back(Seaside);
  jobs.push_back(Mountains);
  jobs.push_back(Canyon);
}

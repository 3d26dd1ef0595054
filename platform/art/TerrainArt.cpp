// Seamless 256x256 ground textures. Every feature is computed per pixel from noise whose
// lattice wraps at the texture size, so tiles join without seams.
#include <cmath>
#include <vector>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtNoise.h"

static constexpr int kTile = 256;

static int WrapPx(int v) { return ((v % kTile) + kTile) % kTile; }

// Round pebbles scattered one per grid cell (some cells empty); checks neighbouring cells so
// pebbles crossing a cell or tile edge stay whole. Returns straight-alpha colour to lay on top.
struct ArtPebbleStyle {
  int Cells;            // cells across the tile
  float Chance;         // share of cells holding a pebble
  float MinR, MaxR;     // radius in pixels
  ArtColor Light, Dark; // lit top-left and shaded bottom-right
  uint32_t Seed;
};

// Per-cell pebble parameters, worked out once so the per-pixel loop is plain arithmetic.
class ArtPebbleField {
 public:
  explicit ArtPebbleField(const ArtPebbleStyle& st) : m_style(st), m_cellPx(static_cast<float>(kTile) / st.Cells) {
    for (int wy = 0; wy < st.Cells; ++wy) {
      for (int wx = 0; wx < st.Cells; ++wx) {
        Cell c;
        c.Present = ArtHash01(wx, wy, st.Seed) <= st.Chance;
        c.R = ArtMixf(st.MinR, st.MaxR, ArtHash01(wx, wy, st.Seed + 1));
        c.X = (0.2f + 0.6f * ArtHash01(wx, wy, st.Seed + 2)) * m_cellPx;
        c.Y = (0.2f + 0.6f * ArtHash01(wx, wy, st.Seed + 3)) * m_cellPx;
        c.Squash = 0.65f + 0.3f * ArtHash01(wx, wy, st.Seed + 4);
        const float ang = ArtHash01(wx, wy, st.Seed + 5) * ArtPi;
        c.Cos = std::cos(ang);
        c.Sin = std::sin(ang);
        c.Tone = ArtHash01(wx, wy, st.Seed + 6);
        m_cells.push_back(c);
      }
    }
  }

  // Straight-alpha colour to lay over the soil, and the contact shadow strength.
  ArtColor At(int x, int y, float& shadowOut) const {
    const ArtPebbleStyle& st = m_style;
    const int cx = static_cast<int>(x / m_cellPx), cy = static_cast<int>(y / m_cellPx);
    ArtColor out{0, 0, 0, 0};
    shadowOut = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int gx = cx + dx, gy = cy + dy;
        const Cell& c = m_cells[((gy + st.Cells) % st.Cells) * st.Cells + (gx + st.Cells) % st.Cells];
        if (!c.Present) continue;
        const float px = gx * m_cellPx + c.X, py = gy * m_cellPx + c.Y;
        const float ox = x + 0.5f - px, oy = y + 0.5f - py, reach = c.R + 5.0f;
        if (ox * ox + oy * oy > reach * reach) continue;  // beyond the pebble and its shadow
        auto local = [&](float shiftX, float shiftY) {
          const float lx = x + 0.5f - px - shiftX, ly = y + 0.5f - py - shiftY;
          return ArtVec{lx * c.Cos - ly * c.Sin, lx * c.Sin + ly * c.Cos};
        };
        const ArtVec q = local(0, 0);
        const float ry = c.R * c.Squash;
        const ArtVec e{q.X / c.R, q.Y / ry};
        const float k = Length(e);
        // Soft contact shadow below-right of the pebble.
        const ArtVec qs = local(1.5f, 2.0f);
        const float ks = Length({qs.X / (c.R + 1.5f), qs.Y / (ry + 1.5f)});
        shadowOut = std::max(shadowOut, ArtSmoothstep(1.15f, 0.7f, ks) * 0.45f);
        const float cov = ArtClamp01(0.5f - (k - 1.0f) * ry);  // conservative along the long axis
        if (cov <= 0) continue;
        // Lit from the top-left: shade by the normal of a dome, back in world orientation.
        const ArtVec n{e.X * c.Cos + e.Y * c.Sin, -e.X * c.Sin + e.Y * c.Cos};
        const float light = ArtClamp01(0.55f - 0.45f * (n.X * 0.6f + n.Y * 0.8f));
        ArtColor col = Mix(st.Dark, st.Light, light);
        col = Mix(col, Darker(col, 0.25f), c.Tone * 0.6f);
        const float glint = ArtSmoothstep(0.45f, 0.1f, Length(n - ArtVec{-0.35f, -0.4f}));
        col = Mix(col, Lighter(col, 0.4f), glint * 0.35f);
        col = Mix(col, Darker(col, 0.35f), ArtSmoothstep(0.7f, 1.0f, k));
        out = Mix(out.A > 0 ? out : WithAlpha(col, 0), col, cov);
        out.A = std::max(out.A, cov);
      }
    }
    return out;
  }

 private:
  struct Cell {
    bool Present;
    float X, Y, R, Squash, Cos, Sin, Tone;
  };
  ArtPebbleStyle m_style;
  float m_cellPx;
  std::vector<Cell> m_cells;
};

static SpriteArt Dirt(ArtLook look) {
  const bool b = look == ArtLook::B;
  const uint32_t seed = b ? 101 : 202;
  const ArtColor dark = b ? ArtHex(0x6a4024) : ArtHex(0x6e2c22);
  const ArtColor mid = b ? ArtHex(0x936038) : ArtHex(0x9a4431);
  const ArtColor light = b ? ArtHex(0xb9844e) : ArtHex(0xbf6a45);
  const ArtPebbleStyle small{16, 0.22f, 1.8f, 3.2f, b ? ArtHex(0xd9b486) : ArtHex(0xd98a60), b ? ArtHex(0x7e5836) : ArtHex(0x74321f),
                          seed + 10};
  const ArtPebbleStyle big{8, 0.4f, 4.5f, 8.0f, b ? ArtHex(0xd6c2a0) : ArtHex(0xc08a70), b ? ArtHex(0x7a6048) : ArtHex(0x5e3328),
                        seed + 20};
  const ArtPebbleField smallField(small), bigField(big);
  ArtCanvas canvas(kTile, kTile);
  canvas.Paint([&](int x, int y) {
    const float u = x / 32.0f, v = y / 32.0f;
    const float n = ArtFbm(u, v, kTile / 32, 4, seed);
    // Larger, darker damp patches give the soil depth without hard edges.
    const float patch = ArtFbm(x / 64.0f, y / 64.0f, kTile / 64, 2, seed + 3);
    float t = 0.2f + 0.6f * n - 0.35f * ArtSmoothstep(0.45f, 0.75f, patch) + 0.1f;
    if (!b) {
      // Clay lies in wavy strata.
      const float wave = std::sin((y + 10.0f * (ArtFbm(u * 0.5f, v * 0.5f, kTile / 64, 2, seed + 9) - 0.5f) * 4.0f) *
                                  (2.0f * ArtPi * 5.0f / kTile));
      t += 0.12f * wave;
    }
    ArtColor c = t < 0.5f ? Mix(dark, mid, ArtClamp01(t * 2)) : Mix(mid, light, ArtClamp01(t * 2 - 1));
    // Crumbs: small lumps lit on top with a dark underside.
    const float h0 = ArtFbm(x / 4.0f, y / 4.0f, kTile / 4, 2, seed + 7);
    const float h1 = ArtFbm((x - 1.0f) / 4.0f, (y - 1.5f) / 4.0f, kTile / 4, 2, seed + 7);
    const float emboss = std::clamp((h0 - h1) * 5.0f, -1.0f, 1.0f);
    c = Mix(c, emboss > 0 ? Lighter(c, 0.3f) : Darker(c, 0.35f), std::fabs(emboss) * 0.5f);
    // Grain.
    const float g = ArtHash01(WrapPx(x), WrapPx(y), seed + 5) - 0.5f;
    c = Mix(c, g > 0 ? Lighter(c, 0.25f) : Darker(c, 0.3f), std::fabs(g) * 0.45f);
    // Flecks of darker organic matter.
    if (ArtHash01(WrapPx(x / 2), WrapPx(y / 2), seed + 6) > 0.985f) c = Darker(c, 0.35f);
    float shadowSmall = 0, shadowBig = 0;
    const ArtColor ps = smallField.At(x, y, shadowSmall);
    const ArtColor pb = bigField.At(x, y, shadowBig);
    c = Mix(c, Darker(c, 0.5f), std::max(shadowSmall, shadowBig));
    c = Mix(c, ps, ps.A);
    c = Mix(c, pb, pb.A);
    c.A = 1;
    return c;
  });
  return MakeSprite(std::string("dirt_") + LookName(look), canvas);
}

static SpriteArt Rock(ArtLook look) {
  const bool b = look == ArtLook::B;
  const uint32_t seed = b ? 303 : 404;
  const int cells = b ? 5 : 7;
  const float cellPx = static_cast<float>(kTile) / cells;
  const ArtColor dark = b ? ArtHex(0x656d7c) : ArtHex(0x4a3c4e);
  const ArtColor mid = b ? ArtHex(0x8d95a2) : ArtHex(0x6c5868);
  const ArtColor light = b ? ArtHex(0xbcc2cb) : ArtHex(0x957a84);
  const ArtColor crack = b ? ArtHex(0x3f4450) : ArtHex(0x2a1f2c);
  ArtCanvas canvas(kTile, kTile);
  canvas.Paint([&](int x, int y) {
    const float u = x / cellPx, v = y / cellPx;
    // Jitter the lookup so facet borders wander a little instead of being ruler-straight.
    const float jx = (ArtFbm(x / 32.0f, y / 32.0f, kTile / 32, 2, seed + 1) - 0.5f) * 0.18f;
    const float jy = (ArtFbm(x / 32.0f, y / 32.0f, kTile / 32, 2, seed + 2) - 0.5f) * 0.18f;
    const ArtCells f = ArtWorley(u + jx, v + jy, cells, seed);
    const float tone = ArtHash01(f.CellX, f.CellY, seed + 3);
    // Each facet is a tilted plane: brightness varies linearly across it, by a per-facet slope.
    // A hashed direction rather than an angle keeps trigonometry out of the pixel loop.
    const float dirX = ArtHash01(f.CellX, f.CellY, seed + 4) * 2 - 1, dirY = ArtHash01(f.CellX, f.CellY, seed + 11) * 2 - 1;
    const float slope = (-f.ToNearX * dirX - f.ToNearY * dirY) * 0.4f;
    float t = 0.3f + 0.4f * tone + slope;
    const float n = ArtFbm(x / 16.0f, y / 16.0f, kTile / 16, 3, seed + 5);
    t += (n - 0.5f) * 0.25f;
    ArtColor c = t < 0.5f ? Mix(dark, mid, ArtClamp01(t * 2)) : Mix(mid, light, ArtClamp01(t * 2 - 1));
    // Cracks along facet borders, with a bright lip on the lower side.
    const float edge = (f.F2 - f.F1) * cellPx;  // ~pixels to the border
    const float crackW = b ? 1.6f : 2.2f;
    c = Mix(c, Lighter(c, 0.3f), ArtSmoothstep(crackW + 3.0f, crackW + 1.0f, edge) * 0.35f * ArtClamp01(0.5f - f.ToNearY));
    c = Mix(c, crack, ArtSmoothstep(crackW + 0.8f, crackW - 0.4f, edge) * 0.9f);
    // Hairline fractures inside big facets.
    const ArtCells h = ArtWorley(x / 16.0f, y / 16.0f, kTile / 16, seed + 7);
    if (ArtHash01(h.CellX, h.CellY, seed + 8) < 0.35f) {
      c = Mix(c, Darker(c, 0.35f), ArtSmoothstep(0.07f, 0.02f, h.F2 - h.F1) * 0.6f);
    }
    const float g = ArtHash01(WrapPx(x), WrapPx(y), seed + 9) - 0.5f;
    c = Mix(c, g > 0 ? Lighter(c, 0.2f) : Darker(c, 0.2f), std::fabs(g) * 0.35f);
    if (!b) {
      // Warm mineral speckles in the canyon stone.
      if (ArtHash01(WrapPx(x), WrapPx(y), seed + 10) > 0.994f) c = Mix(c, ArtHex(0xe0a070), 0.6f);
    }
    c.A = 1;
    return c;
  });
  return MakeSprite(std::string("rock_") + LookName(look), canvas);
}

void AddTerrainArt(ArtJobs& jobs) {
  for (ArtLook look : {ArtLook::B, ArtLook::AC}) {
    jobs.push_back([look] { return Dirt(look); });
    jobs.push_back([look] { return Rock(look); });
  }
}

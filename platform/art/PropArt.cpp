// Level props and pickups: the water-pushed button, moving platforms, gem, coin and stars.
#include <cmath>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtStyle.h"

// Draws the level props and pickups in code, each by a function that fills a fixed-size canvas and
// wraps it as a named sprite. AddPropArt only queues these functions, so the drawing happens when
// a job is run. Within a function, fills go from back to front: shadow, ink silhouette, body
// colour, then highlights, so moving a fill changes what covers what. Canvas y grows downwards
// while sprite pivots are measured from the bottom-left.
static constexpr ArtColor kWhite{1, 1, 1, 1};

static SpriteArt ButtonBase() {
  ArtCanvas c(128, 40);
  const ArtColor ink = ArtStyle::Ink();
  // A low metal housing; the cap slides down into the slot on top.
  const ArtShape body = Polygon({{14, 12}, {114, 12}, {124, 36}, {4, 36}}, 2);
  c.FillOutlined(body, Vertical(10, ArtHex(0xc9d3de), 38, ArtHex(0x7e8c9c)), ink, 3);
  c.Bevel(body, 2.5f, WithAlpha(kWhite, 0.45f), WithAlpha(ink, 0.25f));
  // The slot spans x 24 to 104, the same 80 pixels as the box and ellipse in ButtonCap, so a
  // change of width must be made in both.
  c.Fill(Box({64, 13}, {40, 3}, 2), ArtHex(0x3a3040));
  for (float x : {22.0f, 106.0f}) {
    c.Fill(Circle({x, 26}, 3.2f), ink);
    c.Fill(Circle({x, 26}, 2.2f), ArtHex(0xe8eef4));
  }
  // The housing ends at y = 36 on a 40 pixel canvas, so 4/40 puts the pivot on its bottom edge.
  return MakeSprite("button_base", c, 0.5f, 4.0f / 40);
}

static SpriteArt ButtonCap() {
  ArtCanvas c(96, 40);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor red = ArtStyle::Red();
  // Box and ellipse share the half-width 40, which lets the domed top run into the straight sides
  // without a step.
  const ArtShape cap = Union(Box({48, 26}, {40, 10}, 4), Ellipse({48, 17}, 40, 12));
  const ArtShape capTop = Intersect(cap, BoxAt(0, 0, 96, 24));
  c.FillOutlined(cap, Vertical(4, Lighter(red, 0.2f), 38, Darker(red, 0.3f)), ink, 3);
  c.Fill(capTop, Vertical(4, Lighter(red, 0.45f), 24, red));
  c.Fill(Ellipse({40, 12}, 18, 4), WithAlpha(kWhite, 0.55f));
  return MakeSprite("button_cap", c, 0.5f, 3.0f / 40);
}

static SpriteArt Platform() {
  ArtCanvas c(256, 40);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor wood = ArtHex(0xc98a4e);
  const ArtShape slab = BoxAt(3, 3, 250, 34, 10);
  c.Fill(Expand(slab, 2.5f), ink);
  c.Fill(slab, Vertical(3, Lighter(wood, 0.2f), 37, Darker(wood, 0.15f)));
  // Planks and grain, kept in the stretchable middle so 9-slicing repeats them cleanly.
  for (float x = 56; x < 220; x += 48) c.Fill(Intersect(slab, BoxAt(x, 3, 2, 34)), WithAlpha(Darker(wood, 0.5f), 0.7f));
  for (float y : {13.0f, 25.0f}) c.Fill(Intersect(slab, BoxAt(24, y, 208, 1.2f)), WithAlpha(Darker(wood, 0.3f), 0.35f));
  c.Bevel(slab, 3, WithAlpha(kWhite, 0.35f), WithAlpha(ink, 0.25f));
  // Metal end caps with rivets.
  for (float x : {3.0f, 231.0f}) {
    const ArtShape cap = Intersect(slab, BoxAt(x, 3, 22, 34));
    c.Fill(cap, Vertical(3, ArtHex(0xd6dee8), 37, ArtHex(0x8a98a8)));
    // Puts the dark seam on each cap's inner edge: x = 24 for the left cap, which ends at 25, and
    // 230 for the right one, which starts at 231. The exact float comparison holds because x comes
    // straight from the same literal.
    c.Fill(Intersect(slab, BoxAt(x == 3.0f ? 24.0f : 230.0f, 3, 2, 34)), ink);
    c.Fill(Circle({x + 11, 13}, 2.5f), ink);
    c.Fill(Circle({x + 11, 27}, 2.5f), ink);
  }
  SpriteArt s = MakeSprite("platform", c);
  // The side borders of 28 must enclose a cap and its seam, which reach x = 26, or stretching the
  // platform would widen the metal. The 12 pixel top and bottom borders likewise contain the
  // slab's corner radius of 10.
  s.border[0] = 28;
  s.border[1] = 12;
  s.border[2] = 28;
  s.border[3] = 12;
  return s;
}

static SpriteArt PlatformRail() {
  // Tiles horizontally: a thin track with sleepers spaced to the tile width.
  ArtCanvas c(64, 16);
  const ArtColor ink = ArtStyle::Ink();
  // Both track strips overrun the canvas by 2 pixels at each end, so no soft edge shows where
  // tiles meet.
  c.Fill(BoxAt(-2, 5, 68, 6), WithAlpha(ink, 0.85f));
  c.Fill(BoxAt(-2, 6.5f, 68, 3), Vertical(6, ArtHex(0xb8c4d0), 10, ArtHex(0x7a8898)));
  // Sleepers 32 apart keep their spacing across a join: from 48 to the next tile's 16 is also 32.
  for (float x : {16.0f, 48.0f}) {
    c.FillOutlined(Box({x, 8}, {3, 6}, 1.5f), ArtHex(0x8a5a3a), ink, 1.5f);
  }
  return MakeSprite("platform_rail", c);
}

// The axle a turning platform swings on: a round steel hub with a bolt, the same at every angle.
static SpriteArt PlatformPivot() {
  ArtCanvas c(40, 40);
  const ArtColor ink = ArtStyle::Ink();
  // The gradient starts up and left of the hub's centre, and its radius of 22 just reaches the far
  // edge (about 7 + 15), where the steel is darkest.
  c.FillOutlined(Circle({20, 20}, 15), Radial({15, 15}, 22, ArtHex(0xe8eef4), ArtHex(0x6e7c8c)), ink, 3);
  c.Fill(Circle({20, 20}, 6), ink);
  c.Fill(Circle({20, 20}, 4), Radial({18, 18}, 6, ArtHex(0xf0f4f8), ArtHex(0x8a98a8)));
  return MakeSprite("platform_pivot", c);
}

static SpriteArt Gem() {
  ArtCanvas c(64, 64);
  const ArtColor ink = ArtStyle::Ink();
  // Cut-gem silhouette: flat table, crown, and a pointed pavilion.
  const ArtVec tl{18, 12}, tr{46, 12}, ml{5, 26}, mr{59, 26}, bottom{32, 58};
  const ArtShape gem = Polygon({tl, tr, mr, bottom, ml}, 1.5f);
  c.Shadow(gem, {0, 3}, 3, 0.3f);
  c.Fill(Expand(gem, 2.5f), ink);
  const ArtColor base = ArtHex(0x3ac8e8);
  struct Facet { std::vector<ArtVec> pts; float light; };
  const ArtVec cl{24, 26}, cr{40, 26};
  // The facets share corner points and together cover the whole silhouette. The gem has no base
  // fill, so a gap between them would show the ink beneath.
  const std::vector<Facet> facets = {
      {{tl, tr, cr, cl}, 0.55f},          // table
      {{tl, cl, ml}, 0.3f},               // crown left
      {{tr, mr, cr}, 0.05f},              // crown right
      {{ml, cl, bottom}, 0.15f},          // pavilion left
      {{cl, cr, bottom}, -0.05f},         // pavilion middle
      {{cr, mr, bottom}, -0.35f},         // pavilion right
  };
  for (const Facet& f : facets) {
    // The sign of light picks the direction: 0.55 lightens the base by 0.55, while -0.35 darkens
    // it by 0.35.
    const ArtColor col = f.light >= 0 ? Lighter(base, f.light) : Darker(base, -f.light);
    c.Fill(Polygon(f.pts), col);
    c.Fill(Outline(Polygon(f.pts), 0.5f), WithAlpha(Lighter(base, 0.7f), 0.5f));
  }
  c.Fill(Polygon({{21, 15}, {30, 15}, {26, 22}}, 1), WithAlpha(kWhite, 0.85f));
  c.Fill(Star({46, 18}, 7, 1.6f, 4), kWhite);
  return MakeSprite("gem", c);
}

static SpriteArt Coin() {
  ArtCanvas c(64, 64);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor gold = ArtStyle::Gold();
  const ArtShape rim = Circle({32, 32}, 28);
  c.Fill(Expand(rim, 2.5f), ink);
  c.Fill(rim, Vertical(4, ArtHex(0xffe27a), 60, ArtHex(0xe08a1a)));
  const ArtShape face = Circle({32, 32}, 21);
  // This gradient runs dark to light, opposite to the rim's, which makes the face look sunken.
  c.Fill(face, Vertical(11, ArtHex(0xf0a42a), 53, ArtHex(0xffd868)));
  c.Fill(Outline(face, 1), WithAlpha(ArtHex(0xb86a10), 0.8f));
  const ArtShape emblem = Expand(Star({32, 33}, 12, 5.5f, 5), 1.2f);
  c.Fill(Translate(emblem, {0, 1.5f}), ArtHex(0xb86a10));
  c.Fill(emblem, Vertical(20, ArtHex(0xfff3b8), 46, gold));
  // Both glints turn about the coin's centre by the same angle and so stay parallel. Their
  // half-length of 40 exceeds the radius of 28, leaving the rim to trim the ends.
  c.Fill(Intersect(rim, Rotate(Box({20, 32}, {4, 40}), {32, 32}, 0.6f)), WithAlpha(kWhite, 0.35f));
  c.Fill(Intersect(rim, Rotate(Box({29, 32}, {1.5f, 40}), {32, 32}, 0.6f)), WithAlpha(kWhite, 0.3f));
  return MakeSprite("coin", c);
}

static SpriteArt StarSprite(bool filled) {
  ArtCanvas c(96, 96);
  const ArtColor ink = filled ? ArtStyle::Ink() : ArtHex(0x6a6470);
  // Both variants use this one outline, canvas size and default pivot, so swapping one for the
  // other does not shift the star.
  const ArtShape star = Expand(Star({48, 51}, 40, 19, 5), 4);
  if (filled) {
    c.Shadow(star, {0, 4}, 4, 0.3f);
    c.Fill(Expand(star, 3), ink);
    c.Fill(star, Vertical(8, ArtHex(0xffec80), 92, ArtHex(0xf59a1a)));
    c.Bevel(star, 4, WithAlpha(kWhite, 0.5f), WithAlpha(ArtHex(0xb85a10), 0.5f));
    c.Fill(Intersect(star, Ellipse({40, 34}, 14, 9)), WithAlpha(kWhite, 0.35f));
  } else {
    c.Fill(Expand(star, 3), ink);
    c.Fill(star, Vertical(8, ArtHex(0xa8a2ae), 92, ArtHex(0x8a8490)));
    c.Fill(Expand(star, -5), Vertical(8, ArtHex(0x7a7480), 92, ArtHex(0x908a96)));
  }
  return MakeSprite(filled ? "star" : "star_empty", c);
}

void AddPropArt(ArtJobs& jobs) {
  jobs.push_back(ButtonBase);
  jobs.push_back(ButtonCap);
  jobs.push_back(Platform);
  jobs.push_back(PlatformRail);
  jobs.push_back(PlatformPivot);
  jobs.push_back(Gem);
  jobs.push_back(Coin);
  // Lambdas fix the flag here because a job is called without arguments.
  jobs.push_back([] { return StarSprite(true); });
  jobs.push_back([] { return StarSprite(false); });
}

// Houses that catch fire: six skins per look, each standing on the ground or floating on a cloud.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/art/ArtFrame.h"
#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtStyle.h"

enum class ArtRoofKind { Gable, Steep, Hip, Dome, Flat, Barn };

struct ArtHouseSkin {
  ArtColor Wall, Roof, Door, Trim;
  ArtRoofKind Kind;
  float Width, Height, RoofHeight;
  bool Chimney;
  float ChimneyX;  // -1..1 along the roof
  int Windows;     // 1 or 2 on the front
  bool DoorLeft;
  bool AtticWindow;
};

static ArtHouseSkin SkinFor(ArtLook look, int i) {
  const bool b = look == ArtLook::B;
  static const uint32_t wallsB[] = {0xfbe3b5, 0xaed9ef, 0xc4e6a6, 0xf8c0b4, 0xffdb7a, 0xd6c4ef};
  static const uint32_t roofsB[] = {0xe0503f, 0x4f7fc4, 0x3f9a5a, 0xa05a3a, 0x8a5aa8, 0xee8a3a};
  static const uint32_t wallsAC[] = {0xeaa57a, 0xf2cc92, 0xcda2c2, 0x86bdb4, 0xeaa6a0, 0xe8bf6a};
  static const uint32_t roofsAC[] = {0x7a3a5a, 0x9e3a34, 0x4a4a7a, 0xb0523a, 0x5a3a4a, 0x3e6a6a};
  static const uint32_t doors[] = {0x9a5a34, 0x5a7ab0, 0xc0503a, 0x6a8a3a, 0x7a4a6a, 0xa0683c};
  static const ArtRoofKind kinds[] = {ArtRoofKind::Gable, ArtRoofKind::Hip, ArtRoofKind::Steep,
                                   ArtRoofKind::Flat, ArtRoofKind::Dome, ArtRoofKind::Barn};
  // The dusk look reorders roof shapes so the two sets do not pair up one-to-one.
  static const ArtRoofKind kindsAC[] = {ArtRoofKind::Steep, ArtRoofKind::Barn, ArtRoofKind::Gable,
                                     ArtRoofKind::Dome, ArtRoofKind::Hip, ArtRoofKind::Flat};
  ArtHouseSkin s;
  s.Wall = ArtHex(b ? wallsB[i] : wallsAC[i]);
  s.Roof = ArtHex(b ? roofsB[i] : roofsAC[i]);
  s.Door = ArtHex(doors[(i + (b ? 0 : 3)) % 6]);
  s.Trim = b ? ArtStyle::Cream() : ArtHex(0xffe6c8);
  s.Kind = b ? kinds[i] : kindsAC[i];
  s.Width = 100 + (i % 3) * 8;
  s.Height = (s.Kind == ArtRoofKind::Flat) ? 86 : 62 + (i % 2) * 10;
  s.RoofHeight = s.Kind == ArtRoofKind::Steep ? 62 : s.Kind == ArtRoofKind::Flat ? 14 : 46;
  s.Chimney = (i % 3) != 1;
  s.ChimneyX = (i % 2) ? -0.5f : 0.55f;
  s.Windows = (i % 2) ? 1 : 2;
  s.DoorLeft = (i % 4) == 1 || (i % 4) == 2;
  s.AtticWindow = s.Kind == ArtRoofKind::Gable || s.Kind == ArtRoofKind::Steep || s.Kind == ArtRoofKind::Barn;
  return s;
}

static ArtShape RoofShape(const ArtHouseSkin& s, const ArtFrame& f) {
  const float w = s.Width * 0.5f + 10, top = -s.Height - s.RoofHeight, eave = -s.Height + 4;
  switch (s.Kind) {
    case ArtRoofKind::Gable:
    case ArtRoofKind::Steep:
      return Polygon({f.P(-w, eave), f.P(w, eave), f.P(0, top)}, f.L(3));
    case ArtRoofKind::Hip:
      return Polygon({f.P(-w, eave), f.P(w, eave), f.P(w - 26, top), f.P(-w + 26, top)}, f.L(3));
    case ArtRoofKind::Barn:
      return Polygon({f.P(-w, eave), f.P(w, eave), f.P(w - 12, top + 22), f.P(0, top), f.P(-w + 12, top + 22)},
                     f.L(3));
    case ArtRoofKind::Dome:
      return Intersect(Ellipse(f.P(0, eave), f.L(w), f.L(s.RoofHeight + 4)),
                       Box(f.P(0, eave - 40), {f.L(w + 2), f.L(40)}));
    case ArtRoofKind::Flat:
      return Box(f.P(0, -s.Height - 3), {f.L(w - 2), f.L(8)}, f.L(4));
  }
  return Circle(f.P(0, 0), 0);
}

static void Window(ArtCanvas& c, const ArtFrame& f, ArtVec centre, ArtVec half, bool round, bool lit,
                   const ArtHouseSkin& s) {
  const ArtColor ink = ArtStyle::Ink();
  const ArtShape frame = round ? Circle(f.P(centre.X, centre.Y), f.L(half.X + 3))
                               : Box(f.P(centre.X, centre.Y), {f.L(half.X + 3), f.L(half.Y + 3)}, f.L(4));
  const ArtShape glass = round ? Circle(f.P(centre.X, centre.Y), f.L(half.X))
                               : Box(f.P(centre.X, centre.Y), {f.L(half.X), f.L(half.Y)}, f.L(2));
  c.FillOutlined(frame, s.Trim, ink, f.L(2.5f));
  const ArtColor top = lit ? ArtHex(0xfff2b0) : ArtHex(0xd4f1ff);
  const ArtColor bottom = lit ? ArtHex(0xffb347) : ArtHex(0x78c2ea);
  c.Fill(glass, Vertical(f.P(0, centre.Y - half.Y).Y, top, f.P(0, centre.Y + half.Y).Y, bottom));
  if (lit) c.FillSoft(glass, ArtHex(0xfff6c0), f.L(4), 0.35f);
  // Glass glint: a diagonal band clipped to the pane.
  const ArtShape glint = Intersect(glass, Rotate(Box(f.P(centre.X - half.X * 0.3f, centre.Y), {f.L(2.5f), f.L(30)}),
                                                 f.P(centre.X, centre.Y), 0.6f));
  c.Fill(glint, WithAlpha(ArtColor{1, 1, 1, 1}, 0.55f));
  if (!round) {
    c.Fill(Box(f.P(centre.X, centre.Y), {f.L(1.6f), f.L(half.Y)}), s.Trim);
    c.Fill(Box(f.P(centre.X, centre.Y), {f.L(half.X), f.L(1.6f)}), s.Trim);
    // Sill.
    c.FillOutlined(Box(f.P(centre.X, centre.Y + half.Y + 4), {f.L(half.X + 6), f.L(2.5f)}, f.L(2)), s.Trim, ink,
                   f.L(2));
  } else {
    c.Fill(Box(f.P(centre.X, centre.Y), {f.L(1.4f), f.L(half.Y)}), s.Trim);
  }
}

static void DrawHouse(ArtCanvas& c, const ArtHouseSkin& s, const ArtFrame& f, bool lit) {
  const ArtColor ink = ArtStyle::Ink();
  const float hw = s.Width * 0.5f;
  const float outline = f.L(3);

  // Chimney first so the roof overlaps its foot.
  if (s.Chimney && s.Kind != ArtRoofKind::Flat) {
    const float cx = s.ChimneyX * (hw - 12);
    const float cy = -s.Height - s.RoofHeight * 0.62f;
    const ArtShape stack = Box(f.P(cx, cy), {f.L(8), f.L(20)}, f.L(2));
    c.FillOutlined(stack, Vertical(f.P(0, cy - 20).Y, ArtHex(0xc8786a), f.P(0, cy + 20).Y, ArtHex(0x9a4e48)), ink, outline);
    const ArtShape cap = Box(f.P(cx, cy - 20), {f.L(11), f.L(4)}, f.L(2));
    c.FillOutlined(cap, ArtHex(0x8a5a5a), ink, outline);
    c.Fill(Box(f.P(cx - 3, cy - 2), {f.L(3), f.L(14)}, f.L(1)), WithAlpha(ArtColor{1, 1, 1, 1}, 0.18f));
  }

  // Walls with the lower part shaded and a darker strip at the right for depth.
  const ArtShape wall = Box(f.P(0, -s.Height * 0.5f), {f.L(hw), f.L(s.Height * 0.5f)}, f.L(3));
  c.Fill(Expand(wall, outline), ink);
  c.Fill(wall, Vertical(f.P(0, -s.Height).Y, Lighter(s.Wall, 0.15f), f.P(0, 0).Y, Darker(s.Wall, 0.1f)));
  c.Fill(Intersect(wall, BoxAt(f.P(hw - 16, 0).X, f.P(0, -s.Height).Y, f.L(20), f.L(s.Height))),
         WithAlpha(Darker(s.Wall, 0.3f), 0.35f));
  // Siding lines.
  for (float y = -s.Height + 14; y < -6; y += 11) {
    c.Fill(Intersect(wall, Box(f.P(0, y), {f.L(hw), f.L(0.8f)})), WithAlpha(Darker(s.Wall, 0.3f), 0.35f));
  }
  // Stone footing.
  const ArtShape footing = Box(f.P(0, -4), {f.L(hw + 4), f.L(5)}, f.L(3));
  c.FillOutlined(footing, Vertical(f.P(0, -9).Y, ArtHex(0xb8aeb0), f.P(0, 1).Y, ArtHex(0x8a7e84)), ink, f.L(2.5f));

  // Roof with its eave shadow falling on the wall.
  const ArtShape roof = RoofShape(s, f);
  c.Shadow(Intersect(roof, Box(f.P(0, -s.Height), {f.L(hw + 20), f.L(200)})), {0, f.L(6)}, f.L(5), 0.3f);
  c.Fill(Expand(roof, outline), ink);
  const ArtRect rb = roof.Bounds;
  c.Fill(roof, Vertical(rb.Y0, Lighter(s.Roof, 0.18f), rb.Y1, Darker(s.Roof, 0.12f)));
  if (s.Kind != ArtRoofKind::Flat) {
    // Tile rows: darker scalloped bands clipped to the roof.
    for (float y = rb.Y1 - f.L(10); y > rb.Y0 + f.L(6); y -= f.L(11)) {
      c.Fill(Intersect(roof, Box({rb.X0 + rb.Width() * 0.5f, y}, {rb.Width(), f.L(1.2f)})),
             WithAlpha(Darker(s.Roof, 0.35f), 0.6f));
    }
  } else {
    // Roof-top water tank for the flat roof.
    const ArtShape tank = Box(f.P(hw * 0.45f, -s.Height - 20), {f.L(12), f.L(9)}, f.L(4));
    c.FillOutlined(tank, Vertical(f.P(0, -s.Height - 29).Y, ArtHex(0xc9d2dc), f.P(0, -s.Height - 11).Y,
                                  ArtHex(0x8e9aa8)), ink, f.L(2.5f));
  }
  c.Bevel(roof, f.L(3), WithAlpha(ArtColor{1, 1, 1, 1}, 0.3f), WithAlpha(ink, 0.2f));

  if (s.AtticWindow) Window(c, f, {0, -s.Height - s.RoofHeight * 0.36f}, {7, 7}, true, lit, s);

  // Door and windows share the front; the door's side alternates between skins.
  const float doorX = s.Windows == 2 ? 0.0f : s.DoorLeft ? -hw * 0.45f : hw * 0.4f;
  const float doorH = std::min(40.0f, s.Height - 22);
  const ArtShape door = Union(Box(f.P(doorX, -9 - doorH * 0.5f + 6), {f.L(12), f.L(doorH * 0.5f - 6)}),
                              Circle(f.P(doorX, -9 - doorH + 12), f.L(12)));
  c.Fill(Expand(door, f.L(3)), s.Trim);
  c.FillOutlined(door, Vertical(f.P(0, -9 - doorH).Y, Lighter(s.Door, 0.15f), f.P(0, -9).Y, Darker(s.Door, 0.2f)),
                 ink, f.L(2.5f));
  c.Fill(Box(f.P(doorX, -9 - doorH * 0.5f + 4), {f.L(6), f.L(doorH * 0.3f)}, f.L(2)), WithAlpha(Darker(s.Door, 0.3f), 0.5f));
  c.Fill(Circle(f.P(doorX + 6, -9 - doorH * 0.42f), f.L(2.2f)), ArtStyle::Gold());
  // Door step.
  c.FillOutlined(Box(f.P(doorX, -10), {f.L(16), f.L(2.5f)}, f.L(2)), ArtHex(0xb8aeb0), ink, f.L(2));

  const float winY = s.Kind == ArtRoofKind::Flat ? -s.Height * 0.68f : -s.Height * 0.6f;
  float flowerX = 0;
  if (s.Windows == 2) {
    // Centred door between a pair of windows.
    Window(c, f, {-hw * 0.6f, winY}, {9, 10}, false, lit, s);
    Window(c, f, {hw * 0.6f, winY}, {9, 10}, false, lit, s);
    flowerX = s.DoorLeft ? hw * 0.6f : -hw * 0.6f;
    if (s.Kind == ArtRoofKind::Flat) Window(c, f, {0, -s.Height + 16}, {14, 7}, false, lit, s);
  } else {
    const float other = s.DoorLeft ? hw * 0.38f : -hw * 0.4f;
    Window(c, f, {other, winY}, {13, 12}, false, lit, s);
    flowerX = other;
  }
  // Flower box under a window on the sunny look adds life.
  if (!lit) {
    const float bx = flowerX;
    for (int k = -2; k <= 2; ++k) {
      const ArtColor petal = (k % 2) ? ArtHex(0xff7a8a) : ArtHex(0xffd84a);
      c.FillOutlined(Circle(f.P(bx + k * 5.0f, winY + 19), f.L(2.6f)), petal, ink, f.L(1.2f));
    }
  }
}

// A floating house: a smaller house resting on a puffy cloud; the frame's origin is the cloud's middle.
static void DrawFloatingHouse(ArtCanvas& c, const ArtHouseSkin& skin, const ArtFrame& g, bool lit) {
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor top = lit ? ArtHex(0xffe8e0) : ArtHex(0xffffff);
  const ArtColor under = lit ? ArtHex(0xe89a9a) : ArtHex(0xb9d4ee);
  const ArtShape cloud = Union({Ellipse(g.P(0, 10), g.L(62), g.L(16)), Circle(g.P(-36, 4), g.L(18)), Circle(g.P(-10, -2), g.L(20)),
                                Circle(g.P(20, 1), g.L(19)), Circle(g.P(44, 8), g.L(14)), Circle(g.P(-52, 12), g.L(11))});
  c.Shadow(cloud, {0, g.L(6)}, g.L(8), 0.2f);
  c.Fill(Expand(cloud, g.L(3)), ink);
  c.Fill(cloud, Vertical(g.P(0, -22).Y, top, g.P(0, 26).Y, under));
  c.Fill(Subtract(cloud, Translate(cloud, {0, g.L(4)})), WithAlpha(ArtColor{1, 1, 1, 1}, 0.6f));
  DrawHouse(c, skin, ArtFrame{g.P(0, 4), g.S * 0.7f}, lit);
  // Puffs in front of the footing so the house sits in the cloud rather than on a plate.
  const ArtShape front = Union({Circle(g.P(-34, 12), g.L(12)), Circle(g.P(-14, 15), g.L(13)), Circle(g.P(12, 15), g.L(13)),
                                Circle(g.P(34, 12), g.L(12))});
  c.Fill(Expand(front, g.L(2.5f)), ink);
  c.Fill(front, Vertical(g.P(0, 0).Y, top, g.P(0, 28).Y, under));
  c.Fill(Subtract(front, Translate(front, {0, g.L(4)})), WithAlpha(ArtColor{1, 1, 1, 1}, 0.7f));
}

// A house takes water over the whole of its rectangle and its picture is stretched over that rectangle, so
// the picture is cut to what is painted: no clear band over the roof or beside the walls. The design is
// drawn once, at a scale that makes its longer side about 150 to 170 pixels, on a canvas with room round
// it, and then cut to the pixels it painted. A standing house's pivot is its base line; a floating one's,
// the middle of the picture.
static SpriteArt FittedHouse(std::string name, bool standing, const std::function<void(ArtCanvas&, const ArtFrame&)>& draw) {
  constexpr int kRoom = 240;
  constexpr float kScale = 1.15f;
  constexpr uint8_t kFaint = 26;  // alpha under which a shadow's tail is left out: it hardly shows
  const ArtVec origin{kRoom * 0.5f, standing ? kRoom * 0.84f : kRoom * 0.54f};
  ArtCanvas c(kRoom, kRoom);
  draw(c, ArtFrame{origin, kScale});
  const Image full = c.ToImage();
  int x0 = kRoom, y0 = kRoom, x1 = -1, y1 = -1;
  for (int y = 0; y < kRoom; ++y)
    for (int x = 0; x < kRoom; ++x)
      if (full.At(x, y).a > kFaint) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  SpriteArt s;
  s.name = std::move(name);
  s.image = Image(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) s.image.At(x - x0, y - y0) = full.At(x, y);
  s.pivotX = standing ? (origin.X - x0) / s.image.Width() : 0.5f;
  s.pivotY = standing ? 1.0f - (origin.Y - y0) / s.image.Height() : 0.5f;
  return s;
}

static SpriteArt House(ArtLook look, int i, bool floating) {
  const ArtHouseSkin skin = SkinFor(look, i);
  const bool lit = look == ArtLook::AC;
  std::string name = std::string(floating ? "house_float_" : "house_") + LookName(look) + "_" + std::to_string(i);
  if (floating)
    return FittedHouse(std::move(name), false, [&](ArtCanvas& c, const ArtFrame& g) { DrawFloatingHouse(c, skin, g, lit); });
  return FittedHouse(std::move(name), true, [&](ArtCanvas& c, const ArtFrame& g) { DrawHouse(c, skin, g, lit); });
}

// The stone plinth a house stands on where the ground under it slopes away: drawn under the ground, so only
// the wedge between the house's base and the slope shows. One for both looks: the footing's stone.
static SpriteArt HousePlinth() {
  ArtCanvas c(120, 40);
  const ArtColor ink = ArtStyle::Ink();
  const ArtShape block = Box({60, 20}, {56, 17}, 2);
  c.FillOutlined(block, Vertical(3, ArtHex(0xb8aeb0), 37, ArtHex(0x8a7e84)), ink, 2.5f);
  for (float x : {22.0f, 50.0f, 78.0f, 100.0f}) c.Fill(Box({x, 20}, {1.0f, 15}), WithAlpha(ink, 0.35f));
  c.Fill(Box({60, 6}, {54, 1.2f}), WithAlpha(ArtColor{1, 1, 1, 1}, 0.25f));
  return MakeSprite("house_plinth", c, 0.5f, 1.0f);
}

void AddHouseArt(ArtJobs& jobs) {
  jobs.push_back(HousePlinth);
  for (ArtLook look : {ArtLook::B, ArtLook::AC})
    for (int i = 0; i < 6; ++i)
      for (bool floating : {false, true}) jobs.push_back([=] { return House(look, i, floating); });
}

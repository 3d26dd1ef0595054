// Water pipes: the mouth that pours, a water tower, the funnel that catches and the outlet.
#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtStyle.h"

static constexpr ArtColor kSteel = ArtHex(0x8fb0c8);
static constexpr ArtColor kBrass = ArtHex(0xe0a84a);
static constexpr ArtColor kValve = ArtHex(0xe8493f);

// Cylinder shading across a pipe running perpendicular to the p0->p1 direction.
static ArtPaint Cylinder(ArtVec p0, ArtVec p1, ArtColor base) {
  return Linear(p0, p1,
                {{0.0f, Darker(base, 0.35f)},
                 {0.22f, Lighter(base, 0.55f)},
                 {0.4f, Lighter(base, 0.15f)},
                 {0.78f, Darker(base, 0.12f)},
                 {1.0f, Darker(base, 0.45f)}});
}

static void Bolt(ArtCanvas& c, ArtVec p, float r) {
  c.Fill(Circle(p, r + 1), ArtStyle::Ink());
  c.Fill(Circle(p, r), Radial(p - ArtVec{r * 0.3f, r * 0.3f}, r * 1.4f, ArtHex(0xf0f4f8), ArtHex(0x7a8a9a)));
}

// Vertical pipe section with its outline, between y0 and y1 centred on cx.
static void PipeV(ArtCanvas& c, float cx, float halfW, float y0, float y1, ArtColor base) {
  const ArtShape s = BoxAt(cx - halfW, y0, halfW * 2, y1 - y0, 2);
  c.FillOutlined(s, Cylinder({cx - halfW, 0}, {cx + halfW, 0}, base), ArtStyle::Ink(), 3);
}

static void CollarV(ArtCanvas& c, float cx, float halfW, float y, float halfH, ArtColor base, bool bolts) {
  const ArtShape s = Box({cx, y}, {halfW, halfH}, 3);
  c.FillOutlined(s, Cylinder({cx - halfW, 0}, {cx + halfW, 0}, base), ArtStyle::Ink(), 3);
  if (bolts) {
    Bolt(c, {cx - halfW * 0.62f, y}, 2.2f);
    Bolt(c, {cx, y}, 2.2f);
    Bolt(c, {cx + halfW * 0.62f, y}, 2.2f);
  }
}

static void ValveWheel(ArtCanvas& c, ArtVec p, float r) {
  const ArtColor ink = ArtStyle::Ink();
  const ArtShape rim = Ring(p, r, 3.2f);
  const ArtShape spokes = Union({Capsule(p + ArtVec{-r, 0}, p + ArtVec{r, 0}, 2.0f),
                                 Capsule(p + ArtVec{0, -r}, p + ArtVec{0, r}, 2.0f)});
  const ArtShape wheel = Union(rim, spokes);
  c.Fill(Expand(wheel, 2.5f), ink);
  c.Fill(wheel, Vertical(p.Y - r, Lighter(kValve, 0.3f), p.Y + r, Darker(kValve, 0.2f)));
  c.Fill(Circle(p, 4.5f), ink);
  c.Fill(Circle(p, 3), Lighter(kValve, 0.2f));
}

static SpriteArt Pipe() {
  ArtCanvas c(120, 80);
  const float cx = 60;
  PipeV(c, cx, 20, 0, 60, kSteel);
  // Short stem to the valve on the side.
  c.FillOutlined(BoxAt(cx + 18, 26, 16, 10, 2), Cylinder({0, 26}, {0, 36}, kSteel), ArtStyle::Ink(), 3);
  ValveWheel(c, {cx + 42, 31}, 11);
  CollarV(c, cx, 25, 12, 7, kSteel, true);
  // Flared mouth: a trapezoid widening to a thick lip at the bottom.
  const ArtShape flare = Polygon({{cx - 20, 50}, {cx + 20, 50}, {cx + 28, 68}, {cx - 28, 68}}, 2);
  c.FillOutlined(flare, Cylinder({cx - 28, 0}, {cx + 28, 0}, kBrass), ArtStyle::Ink(), 3);
  const ArtShape lip = Box({cx, 71}, {31, 5}, 3);
  c.FillOutlined(lip, Cylinder({cx - 31, 0}, {cx + 31, 0}, kBrass), ArtStyle::Ink(), 3);
  // The dark opening just visible under the lip.
  c.Fill(Ellipse({cx, 76}, 22, 2.5f), ArtHex(0x2a3a4a));
  return MakeSprite("pipe", c, 0.5f, 2.0f / 80);
}

static SpriteArt PipeSegment() {
  // Runs left-right across the whole tile so segments join end to end.
  ArtCanvas c(64, 64);
  const ArtColor ink = ArtStyle::Ink();
  c.Fill(BoxAt(-4, 15, 72, 34), ink);
  c.Fill(BoxAt(-4, 18, 72, 28), Cylinder({0, 18}, {0, 46}, kSteel));
  const ArtShape collar = Box({32, 32}, {7, 20}, 3);
  c.FillOutlined(collar, Cylinder({0, 12}, {0, 52}, kSteel), ink, 3);
  Bolt(c, {32, 19}, 2.2f);
  Bolt(c, {32, 45}, 2.2f);
  return MakeSprite("pipe_segment", c);
}

// A plain length of pipe running left-right, the same all along, so it can be stretched to any length and
// turned to run up; the ends are open, to meet the piece it feeds and the ground it comes out of.
static SpriteArt PipeRun() {
  ArtCanvas c(32, 46);
  c.Fill(BoxAt(-4, 0, 40, 46), ArtStyle::Ink());
  c.Fill(BoxAt(-4, 3, 40, 40), Cylinder({0, 3}, {0, 43}, kSteel));
  return MakeSprite("pipe_run", c);
}

// A wooden stilt running left-right, the same all along (stretched and turned to carry a tower's leg down
// to the ground), in the wood of the tower's legs.
static SpriteArt TowerStilt() {
  const ArtColor legWood = ArtHex(0x9a5e34);
  ArtCanvas c(32, 18);
  c.Fill(BoxAt(-4, 0, 40, 18), ArtStyle::Ink());
  c.Fill(BoxAt(-4, 3, 40, 12), Vertical(3, Lighter(legWood, 0.1f), 15, Darker(legWood, 0.2f)));
  return MakeSprite("tower_stilt", c);
}

// A thin steel stay running left-right, the same all along (stretched and turned to hang a funnel from the
// rock or dirt over it).
static SpriteArt PipeStay() {
  ArtCanvas c(32, 14);
  c.Fill(BoxAt(-4, 0, 40, 14), ArtStyle::Ink());
  c.Fill(BoxAt(-4, 3, 40, 8), Cylinder({0, 3}, {0, 11}, Darker(kSteel, 0.1f)));
  return MakeSprite("pipe_stay", c);
}

// A quarter bend: comes down from the top and turns right, its pivot the middle of its right end, to meet
// the inlet of an exit's elbow; the ends are open.
static SpriteArt PipeBend() {
  ArtCanvas c(51, 51);
  const ArtVec centre{51, 0};
  const ArtShape area = BoxAt(0, 0, 51, 51);
  c.Fill(Intersect(Ring(centre, 30, 21), area), ArtStyle::Ink());
  c.Fill(Intersect(Ring(centre, 30, 18), area),
         Radial(centre, 51, {{0.0f, Darker(kSteel, 0.4f)}, {0.24f, Darker(kSteel, 0.35f)}, {0.39f, Lighter(kSteel, 0.55f)},
                             {0.52f, Lighter(kSteel, 0.15f)}, {0.8f, Darker(kSteel, 0.12f)}, {0.94f, Darker(kSteel, 0.45f)},
                             {1.0f, Darker(kSteel, 0.45f)}}));
  return MakeSprite("pipe_bend", c, 1.0f, 21.0f / 51);
}

static SpriteArt PipeEntrance() {
  ArtCanvas c(140, 100);
  const ArtColor ink = ArtStyle::Ink();
  const float cx = 70;
  PipeV(c, cx, 20, 60, 100, kSteel);
  CollarV(c, cx, 25, 84, 6, kSteel, true);
  const ArtShape cone = Polygon({{cx - 64, 18}, {cx + 64, 18}, {cx + 20, 66}, {cx - 20, 66}}, 2);
  c.FillOutlined(cone, Cylinder({cx - 64, 0}, {cx + 64, 0}, kBrass), ink, 3);
  // Seam rings follow the cone.
  c.Fill(Intersect(cone, Box({cx, 42}, {80, 1.2f})), WithAlpha(Darker(kBrass, 0.4f), 0.6f));
  // Rim and the dark mouth seen from slightly above.
  const ArtShape rim = Ellipse({cx, 18}, 66, 12);
  c.FillOutlined(rim, Vertical(6, Lighter(kBrass, 0.45f), 30, Darker(kBrass, 0.1f)), ink, 3);
  c.Fill(Ellipse({cx, 19}, 56, 8), Vertical(11, ArtHex(0x1e2a38), 27, ArtHex(0x3a5068)));
  c.Fill(Subtract(Ellipse({cx, 19}, 56, 8), Translate(Ellipse({cx, 19}, 56, 8), {0, 3})), WithAlpha(ink, 0.6f));
  return MakeSprite("pipe_entrance", c, 0.5f, 0.5f);
}

static SpriteArt PipeExit() {
  // An elbow: comes in from the left, turns down and ends in a lipped outlet.
  ArtCanvas c(120, 100);
  const ArtColor ink = ArtStyle::Ink();
  const float cx = 76;
  const ArtShape run = BoxAt(-4, 14, 64, 36, 2);
  c.FillOutlined(run, Cylinder({0, 14}, {0, 50}, kSteel), ink, 3);
  const ArtShape bend = Intersect(Ring({58, 68}, 36, 18), BoxAt(58, 14, 60, 54));
  c.Fill(Expand(bend, 3), ink);
  c.Fill(bend, Radial({58, 68}, 56, {{0.0f, Darker(kSteel, 0.4f)}, {0.35f, Darker(kSteel, 0.3f)},
                                     {0.55f, Lighter(kSteel, 0.15f)}, {0.72f, Lighter(kSteel, 0.5f)},
                                     {0.87f, kSteel}, {1.0f, Darker(kSteel, 0.4f)}}));
  PipeV(c, cx + 18, 18, 66, 84, kSteel);
  c.FillOutlined(Box({20, 32}, {6, 22}, 3), Cylinder({0, 10}, {0, 54}, kSteel), ink, 3);
  Bolt(c, {20, 19}, 2.2f);
  Bolt(c, {20, 45}, 2.2f);
  const ArtShape lip = Box({cx + 18, 88}, {24, 7}, 3);
  c.FillOutlined(lip, Cylinder({cx - 6, 0}, {cx + 42, 0}, kBrass), ink, 3);
  c.Fill(Ellipse({cx + 18, 96}, 17, 2.5f), ArtHex(0x2a3a4a));
  return MakeSprite("pipe_exit", c, (cx + 18) / 120.0f, 2.0f / 100);
}

static SpriteArt PipeTower() {
  ArtCanvas c(160, 260);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor wood = ArtHex(0xc07a44);
  const ArtColor legWood = ArtHex(0x9a5e34);
  // Legs splay out toward the ground, braced by crossed beams.
  const ArtShape legs = Union({Capsule({40, 120}, {22, 252}, 6), Capsule({120, 120}, {138, 252}, 6),
                               Capsule({36, 160}, {124, 215}, 3.5f), Capsule({124, 160}, {36, 215}, 3.5f),
                               Capsule({30, 216}, {130, 216}, 3.5f)});
  c.Fill(Expand(legs, 3), ink);
  c.Fill(legs, Vertical(120, Lighter(legWood, 0.1f), 256, Darker(legWood, 0.2f)));
  // Down pipe through the middle to a spout at the bottom.
  PipeV(c, 80, 11, 120, 240, kSteel);
  CollarV(c, 80, 15, 180, 5, kSteel, false);
  const ArtShape spout = Box({80, 246}, {17, 6}, 3);
  c.FillOutlined(spout, Cylinder({63, 0}, {97, 0}, kBrass), ink, 3);
  c.Fill(Ellipse({80, 252}, 11, 2), ArtHex(0x2a3a4a));
  // Tank: wooden staves held by two metal hoops, with a conical roof.
  const ArtShape tank = BoxAt(16, 38, 128, 88, 10);
  c.Fill(Expand(tank, 3), ink);
  c.Fill(tank, Cylinder({16, 0}, {144, 0}, wood));
  for (float x = 32; x < 140; x += 16) c.Fill(Intersect(tank, BoxAt(x - 0.8f, 38, 1.6f, 88)), WithAlpha(Darker(wood, 0.45f), 0.6f));
  for (float y : {56.0f, 108.0f}) {
    const ArtShape hoop = BoxAt(12, y - 4, 136, 8, 3);
    c.FillOutlined(hoop, Cylinder({12, 0}, {148, 0}, ArtHex(0x7e8a98)), ink, 2.5f);
  }
  const ArtShape roof = Polygon({{8, 42}, {152, 42}, {88, 8}, {72, 8}}, 3);
  c.FillOutlined(roof, Vertical(6, ArtHex(0xe86a4a), 44, ArtHex(0xb8423a)), ink, 3);
  c.Bevel(roof, 3, WithAlpha(ArtColor{1, 1, 1, 1}, 0.3f), WithAlpha(ink, 0.2f));
  c.FillOutlined(Circle({80, 6}, 5), ArtHex(0xe86a4a), ink, 2.5f);
  // Round red push-button on a plate on the tank front.
  const ArtShape plate = Box({80, 82}, {20, 16}, 6);
  c.FillOutlined(plate, Vertical(66, ArtHex(0xdfe6ee), 98, ArtHex(0x9aa8b8)), ink, 2.5f);
  const ArtShape cap = Circle({80, 80}, 11);
  c.Shadow(cap, {0, 3}, 2, 0.35f);
  c.FillOutlined(cap, Radial({76, 76}, 14, ArtHex(0xff8a7a), ArtHex(0xc8302a)), ink, 2.5f);
  c.Fill(Ellipse({77, 75}, 5, 3), WithAlpha(ArtColor{1, 1, 1, 1}, 0.6f));
  return MakeSprite("pipe_tower", c, 0.5f, 4.0f / 260);
}

// The badge a Button pipe and its level button share: a white disc (tinted per pair when drawn) with a
// dark mark, one shape per pair: 0 a ring, 1 a triangle, 2 a square, 3 a star.
static SpriteArt PipeMark(int shape) {
  ArtCanvas c(64, 64);
  const ArtColor ink = ArtStyle::Ink();
  const ArtVec m{32, 32};
  c.Shadow(Circle(m, 27), {0, 2}, 2, 0.35f);
  c.FillOutlined(Circle(m, 27), Vertical(5, ArtHex(0xffffff), 59, ArtHex(0xd8d8d8)), ink, 3.5f);
  ArtShape mark = shape == 0   ? Ring(m, 11, 4)
                  : shape == 1 ? Polygon({{32, 16}, {47, 42}, {17, 42}}, 2)
                  : shape == 2 ? Box(m, {12, 12}, 2)
                               : Star(m, 16, 7, 5, -1.5708f);
  c.Fill(mark, ink);
  return MakeSprite("pipe_mark_" + std::to_string(shape), c);
}

// The handle of a Hold tower: a lever on a pivot plate with a red grip, pointing up and to the right; the
// pivot is the sprite's pivot, so turning the sprite pulls the lever down.
static SpriteArt TowerHandle() {
  ArtCanvas c(90, 90);
  const ArtColor ink = ArtStyle::Ink();
  c.FillOutlined(Capsule({14, 76}, {62, 28}, 5), Cylinder({14, 0}, {62, 0}, kSteel), ink, 3);
  const ArtShape grip = Circle({66, 24}, 15);
  c.Shadow(grip, {0, 3}, 2, 0.35f);
  c.FillOutlined(grip, Radial({60, 18}, 20, ArtHex(0xff8a7a), ArtHex(0xc8302a)), ink, 3);
  c.Fill(Ellipse({61, 17}, 6, 4), WithAlpha(ArtColor{1, 1, 1, 1}, 0.6f));
  c.FillOutlined(Circle({14, 76}, 10), Radial({11, 72}, 12, ArtHex(0xf0f4f8), ArtHex(0x7a8a9a)), ink, 3);
  return MakeSprite("tower_handle", c, 14.0f / 90, 14.0f / 90);
}

void AddPipeArt(ArtJobs& jobs) {
  for (int k = 0; k < 4; k++) jobs.push_back([k] { return PipeMark(k); });
  jobs.push_back(TowerHandle);
  jobs.push_back(Pipe);
  jobs.push_back(PipeSegment);
  jobs.push_back(PipeRun);
  jobs.push_back(PipeBend);
  jobs.push_back(TowerStilt);
  jobs.push_back(PipeStay);
  jobs.push_back(PipeEntrance);
  jobs.push_back(PipeExit);
  jobs.push_back(PipeTower);
}

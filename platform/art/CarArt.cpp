// Shop car skins: side-view cartoon vehicles facing right, and the same cars on round badges.
#include <functional>
#include <string>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtStyle.h"

static constexpr int kCarW = 200, kCarH = 120;
// The y at which tyres touch the road. The 6 pixels below it leave room for the wheel outline and
// the ground shadow.
static constexpr float kGround = 114;
static constexpr ArtColor kCarWhite{1, 1, 1, 1};

// Paints in layers: a wider ink copy, the body over it so that 3 pixels of ink show around the
// edge, then the two edge tones.
static void BodyPaint(ArtCanvas& c, const ArtShape& s, ArtColor col) {
  const ArtColor ink = ArtStyle::Ink();
  c.Fill(Expand(s, 3), ink);
  c.Fill(s, Vertical(s.Bounds.Y0, Lighter(col, 0.28f), s.Bounds.Y1, Darker(col, 0.18f)));
  // Removing a copy shifted down by 3 leaves a thin strip along the edges that face up, which
  // becomes the highlight. The next line shifts the copy up by 4 to get a shaded strip along the
  // lower edges in the same way.
  c.Fill(Subtract(s, Translate(s, {0, 3})), WithAlpha(kCarWhite, 0.5f));
  c.Fill(Subtract(s, Translate(s, {0, -4})), WithAlpha(Darker(col, 0.4f), 0.5f));
}

static void Glass(ArtCanvas& c, const ArtShape& s) {
  const ArtRect b = s.Bounds;
  c.Fill(Expand(s, 2), ArtStyle::Ink());
  c.Fill(s, Linear({b.X0, b.Y0}, ArtHex(0xe2f6ff), {b.X1, b.Y1}, ArtHex(0x6cb8e4)));
  const ArtVec mid{(b.X0 + b.X1) * 0.5f, (b.Y0 + b.Y1) * 0.5f};
  // The glint is a tilted bar clipped to the pane. Its half length of 40 is more than enough to
  // cross the tallest window here, so no bar end shows inside the glass. A thinner bar follows a
  // little to the right.
  c.Fill(Intersect(s, Rotate(Box(mid - ArtVec{b.Width() * 0.15f, 0}, {3.5f, 40}), mid, 0.5f)), WithAlpha(kCarWhite, 0.6f));
  c.Fill(Intersect(s, Rotate(Box(mid + ArtVec{b.Width() * 0.05f, 0}, {1.5f, 40}), mid, 0.5f)), WithAlpha(kCarWhite, 0.45f));
}

// Paints the dark wheel well. The ink is limited to the body grown by 3, the same margin as its
// outline, so that the arch joins that outline and does not spill onto the road. For r = 17 the
// ink reaches 23 and the well 20.5; the tyre outline later covers up to 19.5, which leaves 1 pixel
// of well visible.
static void Arch(ArtCanvas& c, const ArtShape& body, ArtVec p, float r) {
  c.Fill(Intersect(Circle(p, r + 6), Expand(body, 3)), ArtStyle::Ink());
  c.Fill(Intersect(Circle(p, r + 3.5f), body), ArtHex(0x2e2434));
}

// The radius r excludes the ink, which adds 2.5 pixels around the tyre. Parts are painted from the
// outside in, each covering the middle of the one before.
static void Wheel(ArtCanvas& c, ArtVec p, float r, ArtColor hub = ArtHex(0xdde4ec)) {
  const ArtColor ink = ArtStyle::Ink();
  c.Fill(Circle(p, r + 2.5f), ink);
  c.Fill(Circle(p, r), Radial(p - ArtVec{r * 0.3f, r * 0.3f}, r * 1.4f, ArtHex(0x5a5462), ArtHex(0x2a2430)));
  c.Fill(Ring(p, r - 2.2f, 0.7f), WithAlpha(ArtHex(0x8a8492), 0.6f));
  const float hr = r * 0.56f;
  c.Fill(Circle(p, hr + 1), ink);
  c.Fill(Circle(p, hr), Vertical(p.Y - hr, Lighter(hub, 0.4f), p.Y + hr, Darker(hub, 0.25f)));
  for (int i = 0; i < 5; ++i) {
    // Five bolts, 72 degrees apart, starting at the top of the hub. For r = 17 the hub radius is
    // 9.52 and the bolts sit about 5.2 from the centre.
    const ArtVec q = p + Rotated({0, -hr * 0.55f}, i * 2 * ArtPi / 5);
    // The minimum keeps the bolts at least 1 pixel in radius; it takes effect for wheels with r
    // below about 14.3.
    c.Fill(Circle(q, std::max(1.0f, r * 0.07f)), WithAlpha(ink, 0.6f));
  }
  c.Fill(Circle(p, hr * 0.3f), Darker(hub, 0.3f));
  // Angles run clockwise on screen from the right, so 1.05 to 1.45 pi lies at the upper left, on
  // the same side as the light spot on the tyre.
  c.Fill(Arc(p, hr * 0.75f, 1.2f, ArtPi * 1.05f, ArtPi * 1.45f), WithAlpha(kCarWhite, 0.7f));
}

static void Headlight(ArtCanvas& c, ArtVec p, float rx, float ry) {
  c.Fill(Ellipse(p, rx + 2, ry + 2), ArtStyle::Ink());
  c.Fill(Ellipse(p, rx, ry), Radial(p - ArtVec{rx * 0.3f, ry * 0.3f}, rx * 1.5f, ArtHex(0xfffbe0), ArtHex(0xffcf4a)));
}

static void Taillight(ArtCanvas& c, ArtVec p, float hw, float hh) {
  c.Fill(Box(p, {hw + 2, hh + 2}, 3), ArtStyle::Ink());
  c.Fill(Box(p, {hw, hh}, 2), Vertical(p.Y - hh, ArtHex(0xff8a7a), p.Y + hh, ArtHex(0xd0302a)));
}

static void Bumper(ArtCanvas& c, ArtVec p, float hw, float hh) {
  // A corner radius equal to the half height rounds both ends fully.
  c.FillOutlined(Box(p, {hw, hh}, hh), Vertical(p.Y - hh, ArtHex(0xf0f4f8), p.Y + hh, ArtHex(0x8a96a4)), ArtStyle::Ink(),
                 2.5f);
}

static void Line(ArtCanvas& c, const ArtShape& body, ArtVec a, ArtVec b, ArtColor col) {
  // Clipping to the body shrunk by 2 keeps a seam off the painted edge even when its end points
  // lie outside the silhouette.
  c.Fill(Intersect(Capsule(a, b, 1.1f), Expand(body, -2)), WithAlpha(Darker(col, 0.45f), 0.8f));
}

// A vehicle assembled from a body silhouette, windows, wheels and trim.
struct ArtCarDesign {
  // Coordinates are pixels on the car canvas, with the nose at the right. Design functions fill in
  // the fields and Render does the drawing, so a design can still be altered after it is built, as
  // Taxi and Monster do.
  ArtColor Color;
  ArtShape Body;
  std::vector<ArtShape> Windows;
  // Y holds the radius, not a position. Render puts each centre that far above kGround, so wheels
  // of any size stand on the road.
  std::vector<ArtVec> Wheels;  // centre x, radius
  float Lift = 0;              // raises the body above the wheels' ground line
  // The defaults suit the sedan body; designs with another outline set their own.
  ArtVec Head{186, 78}, Tail{14, 76};
  std::vector<float> Doors;  // x of door seams
  bool Bumpers = true;
  // Optional hooks at fixed points of the paint order: Behind before the body, Detail after
  // windows and door seams but before bumpers, lights and wheels, and Front after the wheels. An
  // empty hook is skipped. They run after the design function has returned, so they must capture
  // what they need by value.
  std::function<void(ArtCanvas&)> Behind, Detail, Front;
};

// Paints strictly from back to front, so moving a step changes which part hides which.
static SpriteArt Render(const std::string& name, const ArtCarDesign& d) {
  ArtCanvas c(kCarW, kCarH);
  const ArtColor ink = ArtStyle::Ink();
  c.FillSoft(Ellipse({100, kGround + 1}, 88, 5), WithAlpha(ink, 1), 4, 0.3f);
  if (d.Behind) d.Behind(c);
  BodyPaint(c, d.Body, d.Color);
  for (const auto& w : d.Windows) Glass(c, w);
  for (float x : d.Doors) {
    // The seam spans nearly the full height of the body, cabin included, so designs place its x on
    // the post between two panes.
    Line(c, d.Body, {x, d.Body.Bounds.Y0 + 4}, {x, d.Body.Bounds.Y1 - 10}, d.Color);
  }
  if (d.Detail) d.Detail(c);
  // Bumpers follow the bounds of the body and not fixed coordinates, so they move along with a
  // lifted or shortened one.
  const ArtRect b = d.Body.Bounds;
  if (d.Bumpers) {
    Bumper(c, {b.X1 - 2, b.Y1 - 6}, 7, 4);
    Bumper(c, {b.X0 + 2, b.Y1 - 6}, 7, 4);
  }
  Headlight(c, d.Head, 5, 4);
  Taillight(c, d.Tail, 3, 5);
  // All arches are painted before the first wheel, so that an arch can't cover a neighbouring
  // tyre.
  for (ArtVec w : d.Wheels) Arch(c, d.Body, {w.X, kGround - w.Y}, w.Y);
  for (ArtVec w : d.Wheels) Wheel(c, {w.X, kGround - w.Y}, w.Y);
  if (d.Front) d.Front(c);
  // The last argument is the share of the canvas below the road line: 6 / 120 = 0.05.
  return MakeSprite(name, c, 0.5f, (kCarH - kGround) / kCarH);
}

// Lower body plus a cabin: the common shape of most road cars.
static ArtShape Sedanish(float x0, float x1, float top, float bottom, std::vector<ArtVec> cabin) {
  const ArtShape lower = Polygon({{x0, bottom}, {x0, top + 6}, {x0 + 8, top}, {x1 - 14, top}, {x1, top + 10}, {x1, bottom}}, 6);
  return SmoothUnion(lower, Polygon(std::move(cabin), 6), 6);
}

// Also the base for Taxi and Police, which keep the body and replace Detail, so they lose this
// door handle.
static ArtCarDesign Sedan(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = Sedanish(12, 188, 64, 96, {{54, 66}, {74, 38}, {126, 38}, {152, 66}});
  d.Windows = {Polygon({{70, 62}, {82, 44}, {100, 44}, {100, 62}}, 2), Polygon({{106, 62}, {106, 44}, {122, 44}, {140, 62}}, 2)};
  d.Wheels = {{48, 17}, {154, 17}};
  d.Doors = {103};
  d.Detail = [](ArtCanvas& c) { c.Fill(Capsule({112, 72}, {120, 72}, 1.6f), ArtStyle::Ink()); };
  return d;
}

static ArtCarDesign Hatch(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  // The cabin begins just 6 pixels in from the tail, which leaves no boot and makes the rear
  // steep.
  d.Body = Sedanish(24, 180, 62, 96, {{30, 66}, {38, 36}, {112, 34}, {146, 64}});
  d.Windows = {Polygon({{44, 60}, {48, 42}, {78, 42}, {78, 60}}, 2), Polygon({{84, 60}, {84, 42}, {108, 41}, {132, 60}}, 2)};
  d.Wheels = {{54, 17}, {146, 17}};
  d.Doors = {81};
  d.Head = {176, 76};
  d.Tail = {26, 72};
  return d;
}

static ArtCarDesign Pickup(ArtColor col, float wheelR, float lift) {
  ArtCarDesign d;
  d.Color = col;
  // Lifting means a smaller y. Body, window, lights and bed all use dy, while the wheels don't, as
  // they stay on the road. A lift of 22 moves the lower edge from 94 to 72.
  const float dy = -lift;
  d.Body = SmoothUnion(Polygon({{10, 94 + dy}, {10, 62 + dy}, {184, 62 + dy}, {190, 72 + dy}, {190, 94 + dy}}, 6),
                       Polygon({{100, 64 + dy}, {104, 32 + dy}, {140, 32 + dy}, {160, 64 + dy}}, 6), 5);
  d.Windows = {Polygon({{112, 60 + dy}, {112, 38 + dy}, {136, 38 + dy}, {150, 60 + dy}}, 2)};
  d.Wheels = {{46, wheelR}, {154, wheelR}};
  d.Lift = lift;
  d.Head = {186, 74 + dy};
  d.Tail = {14, 72 + dy};
  d.Doors = {100};
  // Captures dy so that the bed and side line rise with the body when Monster asks for a lift.
  d.Detail = [dy, col](ArtCanvas& c) {
    // Open bed: darker inner wall visible above the side.
    c.Fill(BoxAt(14, 60 + dy, 80, 5, 2), Darker(col, 0.35f));
    c.Fill(Capsule({20, 76 + dy}, {90, 76 + dy}, 1.2f), WithAlpha(Darker(col, 0.45f), 0.8f));
  };
  return d;
}

static ArtCarDesign Van(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  // One polygon forms both the box and the sloping nose, so no blend is needed between cabin and
  // body.
  d.Body = Polygon({{12, 98}, {12, 34}, {20, 26}, {140, 26}, {168, 54}, {190, 62}, {190, 98}}, 6);
  d.Windows = {Polygon({{140, 34}, {162, 56}, {140, 56}}, 3), BoxAt(98, 34, 32, 22, 3)};
  d.Wheels = {{48, 17}, {158, 17}};
  d.Doors = {136};
  d.Head = {188, 76};
  d.Tail = {14, 80};
  return d;
}

static ArtCarDesign Bus(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = BoxAt(6, 22, 186, 76, 12);
  // Gives five panes, at x 16, 48, 80, 112 and 144, each 24 wide with 8 between them.
  for (float x = 16; x < 150; x += 32) d.Windows.push_back(BoxAt(x, 32, 24, 22, 4));
  d.Windows.push_back(BoxAt(164, 32, 20, 30, 4));
  d.Wheels = {{40, 16}, {156, 16}};
  d.Head = {188, 82};
  d.Tail = {9, 80};
  d.Detail = [col](ArtCanvas& c) {
    c.Fill(BoxAt(6, 66, 186, 5), Darker(col, 0.35f));
    // Detail runs after the glass, so the door covers the pane behind it.
    c.Fill(BoxAt(148, 34, 12, 58, 3), Darker(col, 0.2f));  // door
    c.Fill(Outline(BoxAt(148, 34, 12, 58, 3), 1), ArtStyle::Ink());
  };
  return d;
}

static ArtCarDesign FireTruck() {
  ArtCarDesign d;
  const ArtColor red = ArtHex(0xe8403a);
  d.Color = red;
  d.Body = SmoothUnion(BoxAt(8, 54, 184, 44, 6), Polygon({{138, 56}, {142, 28}, {176, 28}, {190, 56}}, 5), 4);
  d.Windows = {Polygon({{148, 52}, {150, 34}, {172, 34}, {182, 52}}, 2)};
  d.Wheels = {{40, 16}, {100, 16}, {160, 16}};
  d.Head = {189, 70};
  d.Tail = {11, 66};
  d.Detail = [](ArtCanvas& c) {
    const ArtColor ink = ArtStyle::Ink();
    // Ladder on top, hose reel and a white stripe.
    c.Fill(BoxAt(8, 72, 184, 5), ArtHex(0xfff2e0));
    c.Fill(Outline(BoxAt(8, 72, 184, 5), 0.6f), WithAlpha(ink, 0.5f));
    // Rails and rungs are merged into one shape before painting; outlined one by one, they would
    // show ink lines at each joint. The 2 pixel outline ends at y 54, right on the top of the
    // body.
    const ArtShape rails = Union(BoxAt(14, 40, 120, 4, 2), BoxAt(14, 48, 120, 4, 2));
    std::vector<ArtShape> rungs;
    // Ten rungs, from x 20 to 128, each 12 tall to span both rails.
    for (float x = 20; x < 132; x += 12) rungs.push_back(BoxAt(x, 40, 3, 12, 1));
    const ArtShape ladder = Union(rails, Union(rungs));
    c.FillOutlined(ladder, Vertical(40, ArtHex(0xe8eef4), 52, ArtHex(0x9aa6b4)), ink, 2);
    c.FillOutlined(Circle({60, 64}, 4), ArtHex(0xdde4ec), ink, 2);
    c.FillOutlined(BoxAt(150, 20, 16, 8, 3), ArtHex(0x4a9ae8), ink, 2);  // beacon
    c.Fill(Ellipse({156, 22}, 4, 2), WithAlpha(kCarWhite, 0.7f));
  };
  return d;
}

static ArtCarDesign Buggy(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = Polygon({{26, 82}, {40, 66}, {150, 66}, {180, 76}, {180, 86}, {30, 90}}, 6);
  // The rear wheel is larger than the front one, with radii of 22 and 20.
  d.Wheels = {{48, 22}, {152, 20}};
  d.Bumpers = false;
  d.Head = {178, 76};
  d.Tail = {28, 76};
  // The cage feet end at y 68 and the body, painted next, covers them, so the tubes seem to rise
  // from inside. The seat follows the cage and hides the tubes it crosses.
  d.Behind = [](ArtCanvas& c) {
    // Roll cage and a seat behind the body.
    const ArtShape cage = Union({Capsule({64, 68}, {86, 28}, 3), Capsule({86, 28}, {120, 28}, 3),
                                 Capsule({120, 28}, {140, 68}, 3), Capsule({100, 28}, {104, 68}, 2.5f)});
    c.FillOutlined(cage, ArtHex(0x5a5a6a), ArtStyle::Ink(), 2.5f);
    c.FillOutlined(Polygon({{70, 68}, {74, 40}, {88, 44}, {90, 68}}, 3), ArtHex(0x3a3a4a), ArtStyle::Ink(), 2.5f);
  };
  d.Detail = [col](ArtCanvas& c) {
    c.Fill(Capsule({60, 78}, {150, 78}, 2.5f), Lighter(col, 0.4f));
    // A white disc with one upright stroke reads as a race number.
    c.FillOutlined(Circle({118, 78}, 6), kCarWhite, ArtStyle::Ink(), 2);
    c.Fill(Capsule({118, 74}, {118, 82}, 1.5f), ArtStyle::Ink());
  };
  return d;
}

static ArtCarDesign Sports(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = SmoothUnion(Polygon({{10, 92}, {10, 70}, {40, 64}, {150, 66}, {192, 80}, {192, 92}}, 6),
                       Polygon({{60, 66}, {88, 46}, {124, 46}, {150, 66}}, 5), 8);
  d.Windows = {Polygon({{76, 64}, {92, 51}, {120, 51}, {136, 64}}, 2)};
  d.Wheels = {{46, 16}, {158, 16}};
  d.Head = {186, 80};
  d.Tail = {13, 74};
  d.Detail = [col](ArtCanvas& c) {
    // The strut comes first so that the wing painted next covers its upper end.
    c.Fill(Capsule({20, 62}, {22, 68}, 2.5f), ArtStyle::Ink());
    c.FillOutlined(Polygon({{8, 56}, {32, 56}, {30, 62}, {12, 63}}, 2), Darker(col, 0.2f), ArtStyle::Ink(), 2.5f);
    c.Fill(Capsule({40, 78}, {170, 80}, 2.5f), WithAlpha(kCarWhite, 0.8f));
  };
  return d;
}

static ArtCarDesign Jeep(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = SmoothUnion(BoxAt(12, 58, 178, 38, 6), Polygon({{26, 60}, {30, 26}, {130, 26}, {148, 60}}, 6), 4);
  d.Windows = {BoxAt(40, 34, 36, 22, 3), Polygon({{84, 56}, {84, 34}, {124, 34}, {136, 56}}, 2)};
  d.Wheels = {{48, 19}, {156, 19}};
  d.Doors = {80};
  d.Head = {186, 72};
  d.Tail = {15, 70};
  // The body starts at x 12 and is painted over this wheel, so what stays in view is mainly the
  // part that sticks out behind the tail.
  d.Behind = [](ArtCanvas& c) {
    c.Fill(Circle({10, 70}, 15), ArtStyle::Ink());  // spare wheel
    c.Fill(Circle({10, 70}, 12.5f), ArtHex(0x3a3440));
    c.Fill(Circle({10, 70}, 6), ArtHex(0xc8d0da));
  };
  d.Detail = [](ArtCanvas& c) { c.FillOutlined(BoxAt(30, 20, 100, 5, 2), ArtHex(0x4a4450), ArtStyle::Ink(), 2); };
  return d;
}

static ArtCarDesign Beetle(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = SmoothUnion(Ellipse({100, 76}, 84, 24), Ellipse({96, 60}, 54, 34), 10);
  // Slices off everything below y 98. The lower ellipse reaches 100, so this gives the car a flat
  // sill in place of a curved belly.
  d.Body = Intersect(d.Body, BoxAt(0, 0, kCarW, 98));
  d.Windows = {Polygon({{60, 62}, {72, 40}, {94, 36}, {94, 62}}, 3), Polygon({{100, 62}, {100, 36}, {118, 40}, {134, 62}}, 3)};
  d.Wheels = {{50, 17}, {150, 17}};
  d.Head = {178, 72};
  d.Tail = {22, 72};
  d.Doors = {97};
  return d;
}

static ArtCarDesign RaceCar(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = Polygon({{20, 88}, {20, 72}, {70, 66}, {100, 56}, {130, 60}, {192, 80}, {192, 90}}, 5);
  d.Wheels = {{46, 19}, {160, 17}};
  d.Bumpers = false;
  d.Head = {186, 84};
  d.Tail = {24, 78};
  // The wing comes before its strut here, so the strut shows in front of it, while the body hides
  // the strut's foot.
  d.Behind = [col](ArtCanvas& c) {
    c.FillOutlined(Polygon({{8, 48}, {36, 48}, {34, 56}, {10, 56}}, 2), Darker(col, 0.25f), ArtStyle::Ink(), 2.5f);
    c.Fill(Capsule({22, 54}, {28, 72}, 2.5f), ArtStyle::Ink());
  };
  d.Detail = [](ArtCanvas& c) {
    const ArtColor ink = ArtStyle::Ink();
    c.FillOutlined(Circle({104, 50}, 9), ArtHex(0xfff2e0), ink, 2.5f);  // helmet
    // The box starts at the helmet's centre, so the visor covers the front half alone, facing
    // right like the car.
    c.Fill(Intersect(Circle({104, 50}, 9), BoxAt(104, 46, 12, 6)), ArtHex(0x3a3a50));
    c.FillOutlined(Circle({76, 76}, 8), kCarWhite, ink, 2);
    c.Fill(Capsule({76, 72}, {76, 80}, 1.6f), ink);
  };
  return d;
}

static ArtCarDesign Tractor() {
  ArtCarDesign d;
  const ArtColor col = ArtHex(0xe04a3a);
  d.Color = col;
  d.Body = SmoothUnion(Polygon({{64, 84}, {64, 56}, {180, 62}, {186, 84}}, 6), Polygon({{40, 60}, {44, 20}, {96, 20}, {100, 60}}, 5), 4);
  d.Windows = {BoxAt(52, 28, 38, 28, 3)};
  // Radii of 30 and 16 put the axles at y 84 and 98, which gives the high rear wheel of a tractor.
  d.Wheels = {{58, 30}, {162, 16}};
  d.Bumpers = false;
  d.Head = {182, 70};
  d.Tail = {46, 66};
  d.Detail = [](ArtCanvas& c) {
    c.FillOutlined(BoxAt(150, 36, 8, 24, 2), ArtHex(0x5a5a6a), ArtStyle::Ink(), 2.5f);  // exhaust
    c.FillOutlined(BoxAt(146, 32, 16, 6, 2), ArtHex(0x5a5a6a), ArtStyle::Ink(), 2.5f);
    // Six grille slots, at x 120 to 170.
    for (float x = 120; x < 176; x += 10) c.Fill(BoxAt(x, 66, 3, 12, 1), WithAlpha(ArtStyle::Ink(), 0.5f));
  };
  return d;
}

static ArtCarDesign Limo() {
  ArtCarDesign d;
  const ArtColor col = ArtHex(0x3a3450);
  d.Color = col;
  d.Body = Sedanish(6, 194, 66, 96, {{40, 68}, {58, 42}, {150, 42}, {168, 68}});
  d.Windows = {Polygon({{54, 64}, {64, 48}, {84, 48}, {84, 64}}, 2), BoxAt(90, 48, 26, 16, 2),
               Polygon({{122, 64}, {122, 48}, {146, 48}, {158, 64}}, 2)};
  d.Wheels = {{38, 16}, {164, 16}};
  // Each seam falls midway between two panes: 87 between 84 and 90, and 119 between 116 and 122.
  d.Doors = {87, 119};
  d.Head = {190, 78};
  d.Tail = {9, 76};
  d.Detail = [](ArtCanvas& c) { c.Fill(Capsule({16, 80}, {184, 80}, 1.5f), ArtHex(0xffd56a)); };
  return d;
}

static ArtCarDesign Camper(ArtColor col) {
  ArtCarDesign d;
  d.Color = col;
  d.Body = Polygon({{12, 98}, {12, 36}, {24, 24}, {150, 24}, {180, 52}, {190, 64}, {190, 98}}, 7);
  d.Windows = {Polygon({{150, 34}, {172, 56}, {150, 56}}, 3), BoxAt(26, 36, 28, 20, 4), BoxAt(62, 36, 28, 20, 4),
               BoxAt(98, 36, 40, 20, 4)};
  d.Wheels = {{50, 17}, {156, 17}};
  d.Head = {188, 78};
  d.Tail = {14, 82};
  d.Detail = [](ArtCanvas& c) {
    // Two-tone: cream top half, the classic camper look.
    const ArtShape band = Intersect(Polygon({{12, 98}, {12, 36}, {24, 24}, {150, 24}, {180, 52}, {190, 64}, {190, 98}}, 7),
                                    BoxAt(0, 60, kCarW, 8));
    c.Fill(band, ArtHex(0xfff2e0));
    c.Fill(Circle({176, 74}, 6), ArtHex(0xfff2e0));
    c.Fill(Outline(Circle({176, 74}, 6), 0.8f), WithAlpha(ArtStyle::Ink(), 0.6f));
  };
  return d;
}

static ArtCarDesign Taxi() {
  ArtCarDesign d = Sedan(ArtHex(0xffc83a));
  d.Detail = [](ArtCanvas& c) {
    const ArtColor ink = ArtStyle::Ink();
    // Squares alternate between two rows as x advances by 10: the first is at (30, 76), the second
    // at (40, 81) and the last at (160, 81).
    for (int i = 0; i < 14; ++i) c.Fill(BoxAt(30 + i * 10.0f, 76 + (i % 2) * 5.0f, 5, 5), ArtHex(0x3a3440));
    // The sign reaches down to y 36 while the rounded roof starts at about 32, so it overlaps the
    // roof and seems fixed to it.
    c.FillOutlined(BoxAt(88, 26, 26, 10, 3), ArtHex(0xfff4dc), ink, 2.5f);
    c.Fill(BoxAt(93, 29, 16, 4, 1), ArtHex(0xe8a030));
  };
  return d;
}

static ArtCarDesign Police() {
  ArtCarDesign d = Sedan(ArtHex(0xf4f6fa));
  d.Detail = [](ArtCanvas& c) {
    const ArtColor ink = ArtStyle::Ink();
    // Builds the body from the same numbers as Sedan to clip the blue panel. They must stay equal,
    // or the panel no longer matches the car's outline.
    c.Fill(Intersect(Sedanish(12, 188, 64, 96, {{54, 66}, {74, 38}, {126, 38}, {152, 66}}), BoxAt(60, 70, 90, 20)),
           ArtHex(0x3a6ad0));
    c.FillOutlined(BoxAt(86, 28, 14, 9, 3), ArtHex(0xe8403a), ink, 2.5f);
    c.FillOutlined(BoxAt(100, 28, 14, 9, 3), ArtHex(0x3a7ae8), ink, 2.5f);
    c.FillOutlined(Star({104, 80}, 7, 3.2f, 5), ArtHex(0xffd84a), ink, 1.5f);
  };
  return d;
}

static ArtCarDesign IceCream() {
  ArtCarDesign d = Van(ArtHex(0xf8a8c8));
  d.Detail = [](ArtCanvas& c) {
    const ArtColor ink = ArtStyle::Ink();
    // Serving hatch and a big cone on the roof.
    c.FillOutlined(BoxAt(28, 40, 60, 26, 4), ArtHex(0x7a4a6a), ink, 2.5f);
    c.Fill(BoxAt(28, 36, 60, 8, 3), ArtHex(0xfff2e0));
    // Six stripes, 5 wide and 10 apart, make the awning striped over the cream strip painted just
    // before.
    for (int i = 0; i < 6; ++i) c.Fill(BoxAt(28 + i * 10.0f, 36, 5, 8), ArtHex(0x58c0e8));
    c.FillOutlined(Polygon({{58, 24}, {74, 24}, {66, 4}}, 2), ArtHex(0xe8b060), ink, 2);
    c.FillOutlined(Union(Circle({62, 20}, 7), Circle({70, 20}, 7)), ArtHex(0xfff0f4), ink, 2);
    c.Fill(Circle({66, 14}, 4), ArtHex(0xe8405a));
    c.Fill(Capsule({20, 84}, {130, 84}, 2.5f), WithAlpha(kCarWhite, 0.8f));
  };
  return d;
}

static ArtCarDesign Monster() {
  // A pickup with wheels of radius 26 and its body raised by 22; the lines below replace the parts
  // that don't fit the taller stance.
  ArtCarDesign d = Pickup(ArtHex(0x8a5ad0), 26, 22);
  d.Bumpers = false;
  d.Wheels = {{48, 26}, {154, 26}};
  d.Behind = [](ArtCanvas& c) {
    // Chassis and struts down to the axles, visible under the lifted body.
    const ArtColor ink = ArtStyle::Ink();
    // With a radius of 26 the axles are at y 88. The struts run from y 72, hidden by the body,
    // down to the axles, where the wheels cover their lower ends.
    c.FillOutlined(BoxAt(40, 80, 122, 8, 3), ArtHex(0x4a4452), ink, 2.5f);
    for (float x : {48.0f, 154.0f}) c.FillOutlined(Capsule({x - 8, 72}, {x, 88}, 3.5f), ArtHex(0xd8dee6), ink, 2);
  };
  // Copies the pickup's hook before it is overwritten, so that the new one can paint the bed first
  // and add the stripe on top.
  auto detail = d.Detail;
  d.Detail = [detail](ArtCanvas& c) {
    detail(c);
    c.Fill(Capsule({30, 60}, {90, 60}, 2.5f), ArtHex(0x5ad0a0));  // flame stripe
  };
  return d;
}

// The index is also the number in the sprite names, so reordering the cases gives existing names
// another car. Index 17, and any value without a case, yields the camper.
static ArtCarDesign DesignFor(int i) {
  switch (i) {
    case 0: return Sedan(ArtHex(0xe8493f));
    case 1: return Hatch(ArtHex(0x48a4ec));
    case 2: return Pickup(ArtHex(0x5cb84a), 17, 0);
    case 3: return Van(ArtHex(0xffd04a));
    case 4: return Buggy(ArtHex(0xf8862c));
    case 5: return FireTruck();
    case 6: return Sports(ArtHex(0xffc02a));
    case 7: return Bus(ArtHex(0xffb02e));
    case 8: return Jeep(ArtHex(0x3ab8a8));
    case 9: return Taxi();
    case 10: return Police();
    case 11: return IceCream();
    case 12: return Beetle(ArtHex(0xb89ae8));
    case 13: return Monster();
    case 14: return RaceCar(ArtHex(0x4ac86a));
    case 15: return Tractor();
    case 16: return Limo();
    default: return Camper(ArtHex(0x8ad8c0));
  }
}

static const uint32_t kBadgeColors[] = {0xffe4a8, 0xc8ecff, 0xd8f4c0, 0xffd8e0, 0xe4dcff, 0xfff0c0};

// Stacks three discs of radius 61, 58 and 50, which show as a 3 pixel outline, an 8 pixel rim and
// the coloured face. Colours repeat after six cars, so car 6 shares the badge of car 0.
static SpriteArt Icon(int i, const Image& car) {
  ArtCanvas c(128, 128);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor badge = ArtHex(kBadgeColors[i % 6]);
  c.Shadow(Circle({64, 64}, 58), {0, 3}, 3, 0.3f);
  c.Fill(Circle({64, 64}, 61), ink);
  c.Fill(Circle({64, 64}, 58), Vertical(6, ArtHex(0xffffff), 122, Darker(badge, 0.15f)));
  c.Fill(Circle({64, 64}, 50), Vertical(14, Lighter(badge, 0.4f), 114, badge));
  c.Fill(Ellipse({64, 88}, 44, 6), WithAlpha(Darker(badge, 0.3f), 0.6f));
  // Scales the 200 by 120 car to 108 by 65, close to its proportions (64.8 would be exact). Drawn
  // at x 10 it is centred on the 128 pixel badge, and its road line lands near y 90, within the
  // shadow ellipse.
  const Image small = car.Resized(108, 65);
  c.Draw(small, 10, 28);
  return MakeSprite("car_icon_" + std::to_string(i), c);
}

// A car not owned yet: a grey badge with a dark silhouette and a padlock over it.
static SpriteArt LockedIcon() {
  ArtCanvas c(128, 128);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor badge = ArtHex(0xc9ced8);
  c.Shadow(Circle({64, 64}, 58), {0, 3}, 3, 0.3f);
  c.Fill(Circle({64, 64}, 61), ink);
  c.Fill(Circle({64, 64}, 58), Vertical(6, ArtHex(0xffffff), 122, Darker(badge, 0.15f)));
  c.Fill(Circle({64, 64}, 50), Vertical(14, Lighter(badge, 0.3f), 114, badge));
  Image car = Render("car_0", DesignFor(0)).image.Resized(108, 65);
  for (int y = 0; y < car.Height(); ++y)
    for (int x = 0; x < car.Width(); ++x) {
      Rgba& p = car.At(x, y);
      // Gives every pixel the same grey and keeps 85 percent of its alpha, so the car's outline
      // and soft edges survive while its details vanish. Full alpha 255 becomes 216, and empty
      // pixels stay empty.
      p = {0x6a, 0x70, 0x80, uint8_t(p.a * 0.85f)};
    }
  c.Draw(car, 10, 28);
  // Keeps the part of the ring above y 86, which leaves an arch. It ends 2 pixels below the top of
  // the lock body at 84, so the union has no gap.
  const ArtShape shackle = Intersect(Ring({92, 84}, 11, 4), BoxAt(60, 60, 64, 26));
  const ArtShape body = BoxAt(76, 84, 32, 26, 6);
  c.Shadow(Union(shackle, body), {0, 2}, 2, 0.35f);
  c.FillOutlined(Union(shackle, body), Vertical(72, ArtHex(0xffe27a), 110, ArtHex(0xe0a020)), ink, 2.5f);
  c.Fill(Circle({92, 96}, 3.5f), ink);
  return MakeSprite("car_icon_locked", c);
}

void AddCarArt(ArtJobs& jobs) {
  jobs.push_back([] { return LockedIcon(); });
  // The count must match DesignFor, which covers 0 to 17. With the locked badge this queues 37
  // jobs. Each one captures i by value, since the loop variable is gone when the job runs.
  for (int i = 0; i < 18; ++i) {
    jobs.push_back([i] { return Render("car_" + std::to_string(i), DesignFor(i)); });
    // The badge redraws its car so each job stays independent of the others.
    jobs.push_back([i] { return Icon(i, Render("car_" + std::to_string(i), DesignFor(i)).image); });
  }
}

// Interface pictures: bevelled buttons, panels, bars and plain shapes; most are 9-sliced.
#include <string>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtStyle.h"

static constexpr ArtColor kInterfaceWhite{1, 1, 1, 1};

static SpriteArt Sliced(SpriteArt s, int l, int b, int r, int t) {
  s.border[0] = l;
  s.border[1] = b;
  s.border[2] = r;
  s.border[3] = t;
  return s;
}

static SpriteArt ButtonSprite(const std::string& name, ArtColor base) {
  ArtCanvas c(240, 110);
  const ArtColor rim = Darker(base, 0.55f);
  const ArtShape lip = BoxAt(6, 14, 228, 88, 32);
  const ArtShape face = BoxAt(6, 6, 228, 88, 32);
  c.Shadow(lip, {0, 3}, 4, 0.3f);
  c.Fill(Expand(Union(lip, face), 3.5f), rim);
  c.Fill(lip, Darker(base, 0.3f));
  c.Fill(face, Vertical(6, Lighter(base, 0.25f), 94, Darker(base, 0.05f)));
  // Gloss across the upper half and a thin light rim inside the edge.
  const ArtShape gloss = Intersect(Expand(face, -7), BoxAt(0, 0, 240, 46));
  c.Fill(gloss, Vertical(12, WithAlpha(kInterfaceWhite, 0.4f), 46, WithAlpha(kInterfaceWhite, 0.1f)));
  c.Fill(Subtract(face, Translate(face, {0, 3})), WithAlpha(kInterfaceWhite, 0.45f));
  c.Fill(Subtract(face, Translate(face, {0, -3})), WithAlpha(Darker(base, 0.25f), 0.6f));
  return Sliced(MakeSprite(name, c), 40, 40, 40, 40);
}

static SpriteArt Panel(bool dark) {
  ArtCanvas c(192, 192);
  const ArtShape outer = BoxAt(6, 6, 180, 180, 44);
  const ArtShape inner = Expand(outer, -10);
  if (dark) {
    c.Fill(Expand(outer, 3), ArtHex(0x1e1a30, 0.9f));
    c.Fill(outer, Vertical(6, ArtHex(0x4a4470, 0.94f), 186, ArtHex(0x332e52, 0.94f)));
    c.Fill(inner, ArtHex(0x26223e, 0.55f));
    c.Fill(Subtract(outer, Translate(outer, {0, 3})), WithAlpha(kInterfaceWhite, 0.18f));
  } else {
    c.Shadow(outer, {0, 6}, 6, 0.3f);
    c.Fill(Expand(outer, 3), ArtHex(0xa8703e));
    c.Fill(outer, Vertical(6, ArtHex(0xffd68a), 186, ArtHex(0xf2b25a)));
    c.Fill(Expand(inner, 2), ArtHex(0xd0904c, 0.8f));
    c.Fill(inner, Vertical(16, ArtHex(0xfffaf0), 176, ArtHex(0xfff0d6)));
    c.Fill(Subtract(outer, Translate(outer, {0, 3})), WithAlpha(kInterfaceWhite, 0.5f));
  }
  return Sliced(MakeSprite(dark ? "ui_panel_dark" : "ui_panel", c), 60, 60, 60, 60);
}

static SpriteArt BarBg(const std::string& name, int w, int h, float rim) {
  ArtCanvas c(w, h);
  const ArtShape bar = BoxAt(rim, rim, w - 2 * rim, h - 2 * rim, h * 0.5f - rim);
  c.Fill(Expand(bar, rim - 0.5f), ArtHex(0x3a2436));
  c.Fill(bar, Vertical(rim, ArtHex(0x2a1c2a), h - rim, ArtHex(0x54404e)));
  // Inner shadow along the top of the groove.
  c.Fill(Subtract(bar, Translate(bar, {0, h * 0.12f})), WithAlpha(ArtHex(0x140c14), 0.5f));
  // Round ends stay whole; a couple of middle rows are left free to stretch vertically.
  const int b = h / 2;
  return Sliced(MakeSprite(name, c), b, b - 2, b, b - 2);
}

static SpriteArt BarFill(const std::string& name, int w, int h, float inset, ArtColor top, ArtColor bottom,
                         float pivotX = 0.5f) {
  ArtCanvas c(w, h);
  const ArtShape bar = BoxAt(inset, inset, w - 2 * inset, h - 2 * inset, h * 0.5f - inset);
  c.Fill(bar, Vertical(inset, top, h - inset, bottom));
  c.Fill(Intersect(Expand(bar, -h * 0.1f), BoxAt(0, 0, w, h * 0.45f)), WithAlpha(kInterfaceWhite, 0.4f));
  c.Fill(Subtract(bar, Translate(bar, {0, -h * 0.1f})), WithAlpha(Darker(bottom, 0.3f), 0.5f));
  const int b = h / 2;
  return Sliced(MakeSprite(name, c, pivotX), b, b - 2, b, b - 2);
}

// A flame in a dark disc: what the fire bar measures.
static SpriteArt FireBarIcon() {
  ArtCanvas c(64, 64);
  c.Fill(Circle({32, 32}, 30), ArtHex(0x3a2436));
  c.Fill(Circle({32, 32}, 27), Vertical(5, ArtHex(0x54404e), 59, ArtHex(0x2a1c2a)));
  const ArtShape outer = Union(Polygon({{32, 8}, {46, 30}, {18, 30}}, 2), Circle({32, 38}, 14));
  c.Fill(outer, Vertical(8, ArtHex(0xffd04a), 52, ArtHex(0xf0501e)));
  c.Fill(Union(Polygon({{32, 24}, {39, 38}, {25, 38}}, 1), Circle({32, 42}, 7)), ArtHex(0xfff3b0));
  return MakeSprite("ui_fire_bar_icon", c);
}

static SpriteArt CircleSprite() {
  ArtCanvas c(128, 128);
  c.Fill(Circle({64, 64}, 63), kInterfaceWhite);
  return MakeSprite("ui_circle", c);
}

static SpriteArt RingSprite() {
  ArtCanvas c(128, 128);
  c.Fill(Ring({64, 64}, 56, 7), kInterfaceWhite);
  return MakeSprite("ui_ring", c);
}

static SpriteArt WhiteSprite() {
  ArtCanvas c(4, 4);
  c.Fill(BoxAt(-1, -1, 6, 6), kInterfaceWhite);
  return Sliced(MakeSprite("ui_white", c), 1, 1, 1, 1);
}

static SpriteArt Hand() {
  ArtCanvas c(128, 128);
  const ArtColor ink = ArtStyle::Ink();
  const ArtColor skin = ArtHex(0xffd2a8);
  // Index finger points up; the other fingers curl over the palm; thumb tucked at the side.
  const ArtShape index = Capsule({50, 16}, {50, 74}, 11);
  const ArtShape palm = BoxAt(38, 58, 58, 52, 18);
  const ArtShape curled = Union({Capsule({62, 66}, {84, 66}, 9), Capsule({64, 80}, {88, 80}, 9),
                                 Capsule({64, 94}, {86, 94}, 8.5f)});
  const ArtShape thumb = Capsule({42, 96}, {28, 76}, 9);
  const ArtShape hand = Union({index, palm, curled, thumb});
  c.Shadow(hand, {4, 5}, 4, 0.3f);
  c.Fill(Expand(hand, 3.5f), ink);
  const ArtPaint skinPaint = Linear({30, 20}, Lighter(skin, 0.25f), {96, 110}, Darker(skin, 0.12f));
  c.Fill(hand, skinPaint);
  // Creases between the curled fingers.
  c.Fill(Outline(curled, 1.3f), WithAlpha(Darker(skin, 0.45f), 0.9f));
  c.Fill(Intersect(Outline(thumb, 1.3f), BoxAt(30, 60, 30, 40)), WithAlpha(Darker(skin, 0.45f), 0.7f));
  c.Fill(Capsule({46, 22}, {46, 44}, 3), WithAlpha(kInterfaceWhite, 0.45f));
  c.Fill(Ellipse({50, 20}, 6, 5), WithAlpha(ArtHex(0xfff0e6), 0.6f));
  // Sleeve cuff.
  const ArtShape cuff = BoxAt(34, 106, 66, 22, 6);
  c.FillOutlined(cuff, Vertical(106, ArtHex(0x7ab8f0), 128, ArtHex(0x4a86d0)), ink, 3);
  c.Fill(BoxAt(34, 106, 66, 5, 3), WithAlpha(kInterfaceWhite, 0.35f));
  // Pivot at the fingertip so the tutorial can aim it at a point.
  return MakeSprite("ui_hand", c, 50.0f / 128, 1.0f - 6.0f / 128);
}

void AddInterfaceArt(ArtJobs& jobs) {
  jobs.push_back([] { return ButtonSprite("ui_button_green", ArtHex(0x5cc84a)); });
  jobs.push_back([] { return ButtonSprite("ui_button_blue", ArtHex(0x48a4ec)); });
  jobs.push_back([] { return ButtonSprite("ui_button_orange", ArtHex(0xf89a2c)); });
  jobs.push_back([] { return ButtonSprite("ui_button_grey", ArtHex(0xa8a4b0)); });
  jobs.push_back([] { return Panel(false); });
  jobs.push_back([] { return Panel(true); });
  jobs.push_back([] { return BarBg("ui_bar_bg", 128, 40, 3); });
  jobs.push_back([] { return BarFill("ui_bar_fill", 128, 40, 6, ArtHex(0xb8f05a), ArtHex(0x48b030)); });
  // Big and bold enough to read at a glance on a phone, with a flame at its end.
  jobs.push_back([] { return BarBg("ui_fire_bar_bg", 160, 40, 3); });
  jobs.push_back(FireBarIcon);
  // The fire bar's fill has its pivot at its left end: scaled down, it drains towards the flame.
  jobs.push_back([] { return BarFill("ui_fire_bar_fill", 160, 40, 6, ArtHex(0xffe05a), ArtHex(0xf0501e), 0.0f); });
  jobs.push_back(CircleSprite);
  jobs.push_back(RingSprite);
  jobs.push_back(WhiteSprite);
  jobs.push_back(Hand);
}

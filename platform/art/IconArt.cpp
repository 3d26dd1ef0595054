// Interface icons: white glyphs with a soft shadow, readable on any button colour and tintable.
#include <cmath>
#include <string>

#include "platform/art/ArtGenerators.h"

// Centre of the 128 pixel icon canvas, about which the round glyphs are built and turned.
static const ArtVec kC{64, 64};

// Shared finish for the glyphs. The shadow is painted first, 4 pixels lower, so a glyph needs some
// room beneath it. Parts subtracted from a glyph stay unpainted by the white fill, which is how
// details show against the button.
static SpriteArt IconSprite(const std::string& name, const ArtShape& glyph) {
  ArtCanvas c(128, 128);
  c.FillSoft(Translate(glyph, {0, 4}), ArtHex(0x2a1a30), 2.5f, 0.35f);
  c.Fill(glyph, Vertical(10, ArtHex(0xffffff), 118, ArtHex(0xe6ecf6)));
  return MakeSprite(name, c);
}

static ArtShape Gear() {
  std::vector<ArtShape> parts{Circle(kC, 36)};
  // The box is given by half sizes, so a tooth spans 30 to 54 from the centre and its foot sinks 6
  // into the disc of radius 36, leaving no seam. Eight steps of ArtPi / 4 close the circle.
  for (int i = 0; i < 8; ++i) parts.push_back(Rotate(Box(kC + ArtVec{0, -42}, {10, 12}, 4), kC, i * ArtPi / 4));
  return Subtract(Union(parts), Circle(kC, 15));
}

static ArtShape Retry() {
  // Most of a circle, its head at the clockwise end pointing on into the gap.
  const float r = 36, a0 = -ArtPi * 0.5f + 0.1f, a1 = a0 + ArtPi * 1.6f;
  // With y pointing down, growing angles run clockwise. The arc starts just past the top and
  // sweeps 288 degrees, which leaves a gap of 72 degrees for the head and ends at the upper left.
  const ArtShape arc = Arc(kC, r, 8, a0, a1);
  const ArtVec end = kC + ArtVec{std::cos(a1), std::sin(a1)} * r;
  // The direction of travel on a circle is the radius angle plus a quarter turn. The head is laid
  // out pointing right at the arc's end and then turned about that point.
  const float heading = a1 + ArtPi * 0.5f;
  const ArtShape head = Rotate(Polygon({end + ArtVec{-4, -20}, end + ArtVec{-4, 20}, end + ArtVec{20, 0}}, 3), end, heading);
  return Union(arc, head);
}

static ArtShape Pause() {
  return Union(BoxAt(34, 28, 22, 72, 7), BoxAt(72, 28, 22, 72, 7));
}

// Kept to the left half so that the waves or the cross fit beside it; the cone overlaps the box
// from 30 to 40 so the two read as one piece.
static ArtShape Speaker() {
  return Union(BoxAt(18, 48, 22, 32, 4), Polygon({{30, 50}, {60, 26}, {60, 102}, {30, 78}}, 4));
}

static ArtShape SoundOn() {
  return Union({Speaker(), Arc({62, 64}, 18, 5, -0.8f, 0.8f), Arc({62, 64}, 36, 5, -0.85f, 0.85f)});
}

static ArtShape SoundOff() {
  return Union({Speaker(), Capsule({78, 48}, {108, 80}, 6), Capsule({78, 80}, {108, 48}, 6)});
}

static ArtShape Phone() {
  // The screen is cut out to leave a frame, and the round button is cut from the deeper band below
  // it, between 92 and 110.
  const ArtShape phone = Subtract(BoxAt(42, 18, 44, 92, 9), BoxAt(49, 28, 30, 64, 3));
  return Subtract(phone, Circle({64, 101}, 3.5f));
}

static ArtShape Vibrate() {
  auto zig = [](float x, float dir) {
    std::vector<ArtShape> seg;
    const float ys[] = {36, 50, 64, 78, 92};
    // Even segments step out by 6 and odd ones step back, so each starts where the last ended:
    // with x = 28 and dir = -1 the line runs 28, 22, 28, 22, 28. Five heights make four segments,
    // hence the i + 1 bound.
    for (int i = 0; i + 1 < 5; ++i) {
      const float xa = x + ((i % 2) ? 6 * dir : 0), xb = x + ((i % 2) ? 0 : 6 * dir);
      seg.push_back(Capsule({xa, ys[i]}, {xb, ys[i + 1]}, 3.5f));
    }
    return Union(seg);
  };
  // Opposite directions make the two zigzags mirror images about x = 64.
  return Union({Phone(), zig(28, -1), zig(100, 1), Capsule({14, 46}, {14, 82}, 3.5f),
                Capsule({114, 46}, {114, 82}, 3.5f)});
}

// The still phone, struck through: vibration off.
static ArtShape VibrateOff() {
  const ArtShape slash = Capsule({22, 22}, {106, 106}, 6);
  // A channel twice as thick as the slash is cut first; without it the white slash would melt into
  // the white phone.
  return Union(Subtract(Phone(), Capsule({22, 22}, {106, 106}, 12)), slash);
}

static ArtShape Home() {
  const ArtShape roof = Polygon({{14, 62}, {64, 18}, {114, 62}}, 5);
  const ArtShape body = BoxAt(30, 56, 68, 52, 6);
  // The door runs to 116, past the wall's foot at 108, so the opening is cut clean through the
  // bottom edge.
  const ArtShape door = BoxAt(54, 76, 20, 40, 5);
  const ArtShape chimney = BoxAt(84, 24, 12, 28, 2);
  return Subtract(Union({roof, body, chimney}), door);
}

static ArtShape Close() {
  return Union(Capsule({34, 34}, {94, 94}, 12), Capsule({94, 34}, {34, 94}, 12));
}

static ArtShape Hint() {
  // The smooth union rounds the join where the globe runs into its neck.
  const ArtShape bulb = SmoothUnion(Circle({64, 52}, 30), Box({64, 80}, {14, 10}, 4), 10);
  const ArtShape shine = Arc({64, 52}, 19, 4, ArtPi * 1.05f, ArtPi * 1.45f);
  // The neck ends at 90 and these bars cover 92 to 100 and 102 to 110, so thin gaps separate them
  // like the rings of a bulb's cap.
  const ArtShape base = Union(Box({64, 96}, {15, 4}, 4), Box({64, 106}, {11, 4}, 4));
  return Union(Subtract(bulb, shine), base);
}

static ArtShape Skip() {
  // The first triangle's tip lies on the second's back edge, at x = 62.
  return Union(Polygon({{16, 30}, {62, 64}, {16, 98}}, 6), Polygon({{62, 30}, {108, 64}, {62, 98}}, 6));
}

static ArtShape Video() {
  const ArtShape frame = BoxAt(14, 26, 100, 76, 18);
  const ArtShape play = Polygon({{52, 46}, {82, 64}, {52, 82}}, 4);
  return Subtract(frame, play);
}

static ArtShape Shop() {
  const ArtShape basket = Polygon({{30, 38}, {110, 38}, {98, 78}, {42, 78}}, 5);
  const ArtShape slots = Union({BoxAt(52, 48, 6, 20, 3), BoxAt(67, 48, 6, 20, 3), BoxAt(82, 48, 6, 20, 3)});
  const ArtShape handle = Union(Capsule({10, 24}, {26, 24}, 5), Capsule({26, 24}, {42, 84}, 5));
  const ArtShape rail = Capsule({42, 88}, {100, 88}, 5);
  // The slots are cut from the basket alone, before the handle, rail and wheels are joined on.
  return Union({Subtract(basket, slots), handle, rail, Circle({50, 106}, 9), Circle({92, 106}, 9)});
}

static ArtShape Lock() {
  const ArtShape shackle = Intersect(Ring({64, 50}, 24, 7), BoxAt(0, 0, 128, 58));
  // The ring is cut off at y = 58, leaving an arch. Its left side is centred on 64 - 24 = 40 and
  // reaches 7 either way, so the leg from 33 to 47 continues it exactly, down into the body that
  // starts at 56.
  const ArtShape legs = Union(BoxAt(33, 48, 14, 14), BoxAt(81, 48, 14, 14));
  const ArtShape body = BoxAt(26, 56, 76, 58, 12);
  const ArtShape hole = Union(Circle({64, 80}, 8), Box({64, 92}, {4, 10}, 3));
  return Union(Union(shackle, legs), Subtract(body, hole));
}

static ArtShape CheckMark() {
  // Both strokes share the point at 52, 94, so their round ends form the corner.
  return Union(Capsule({24, 66}, {52, 94}, 11), Capsule({52, 94}, {104, 36}, 11));
}

// Glyph functions return shapes rather than sprites, so each is wrapped in a lambda that also
// supplies the sprite's name; the shape is built only when the job runs.
void AddIconArt(ArtJobs& jobs) {
  jobs.push_back([] { return IconSprite("ui_icon_settings", Gear()); });
  jobs.push_back([] { return IconSprite("ui_icon_retry", Retry()); });
  jobs.push_back([] { return IconSprite("ui_icon_pause", Pause()); });
  jobs.push_back([] { return IconSprite("ui_icon_sound_on", SoundOn()); });
  jobs.push_back([] { return IconSprite("ui_icon_sound_off", SoundOff()); });
  jobs.push_back([] { return IconSprite("ui_icon_vibrate", Vibrate()); });
  jobs.push_back([] { return IconSprite("ui_icon_vibrate_off", VibrateOff()); });
  jobs.push_back([] { return IconSprite("ui_icon_home", Home()); });
  jobs.push_back([] { return IconSprite("ui_icon_close", Close()); });
  jobs.push_back([] { return IconSprite("ui_icon_hint", Hint()); });
  jobs.push_back([] { return IconSprite("ui_icon_skip", Skip()); });
  jobs.push_back([] { return IconSprite("ui_icon_video", Video()); });
  jobs.push_back([] { return IconSprite("ui_icon_shop", Shop()); });
  jobs.push_back([] { return IconSprite("ui_icon_lock", Lock()); });
  jobs.push_back([] { return IconSprite("ui_icon_check", CheckMark()); });
}

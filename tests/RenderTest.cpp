#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "platform/Input.h"
#include "platform/PlatformRuntime.h"
#include "platform/SceneObject.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/water/MetaballCanvas.h"
#include "tests/EngineFixture.h"
#include "tests/ScratchDir.h"

namespace {
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Color kBackground{0, 0, 0, 1};

bool Near(Rgba a, Rgba b, int tol = 8) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Headless output with a camera at the origin (default size: 50 output pixels per world unit).
class RenderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::string error;
    ASSERT_TRUE(PlatformRuntime::Start(true, error)) << error;
    camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->BackgroundColor = kBackground;
  }
  void TearDown() override {
    EngineFixture::TearDown();
    PlatformRuntime::Shutdown();
  }

  static const Sprite* Solid(const std::string& name, Rgba c, int w = 100, int h = 100, Vec2 pivot = {0.5f, 0.5f}) {
    return Renderer::Get().CreateSprite(name, Image(w, h, c), 100.0f, pivot);
  }
  static SpriteRenderer* Place(const std::string& sprite, Vec2 pos, int order, float rotation = 0) {
    SceneObject* o = SceneObject::Create(sprite + "_obj");
    o->SetPosition({pos.x, pos.y, 0});
    o->SetRotation(rotation);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SpriteName = sprite;
    r->SortingOrder = order;
    return r;
  }
  Rgba AtWorld(Vec2 w) const {
    Vec2 ref = camera->WorldToScreenPoint(w);
    Vec2 out = Renderer::Get().OutputSize();
    return Renderer::Get().ReadPixel(int(ref.x * out.x / kReferenceWidth), int(ref.y * out.y / kReferenceHeight));
  }
  static Rgba AtReference(Vec2 ref) {
    Vec2 out = Renderer::Get().OutputSize();
    return Renderer::Get().ReadPixel(int(ref.x * out.x / kReferenceWidth), int(ref.y * out.y / kReferenceHeight));
  }

  Camera* camera = nullptr;
};

bool SamePixels(const Image& a, const Image& b) {
  return !a.Empty() && a.Width() == b.Width() && a.Height() == b.Height() &&
         std::memcmp(a.Data(), b.Data(), size_t(a.Width()) * size_t(a.Height()) * 4) == 0;
}

// How far two frames are apart: the largest difference of a channel, and the pixels that differ by more
// than `level` in some channel.
struct FrameDiff {
  int worst = 0, over = 0;
};
FrameDiff CompareFrames(const Image& a, const Image& b, int level) {
  FrameDiff d;
  if (a.Empty() || a.Width() != b.Width() || a.Height() != b.Height()) return {255, 1 << 30};
  for (int y = 0; y < a.Height(); y++)
    for (int x = 0; x < a.Width(); x++) {
      const Rgba p = a.At(x, y), q = b.At(x, y);
      const int k = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      d.worst = std::max(d.worst, k);
      d.over += k > level;
    }
  return d;
}
std::ostream& operator<<(std::ostream& o, const FrameDiff& d) {
  return o << "worst " << d.worst << ", " << d.over << " pixels over";
}
// The fast paths draw some pictures by our own loops: a turned picture is sampled once where the renderer
// stretches and then turns it, and a blended copy rounds by a level or two otherwise. Two frames are alike
// when at most `outline` pixels (the outlines of such pictures, which may land a pixel apart) differ by
// more than `levels` in a channel.
bool Alike(const Image& a, const Image& b, int levels, int outline) { return CompareFrames(a, b, levels).over <= outline; }

// The frame as it is drawn, then the same scene drawn again with every draw drawn directly.
void ShownAndDirect(Image& shown, Image& direct) {
  Renderer& r = Renderer::Get();
  shown = r.CaptureFrame();
  r.SetFastPaths(false);
  Engine::Get().Frame(Engine::kHeadlessStep);
  direct = r.CaptureFrame();
  r.SetFastPaths(true);
}

// Submits a filled rectangle every frame: a draw the renderer cannot see into.
class RectDrawer : public Component {
 public:
  Rect Area;
  int Order = 0;
  DrawPass Pass = DrawPass::World;
  Color Fill = Color(0, 1, 0);
  void LateUpdate() override {
    const Rect area = Area;
    const Color fill = Fill;
    Renderer::Get().Submit(Pass, Order, [area, fill] { Renderer::Get().DrawRect(area, fill); });
  }
};
}  // namespace

TEST(Render, CameraMapsWorldAndScreenBothWays) {
  struct Case {
    Vec2 camera;
    float size;
    Vec2 world, screen;
  };
  const Case cases[] = {
      {{0, 0}, 9.6f, {0, 0}, {540, 960}},
      {{0, 0}, 9.6f, {5.4f, 9.6f}, {1080, 0}},     // top right: world y points up, screen y down
      {{0, 0}, 9.6f, {-5.4f, -9.6f}, {0, 1920}},
      {{2, 3}, 4.8f, {2, 3}, {540, 960}},
      {{2, 3}, 4.8f, {2 + 2.7f, 3 - 2.4f}, {1080, 1440}},
  };
  for (const Case& c : cases) {
    Vec2 s = Camera::WorldToScreen(c.world, c.camera, c.size);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y;
    Vec2 back = Camera::ScreenToWorld(s, c.camera, c.size);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }
}

TEST(Render, CameraComponentUsesItsObjectAndCastsRaysIntoTheScene) {
  Engine::Get().Reset();
  SceneObject* o = SceneObject::Create("Camera");
  o->SetPosition({1, 2, -10});
  auto* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), cam);
  Vec3 s = cam->WorldToScreenPoint(Vec3{1, 2, 0});
  EXPECT_NEAR(s.x, 540, 1e-3);
  EXPECT_NEAR(s.y, 960, 1e-3);
  EXPECT_NEAR(s.z, 10, 1e-4);
  Ray ray = cam->ScreenPointToRay({0, 0});
  EXPECT_NEAR(ray.origin.x, 1 - 5.4f, 1e-4);
  EXPECT_NEAR(ray.origin.y, 2 + 9.6f, 1e-4);
  EXPECT_EQ(ray.origin.z, -10);
  EXPECT_EQ(ray.direction, Vec3(0, 0, 1));
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  Engine::Get().Reset();
}

TEST(Render, LetterboxKeepsNineBySixteenAndMapsWindowPixels) {
  struct Case {
    int w, h;
    IntRect content;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {1080, 960, {270, 0, 540, 960}},  // wide: bars left and right
      {540, 1200, {0, 120, 540, 960}},  // tall: bars top and bottom
      {1000, 1000, {218, 0, 563, 1000}},
      {0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Letterbox::Fit(c.w, c.h), c.content) << c.w << "x" << c.h;

  IntRect wide = Letterbox::Fit(1080, 960);
  struct Point {
    Vec2 window, reference;
  };
  const Point points[] = {
      {{540, 480}, {540, 960}},   // window centre
      {{270, 0}, {0, 0}},         // content corner
      {{810, 960}, {1080, 1920}},
      {{100, 480}, {0, 960}},     // on the left bar: clamped onto the content
      {{405, 240}, {270, 480}},
  };
  for (const Point& p : points) {
    Vec2 r = Letterbox::ToReference(wide, p.window);
    EXPECT_NEAR(r.x, p.reference.x, 1e-3) << p.window.x << "," << p.window.y;
    EXPECT_NEAR(r.y, p.reference.y, 1e-3) << p.window.x << "," << p.window.y;
  }
}

TEST_F(RenderTest, HigherSortingOrderWinsAndPassesStackInOrder) {
  Solid("test_red", kRed);
  Solid("test_blue", kBlue);
  // Enabled first but ordered above: the order decides, not the submission.
  SpriteRenderer* blue = Place("test_blue", {0, 0}, 2);
  SpriteRenderer* red = Place("test_red", {0, 0}, 1);
  Frames(1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), kBlue));
  blue->SortingOrder = 0;
  Frames(1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), kRed));

  // The screen pass lies over the world whatever the orders.
  red->SortingOrder = 1000;
  Renderer::Get().Submit(DrawPass::Screen, -1000,
                         [] { Renderer::Get().DrawRect({500, 900, 80, 120}, Color(0, 1, 0)); });
  Frames(1);
  EXPECT_TRUE(Near(AtReference({540, 960}), kGreen));
  Frames(1);  // submissions last one frame
  EXPECT_TRUE(Near(AtWorld({0, 0}), kRed));
}

TEST_F(RenderTest, SpritesSitOnTheirPivotAndTurnCounterClockwise) {
  struct Case {
    Vec2 pivot;
    float rotation;
    bool flipX;
    Vec2 covered, empty;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, 0, false, {0.4f, 0.4f}, {0.6f, 0}},
      {{0.5f, 0.0f}, 0, false, {0, 0.5f}, {0, -0.5f}},    // pivot at the bottom: the sprite stands above
      {{0.5f, 0.0f}, 180, false, {0, -0.5f}, {0, 0.5f}},
      {{0.5f, 0.0f}, 90, false, {-0.5f, 0}, {0.5f, 0}},   // counter-clockwise: its top points left
      {{0.0f, 0.5f}, 0, false, {0.5f, 0}, {-0.5f, 0}},
      {{0.0f, 0.5f}, 0, true, {-0.5f, 0}, {0.5f, 0}},     // mirrored about the pivot
  };
  int i = 0;
  for (const Case& c : cases) {
    std::string name = "test_pivot_" + std::to_string(i++);
    Solid(name, kRed, 100, 100, c.pivot);
    SpriteRenderer* r = Place(name, {0, 0}, 0, c.rotation);
    r->FlipX = c.flipX;
    Frames(1);
    EXPECT_TRUE(Near(AtWorld(c.covered), kRed)) << name;
    EXPECT_FALSE(Near(AtWorld(c.empty), kRed)) << name;
    SceneObject::Destroy(r->Object());
    Frames(1);
  }
}

TEST_F(RenderTest, UpdatedPixelsShowInTheNextFrame) {
  const Sprite* s = Solid("test_stream", kRed, 8, 8);
  Place("test_stream", {0, 0}, 0)->Size = {2, 2};
  Frames(1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), kRed));
  Renderer::Get().UpdateSprite(s, Image(8, 8, kGreen));
  Frames(1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), kGreen));
  Renderer::Get().UpdateSprite(s, Image(16, 4, kBlue));  // a new size makes a new texture
  Frames(1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), kBlue));
  EXPECT_EQ(s->width, 16);
}

TEST_F(RenderTest, FilledAndSlicedRectangles) {
  // Filled: the part of the rectangle that is drawn.
  struct Case {
    int method, origin;
    float amount;
    Vec2 covered, empty;  // reference pixels, rectangle 340..740 x 760..1160
  };
  const Case cases[] = {
      {1, 0, 0.5f, {400, 960}, {680, 960}},   // horizontal from the left
      {1, 1, 0.5f, {680, 960}, {400, 960}},   // from the right
      {2, 0, 0.5f, {540, 1100}, {540, 820}},  // vertical from the bottom
      {2, 1, 0.5f, {540, 820}, {540, 1100}},  // from the top
      {3, 2, 0.25f, {640, 860}, {440, 860}},  // radial from the top, clockwise: the top-right quarter
      {3, 0, 0.25f, {440, 1060}, {640, 1060}},  // from the bottom, clockwise: the bottom-left quarter
      {3, 0, 0.75f, {640, 860}, {640, 1060}},
  };
  const Sprite* s = Solid("test_fill", kRed, 20, 20);
  for (const Case& c : cases) {
    Renderer::Get().Submit(DrawPass::Screen, 0, [&] {
      Renderer::Get().DrawSpriteRect(s, {340, 760, 400, 400}, Color::White(), false, c.amount, c.method, c.origin);
    });
    Frames(1);
    EXPECT_TRUE(Near(AtReference(c.covered), kRed)) << c.method << "/" << c.origin << "/" << c.amount;
    EXPECT_FALSE(Near(AtReference(c.empty), kRed)) << c.method << "/" << c.origin << "/" << c.amount;
  }

  // Sliced: a 10-pixel red frame around blue keeps its width on a wide rectangle.
  Image framed(30, 30, kRed);
  for (int y = 10; y < 20; y++)
    for (int x = 10; x < 20; x++) framed.At(x, y) = kBlue;
  const Sprite* f = Renderer::Get().CreateSprite("test_frame", framed, 100, {0.5f, 0.5f});
  Renderer::Get().SetSpriteBorder(f, 10, 10, 10, 10);
  for (bool slice : {true, false}) {
    Renderer::Get().Submit(DrawPass::Screen, 0, [&] {
      Renderer::Get().DrawSpriteRect(f, {100, 800, 800, 300}, Color::White(), slice);
    });
    Frames(1);
    EXPECT_TRUE(Near(AtReference({104, 950}), kRed)) << slice;
    EXPECT_EQ(Near(AtReference({160, 950}), kBlue), slice) << slice;  // stretched, the frame is 267 px wide
  }
}

TEST_F(RenderTest, ASlicedPictureAtAnyScaleHasNoSeams) {
  // A popup scaling in puts its slices' edges between output pixels; no gap may show between them.
  Image framed(30, 30, kRed);
  for (int y = 10; y < 20; y++)
    for (int x = 10; x < 20; x++) framed.At(x, y) = kBlue;
  const Sprite* f = Renderer::Get().CreateSprite("test_seams", framed, 100, {0.5f, 0.5f});
  Renderer::Get().SetSpriteBorder(f, 10, 10, 10, 10);
  Vec2 out = Renderer::Get().OutputSize();
  float k = out.x / kReferenceWidth;
  for (float scale : {0.61f, 0.773f, 0.9137f, 1.0531f}) {
    Rect r{540 - 400 * scale, 960 - 250 * scale, 800 * scale, 500 * scale};
    for (float angle : {0.0f, 0.0001f}) {  // straight, and the turned path
      Renderer::Get().Submit(DrawPass::Screen, 0, [&] {
        if (angle == 0) Renderer::Get().DrawSpriteRect(f, r, Color::White(), true);
        else Renderer::Get().DrawSpriteSliced(f, {r.x + r.w / 2, r.y + r.h / 2}, {r.w, r.h}, angle, Color::White());
      });
      Frames(1);
      int gaps = 0;
      for (int y = int(std::ceil(r.y * k)) + 1; y < int((r.y + r.h) * k) - 1; y++)
        for (int x = int(std::ceil(r.x * k)) + 1; x < int((r.x + r.w) * k) - 1; x++)
          if (Near(Renderer::Get().ReadPixel(x, y), {0, 0, 0, 255}, 40)) gaps++;
      EXPECT_EQ(gaps, 0) << scale << " " << angle;
    }
  }
}

TEST_F(RenderTest, ScreenshotOfAFrameHasThePicture) {
  std::string error;
  ScratchDir dir;
  std::string path = dir.File("douse_render_shot.png");
  EXPECT_FALSE(Renderer::Get().SaveScreenshot(path, error));
  EXPECT_FALSE(error.empty());

  auto names = ArtLibrary::Get().Names();
  ASSERT_GE(names.size(), 4u);
  for (int i = 0; i < 4; i++) Place(names[size_t(i) * names.size() / 4], {-3.0f + 2.0f * i, 0}, i);
  Frames(2);
  ASSERT_TRUE(Renderer::Get().SaveScreenshot(path, error)) << error;
  auto shot = Image::LoadPng(path);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(shot->Width(), int(Renderer::Get().OutputSize().x));
  EXPECT_EQ(shot->Height(), int(Renderer::Get().OutputSize().y));
  std::set<uint32_t> colours;
  for (int y = 0; y < shot->Height(); y += 3)
    for (int x = 0; x < shot->Width(); x += 3) {
      Rgba p = shot->At(x, y);
      colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  EXPECT_GE(colours.size(), 20u);
}

TEST_F(RenderTest, TextDrawsInsideItsBoxAndMeasuresByLines) {
  Rect box{240, 860, 600, 200};
  Renderer::Get().Submit(DrawPass::Screen, 0, [&] {
    Renderer::Get().DrawText("Level 12", box, 90, Color::White(), 1, 1);
  });
  Frames(1);
  Image frame = Renderer::Get().CaptureFrame();
  Vec2 scale{frame.Width() / kReferenceWidth, frame.Height() / kReferenceHeight};
  int inside = 0, outside = 0;
  for (int y = 0; y < frame.Height(); y++)
    for (int x = 0; x < frame.Width(); x++) {
      if (frame.At(x, y).r < 128) continue;
      bool in = box.Contains({x / scale.x, y / scale.y});
      (in ? inside : outside)++;
    }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);

  // Text is blended by our own loop: tinted, translucent, over a still picture (composited after a frame)
  // and cut by the output's edge, frame after frame, it looks as the renderer draws it, to the two levels
  // a blended copy may round apart.
  Solid("test_text_under", kBlue);
  Place("test_text_under", {0, 0}, 0)->Size = {12, 20};
  auto text = [] {
    Renderer::Get().Submit(DrawPass::Screen, 0, [] {
      Renderer::Get().DrawText("Level 12", {-150, 300, 600, 200}, 90, Color(1, 0.6f, 0.2f, 0.7f), 0, 1);
    });
  };
  for (int k = 0; k < 3; k++) {
    text();
    Frames(1);
  }
  Image shown, direct;
  text();
  ShownAndDirect(shown, direct);
  EXPECT_LE(CompareFrames(shown, direct, 2).worst, 2) << CompareFrames(shown, direct, 2);

  Renderer& r = Renderer::Get();
  Vec2 one = r.MeasureText("Level 12", 40);
  Vec2 two = r.MeasureText("Level 12\nLevel 12", 40);
  EXPECT_GT(one.x, 100);
  EXPECT_NEAR(two.x, one.x, 1);
  EXPECT_GT(two.y, one.y * 1.8f);
  Vec2 wrapped = r.MeasureText("Put out every fire in the town", 40, 260);
  EXPECT_LE(wrapped.x, 260);
  EXPECT_GT(wrapped.y, one.y * 2.5f);
  Vec2 small = r.MeasureText("Level 12", 0.5f);  // world units measure in proportion
  EXPECT_NEAR(small.x / one.x, 0.5f / 40, 0.003f);
}

TEST_F(RenderTest, UnknownSpriteIsNullAndWarnsOnce) {
  EXPECT_EQ(Renderer::Get().FindSprite("no_such_sprite_here"), nullptr);
  EXPECT_EQ(Renderer::Get().FindSprite("no_such_sprite_here"), nullptr);
  int warnings = 0;
  for (auto& [level, line] : Log::Captured())
    if (level == LogLevel::Warning && line.find("no_such_sprite_here") != std::string::npos) warnings++;
  EXPECT_EQ(warnings, 1);
  auto names = ArtLibrary::Get().Names();
  ASSERT_FALSE(names.empty());
  const Sprite* s = Renderer::Get().FindSprite(names.front());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s, Renderer::Get().FindSprite(names.front()));
  EXPECT_GT(s->width, 0);
}

// Pictures at the bottom of the World pass that stand still are drawn once into a composited picture; no
// change to any of them, nor to the view, may leave the old picture on the screen for even one frame.
TEST_F(RenderTest, StillPicturesAreCompositedAndEveryChangeShowsInTheNextFrame) {
  Renderer& r = Renderer::Get();
  Image pattern(32, 32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) pattern.At(x, y) = {uint8_t(x * 8), uint8_t(y * 8), 90, uint8_t(128 + x * 4)};
  const Sprite* patternSprite = r.CreateSprite("test_pattern", pattern, 32.0f);
  Solid("test_floor", kRed);
  SpriteRenderer* floor = Place("test_floor", {0, 0}, -10);
  floor->Size = {4, 4};  // the background colour shows around it
  SpriteRenderer* top = Place("test_pattern", {0.3f, 0.2f}, 0);
  Frames(2);
  EXPECT_EQ(r.CompositedDraws(), 2);
  Image shown, direct;
  ShownAndDirect(shown, direct);
  EXPECT_TRUE(SamePixels(shown, direct));

  struct Case {
    const char* name;
    std::function<void()> change;
    int stillBelow;  // draws the composited picture stands for in the frame of the change
  };
  const Case cases[] = {
      {"moved", [&] { top->Object()->SetPosition({-1, 0.5f, 0}); }, 1},
      {"turned", [&] { top->Object()->SetRotation(30); }, 1},
      {"recoloured", [&] { top->Color = Color(0.2f, 1, 0.5f, 0.7f); }, 1},
      {"scaled", [&] { top->Object()->SetLocalScale({1.5f, 0.5f, 1}); }, 1},
      {"new pixels", [&] { r.UpdateSprite(patternSprite, Image(32, 32, kGreen)); }, 1},
      {"hidden", [&] { top->Object()->SetActive(false); }, 1},
      {"shown again", [&] { top->Object()->SetActive(true); }, 1},
      {"the one below recoloured", [&] { floor->Color = Color(0, 0, 1); }, 0},
      {"camera moved", [&] { camera->Object()->SetPosition({0.5f, 0, 0}); }, 0},
      {"background colour", [&] { camera->BackgroundColor = Color(0.3f, 0.3f, 0.3f); }, 0},
  };
  for (const Case& c : cases) {
    const Image before = r.CaptureFrame();
    c.change();
    Frames(1);
    EXPECT_EQ(r.CompositedDraws(), c.stillBelow) << c.name;
    ShownAndDirect(shown, direct);
    // A turned picture is drawn by our own loop: within 16 levels inside, its outline (about 270 pixels
    // for this one, 50 pixels a side) may be a pixel out.
    EXPECT_TRUE(Alike(shown, direct, 16, 300)) << c.name << " " << CompareFrames(shown, direct, 16);
    EXPECT_FALSE(SamePixels(shown, before)) << c.name << ": the change does not show";
    Frames(2);  // still again: composited whole
    EXPECT_EQ(r.CompositedDraws(), top->Object()->ActiveInHierarchy() ? 2 : 1) << c.name;
  }
}

// Composited or not, draws keep their order: a draw the renderer cannot see into ends the composited
// run, and the still pictures above it are drawn over it.
TEST_F(RenderTest, ADrawBetweenStillPicturesKeepsItsPlace) {
  Solid("test_floor", kRed);
  Place("test_floor", {0, 0}, -10)->Size = {12, 20};
  auto* rect = SceneObject::Create("Rect")->AddComponent<RectDrawer>();
  rect->Area = {-2, -2, 4, 4};
  Solid("test_top", kBlue);
  Place("test_top", {0, 0}, 5);
  Frames(3);
  EXPECT_EQ(Renderer::Get().CompositedDraws(), 1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), kBlue));
  EXPECT_TRUE(Near(AtWorld({1.5f, 1.5f}), kGreen));
  EXPECT_TRUE(Near(AtWorld({3, 3}), kRed));
  rect->Order = -20;  // now under everything: the whole run of pictures is still
  Frames(2);
  EXPECT_EQ(Renderer::Get().CompositedDraws(), 0);  // the run starts at the bottom
  EXPECT_TRUE(Near(AtWorld({1.5f, 1.5f}), kRed));
}

// A dig repaints the dug part of the ground's picture, and the hole shows in the next frame although
// the ground was composited.
TEST_F(RenderTest, ADugHoleShowsInTheNextFrame) {
  auto* ground = SceneObject::Create("Dirt")->AddComponent<DestructibleSprite>();
  ground->SetPoints({{-3, -2}, {3, -2}, {3, 2}, {-3, 2}});
  Frames(3);
  EXPECT_EQ(Renderer::Get().CompositedDraws(), 1);
  const Rgba dirt = AtWorld({1, 0});
  EXPECT_FALSE(Near(dirt, {0, 0, 0, 255}));
  const int painted = ground->PaintCount();
  ASSERT_TRUE(ground->Cut({-1, 0}, {1, 0}, 0.5f));
  Frames(1);
  EXPECT_EQ(ground->PaintCount(), painted + 1);
  EXPECT_TRUE(Near(AtWorld({0, 0}), {0, 0, 0, 255}));  // the background colour through the hole
  EXPECT_FALSE(Near(AtWorld({2.5f, 0}), {0, 0, 0, 255}));  // beside the hole, dirt
  Image shown, direct;
  ShownAndDirect(shown, direct);
  EXPECT_TRUE(SamePixels(shown, direct));
}

// Translucent fills take a way of their own into the offscreen output; they must land on exactly the
// pixels, with exactly the values, that the renderer's own fill gives, over any picture.
TEST_F(RenderTest, TranslucentFillsMatchTheRenderersOwn) {
  Renderer& r = Renderer::Get();
  Image pattern(64, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) pattern.At(x, y) = {uint8_t(x * 4), uint8_t(255 - y * 4), uint8_t(x * y), 255};
  r.CreateSprite("test_fill_under", pattern, 6.4f);
  Place("test_fill_under", {0, 0}, 0)->Size = {12, 20};
  struct Case {
    Rect rect;  // reference pixels
    Color color;
  };
  const Case cases[] = {
      {{0, 0, 1080, 1920}, Color(0, 0, 0, 0.6f)},             // a screen's dim
      {{101.3f, 202.7f, 333.3f, 77.9f}, Color(1, 1, 1, 0.25f)},  // between pixels
      {{-50, 1800, 300, 400}, Color(0.2f, 0.8f, 0.4f, 0.9f)},  // partly off the output
      {{500, 500, 0.2f, 0.2f}, Color(1, 0, 0, 0.5f)},          // less than a pixel: one pixel
      {{10, 10, 200, 200}, Color(0.3f, 0.5f, 0.7f, 1)},        // opaque
      {{10, 10, 200, 200}, Color(0.9f, 0.1f, 0.5f, 1.0f / 255)},
  };
  for (const Case& c : cases) {
    auto* drawer = SceneObject::Create("Fill")->AddComponent<RectDrawer>();
    drawer->Area = c.rect;
    drawer->Pass = DrawPass::Screen;
    drawer->Fill = c.color;
    Frames(1);
    Image shown, direct;
    ShownAndDirect(shown, direct);
    EXPECT_TRUE(SamePixels(shown, direct)) << c.rect.x << "," << c.rect.y << " alpha " << c.color.a;
    SceneObject::Destroy(drawer->Object());
    Frames(1);
  }
}

// A nine-sliced picture drawn the same two frames running is copied from a picture of its own, blended
// by our own loop; it must look as drawn cell by cell, translucent edges within the two levels a blended
// copy may round apart, and a new size or colour shows at once.
TEST_F(RenderTest, AStillSlicedPictureLooksTheSameCopied) {
  Image panel(30, 30, {200, 40, 40, 255});
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 30; x++)
      if (x < 4 || y < 4 || x > 25 || y > 25) panel.At(x, y) = {uint8_t(x * 8), 90, uint8_t(y * 8), uint8_t(40 + x * 5)};
  const Sprite* s = Renderer::Get().CreateSprite("test_panel", panel, 100);
  Renderer::Get().SetSpriteBorder(s, 8, 8, 8, 8);
  Solid("test_panel_under", kBlue);
  Place("test_panel_under", {0, 0}, 0)->Size = {12, 20};
  Rect box{151.3f, 400.6f, 700, 500};
  Color tint = Color::White();
  Renderer& r = Renderer::Get();
  auto frame = [&] {
    r.Submit(DrawPass::Screen, 0, [&] { r.DrawSpriteRect(s, box, tint, true); });
    Engine::Get().Frame(Engine::kHeadlessStep);
  };
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"still", [] {}},
      {"larger", [&] { box.w = 760; }},
      {"moved", [&] { box.x = 90.2f; }},
      {"tinted", [&] { tint = Color(0.5f, 0.9f, 0.7f); }},
      {"faded", [&] { tint = Color(1, 1, 1, 0.5f); }},
  };
  for (const Case& c : cases) {
    c.change();
    frame();
    const Image first = r.CaptureFrame();  // drawn cell by cell: not the same in the last frame
    frame();
    frame();
    const Image copied = r.CaptureFrame();
    int worst = 0, count = 0;
    for (int y = 0; y < first.Height(); y++)
      for (int x = 0; x < first.Width(); x++) {
        const Rgba a = first.At(x, y), b = copied.At(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        count += d > 0;
      }
    EXPECT_LE(worst, 2) << c.name << ", " << count << " pixels differ";
  }
}

// A picture drawn stretched at the same size two frames running is blended from a stretched copy of its
// own; tinted, translucent or cut by the output's edge, it must come out exactly as stretched each time.
TEST_F(RenderTest, AStillStretchedPictureLooksTheSameFromItsCopy) {
  Image picture(40, 24);
  for (int y = 0; y < 24; y++)
    for (int x = 0; x < 40; x++) picture.At(x, y) = {uint8_t(x * 6), uint8_t(y * 10), 120, uint8_t(x < 4 ? 0 : 60 + x * 4)};
  Renderer::Get().CreateSprite("test_stretched", picture, 40.0f);
  Solid("test_stretched_under", kBlue);
  Place("test_stretched_under", {0, 0}, 0)->Size = {12, 20};
  struct Case {
    const char* name;
    Vec2 at, size;
    Color tint;
  };
  const Case cases[] = {
      {"enlarged", {0.3f, 0.7f}, {3.3f, 1.7f}, Color::White()},
      {"shrunk", {-1.1f, -2.2f}, {0.61f, 0.37f}, Color::White()},
      {"tinted", {1, 1}, {2.5f, 2.5f}, Color(0.4f, 1, 0.6f, 0.7f)},
      {"cut by the edge", {-5.2f, 9}, {2.2f, 1.4f}, Color::White()},
  };
  for (const Case& c : cases) {
    SpriteRenderer* r = Place("test_stretched", c.at, 1);
    r->Size = c.size;
    r->Color = c.tint;
    Frames(3);
    Image shown, direct;
    ShownAndDirect(shown, direct);
    EXPECT_TRUE(SamePixels(shown, direct)) << c.name;
    SceneObject::Destroy(r->Object());
    Frames(1);
  }
}

// Effect particles (pairs of textured triangles making whole pictures) are drawn by our own loop, sampled
// as the renderer samples them (filtered upright, the nearest texel turned, where the texel grid may fall
// a fraction of a texel apart); turned, tinted, translucent and added, they must look as the renderer
// draws them: within 6 levels (here a texel's step is 2 to 4) and their outlines at most a pixel apart.
TEST_F(RenderTest, EffectParticlesLookAsTheRendererDrawsThem) {
  Image soft(16, 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      soft.At(x, y) = {uint8_t(255 - x * 2), uint8_t(120 + y * 2), uint8_t(x + y), uint8_t(160 + (x + y) * 2)};
  const Sprite* piece = Renderer::Get().CreateSprite("test_piece", soft, 16.0f);
  Solid("test_piece_under", kBlue);
  Place("test_piece_under", {0, 0}, 0)->Size = {12, 20};
  struct Case {
    const char* name;
    BlendMode blend;
    float turn;  // degrees, the k-th piece turns k times this
    Color color;
  };
  const Case cases[] = {
      {"upright", BlendMode::Alpha, 0, Color::White()},
      {"turned", BlendMode::Alpha, 17, Color::White()},
      {"tinted and translucent", BlendMode::Alpha, 29, Color(1, 0.5f, 0.2f, 0.6f)},
      {"added", BlendMode::Additive, 41, Color(0.7f, 0.9f, 1, 0.8f)},
  };
  Renderer& r = Renderer::Get();
  for (const Case& c : cases) {
    std::vector<Vertex> verts;
    int outline = 0;
    for (int k = 0; k < 12; k++) {
      const Vec2 center{-4.0f + float(k % 4) * 2.3f, -3.0f + float(k / 4) * 2.7f};
      const float half = 0.2f + 0.15f * float(k), rad = c.turn * float(k) * kDeg2Rad;
      const float cs = std::cos(rad), sn = std::sin(rad);
      auto corner = [&](float x, float y, Vec2 uv) {
        return Vertex{{center.x + x * cs - y * sn, center.y + x * sn + y * cs}, c.color, uv};
      };
      const Vertex tl = corner(-half, half, {0, 0}), tr = corner(half, half, {1, 0}), br = corner(half, -half, {1, 1}),
                   bl = corner(-half, -half, {0, 1});
      verts.insert(verts.end(), {tl, tr, br, tl, br, bl});
      outline += int(8 * half * 50) + 8;  // its outline in output pixels (50 a unit), and the diagonal's ends
    }
    auto draw = [&] {
      r.Submit(DrawPass::World, 5, [&] { r.DrawTriangles(piece, verts, c.blend); });
      Engine::Get().Frame(Engine::kHeadlessStep);
    };
    draw();
    const Image shown = r.CaptureFrame();
    r.SetFastPaths(false);
    draw();
    const Image direct = r.CaptureFrame();
    r.SetFastPaths(true);
    EXPECT_TRUE(Alike(shown, direct, 6, outline)) << c.name << " " << CompareFrames(shown, direct, 6) << " of "
                                                  << outline;
  }
}

// The water's picture (new pixels every frame, drawn in part) is stretched and blended by our own loop
// into the offscreen output, from a copy that gets only the rows that changed since the last picture;
// it must match the renderer's own stretch and blend of the whole new picture to within two levels a
// channel (the rounding of its filter), at the water's half resolution, one to one and cut by the
// output's edges. Other scales are left to the renderer.
TEST_F(RenderTest, TheWatersPictureBlendedByOurOwnLoopMatchesTheRenderers) {
  Renderer& r = Renderer::Get();
  Image pattern(64, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) pattern.At(x, y) = {uint8_t(x * 4), uint8_t(255 - y * 4), uint8_t(x * y), 255};
  r.CreateSprite("test_water_under", pattern, 6.4f);
  Place("test_water_under", {0, 0}, 0)->Size = {12, 20};
  const Color blue = Color::Hex(0x3a9bff, 0.85f);
  std::vector<MetaballDrop> before, drops;
  for (int k = 0; k < 200; ++k) before.push_back({{-2.0f + float(k % 20) * 0.19f, 3.0f - float(k / 20) * 0.19f}, 0.09f, blue});
  for (int k = 0; k < 400; ++k) drops.push_back({{-4.8f + float(k % 50) * 0.19f, -8.5f + float(k / 50) * 0.19f}, 0.09f, blue});
  for (int k = 0; k < 40; ++k) drops.push_back({{-1.5f, 8.0f - 0.3f * float(k)}, 0.09f, blue, {0.4f, -12.0f}});
  const std::vector<MetaballSplash> splashes{{{-1.4f, -6.5f}, 0.06f, 0.9f}, {{-1.7f, -6.3f}, 0.05f, 0.6f}};
  struct Case {
    const char* name;
    int width, height;  // of the picture, over the whole view
    Vec2 center;
  };
  const Case cases[] = {
      {"half resolution", 270, 480, {0, 0}},
      {"cut by the output's edges", 270, 480, {2.3f, 1.7f}},
      {"one to one", 540, 960, {0, 0}},
      {"another scale", 193, 350, {0, 0}},
  };
  const Rect view{-5.4f, -9.6f, 10.8f, 19.2f};
  auto grown = [](IntRect a) { return IntRect{a.x - 2, a.y - 2, a.w + 4, a.h + 4}; };
  for (const Case& c : cases) {
    const std::string name = std::string("test_water_") + c.name;
    Image picture(c.width, c.height);
    MetaballCanvas canvas;
    canvas.Paint(before, view, MetaballSettings{}, picture);
    const IntRect first = grown(canvas.PaintedArea());
    const Sprite* s = r.CreateSprite(name, picture, float(c.width) / view.w);
    r.UpdateSprite(s, picture);
    canvas.Paint(drops, view, MetaballSettings{}, picture, splashes);
    const IntRect area = grown(canvas.PaintedArea());
    const IntRect changed{std::min(first.x, area.x), std::min(first.y, area.y),
                          std::max(first.x + first.w, area.x + area.w) - std::min(first.x, area.x),
                          std::max(first.y + first.h, area.y + area.h) - std::min(first.y, area.y)};
    r.UpdateSprite(s, picture, changed);
    const Sprite* whole = r.CreateSprite(name + "_whole", picture, float(c.width) / view.w);
    r.UpdateSprite(whole, picture);
    auto frame = [&](const Sprite* water, bool fast) {
      r.SetFastPaths(fast);
      if (water) r.Submit(DrawPass::World, 5, [&] { r.DrawSpriteArea(water, c.center, {view.w, view.h}, area, Color::White()); });
      Engine::Get().Frame(Engine::kHeadlessStep);
      r.SetFastPaths(true);
      return r.CaptureFrame();
    };
    const Image dry = frame(nullptr, true), own = frame(s, true), renderers = frame(whole, false);
    int worst = 0, wet = 0;
    for (int y = 0; y < own.Height(); y++)
      for (int x = 0; x < own.Width(); x++) {
        const Rgba a = own.At(x, y), b = renderers.At(x, y);
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        wet += !(b == dry.At(x, y));
      }
    EXPECT_LE(worst, 2) << c.name;
    EXPECT_GT(wet, 20000) << c.name;  // the pool and the stream are there
  }
}

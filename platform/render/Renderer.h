// The drawing module: sprites and their textures, the per-frame draw list and the immediate drawing calls
// that draw callbacks use.
//
// Each frame, anything may Submit draws (usually a module in its OnDraw; the renderer's own OnDraw runs
// after every other module's, see kModuleOrder). The renderer then sorts the list by (pass, sorting order,
// submission order) and runs the callbacks: the World pass through Camera::Main(), then the Screen pass for
// the interface, then the Overlay pass (debug console). The window and the offscreen surface share this path.
//
// Coordinates inside a callback depend on the pass being drawn:
//   World:          world units, y up; Rect x,y is the bottom-left corner.
//   Screen/Overlay: reference pixels (1080 x 1920), origin top-left, y down; Rect x,y is the top-left corner.
// Rotations are in degrees, counter-clockwise as seen on screen, in every pass.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/render/Letterbox.h"

enum class BlendMode { Alpha, Additive };
enum class DrawPass { World = 0, Screen = 1, Overlay = 2 };

// A named picture that can be drawn. Handed out as a stable pointer that lives for the whole run.
struct Sprite {
  std::string name;
  int textureId = -1;  // the renderer's texture slot (uploaded on first draw)
  int width = 0, height = 0;      // pixels
  float pixelsPerUnit = 100.0f;   // world size = pixels / pixelsPerUnit
  Vec2 pivot{0.5f, 0.5f};         // normalized, from the bottom-left
  int border[4] = {0, 0, 0, 0};   // nine-slice border in pixels: left, bottom, right, top
  uint64_t version = 0;           // bumps whenever its pixels, size or placement change
  Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
  bool HasBorder() const { return border[0] || border[1] || border[2] || border[3]; }
};

struct Vertex {
  Vec2 pos;      // pass coordinates
  Color color;
  Vec2 uv;       // 0..1 over the sprite's picture, (0,0) at its top-left
};

// One picture placed as Renderer::DrawSprite (or DrawSpriteSliced) places it, described by value so the
// renderer can tell it from one frame to the next.
struct SpriteDraw {
  const Sprite* sprite = nullptr;
  Vec2 center{0, 0};
  Vec2 size{0, 0};  // pass units; a negative component mirrors
  float rotation = 0;
  Color color = Color::White();
  BlendMode blend = BlendMode::Alpha;
  bool flipX = false;
  bool sliced = false;  // nine-sliced (the sprite has a border)
  bool operator==(const SpriteDraw&) const = default;
};

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

class Renderer : public EngineModule {
 public:
  static constexpr int kModuleOrder = 1000;  // draws after every module that submits in its OnDraw

  static Renderer& Get();
  const char* ModuleName() const override { return "Renderer"; }
  void OnDraw() override;

  // Sprites. FindSprite also knows every sprite of the art library (by its name). Both work before the
  // renderer has started (sizes for layout); textures are uploaded on first draw.
  const Sprite* FindSprite(const std::string& name);  // nullptr (and one logged warning per name) when unknown
  // Makes the named sprite from these pixels, or replaces the pixels and placement of an existing one
  // (the pointer stays the same).
  const Sprite* CreateSprite(const std::string& name, const Image& image, float pixelsPerUnit = 100.0f,
                             Vec2 pivot = {0.5f, 0.5f});
  // New pixels for a sprite (a dug dirt mask, a water frame). Meant for every frame: the texture becomes a
  // streaming one and is written in place while the size stays the same.
  void UpdateSprite(const Sprite* sprite, const Image& image);
  // The same when the pixels differ from those last handed over only within `changed` (the rest is not
  // copied again).
  void UpdateSprite(const Sprite* sprite, const Image& image, IntRect changed);
  void SetSpriteBorder(const Sprite* sprite, int left, int bottom, int right, int top);

  // Queues a draw for this frame. Ignored while the renderer is not running (nothing would draw it).
  void Submit(DrawPass pass, int sortingOrder, std::function<void()> draw);
  // Queues one picture. The run of these at the bottom of the World pass that has not changed since the
  // last frame (the background, rock, undug dirt, anything that stands still under everything that moves)
  // is composited once into a picture of the whole output and copied each frame, until one of them
  // changes: moves, turns, is recoloured, gets new pixels (UpdateSprite), or the camera moves.
  void SubmitSprite(DrawPass pass, int sortingOrder, const SpriteDraw& draw);
  // The ways around slow paths of the software renderer (on by default): the composited bottom above,
  // and translucent fills blended by our own loop (the same pixels). Off, every draw is drawn every frame
  // through the renderer's own paths, for comparisons.
  void SetFastPaths(bool on);
  bool FastPaths() const { return m_fastPaths; }
  int CompositedDraws() const { return m_compositedDraws; }  // draws of the last frame the picture stood for
  int64_t CompositeRebuilds() const { return m_compositeRebuilds; }
  // Forgets draws queued for the coming frame (the output stops; their targets may not outlive it).
  void ClearQueue() { m_items.clear(); }

  // Immediate drawing, for use inside a submitted callback (coordinates of the current pass, see above).
  // `center` is where the sprite's pivot lands (its centre for a centred sprite); the sprite turns about it.
  // A negative size component mirrors the sprite on that axis.
  void DrawSprite(const Sprite* s, Vec2 center, Vec2 size, float rotationDeg, Color color,
                  BlendMode blend = BlendMode::Alpha, bool flipX = false);
  // Only the pixels `area` (from the picture's top-left) of an upright sprite placed as DrawSprite places
  // it: for a large picture that is empty elsewhere (the water), so that only the part with something
  // in it costs. The same pixels come out as drawing the whole picture. Untinted into the offscreen
  // output, it is stretched and blended by our own loop straight from the sprite's pixels, row by row
  // only between the first and last pixel with something in it (to a level of the renderer's own).
  void DrawSpriteArea(const Sprite* s, Vec2 center, Vec2 size, IntRect area, Color color);
  // Axis-aligned: rect in pass coordinates. nineSlice keeps the sprite's borders at their pixel size
  // (scaled to the pass: reference pixels on screen, pixels / pixelsPerUnit in the world). fillMethod is a
  // FillMethod; fillOrigin: horizontal 0 left 1 right; vertical 0 bottom 1 top; radial 0 bottom 1 right
  // 2 top 3 left, filling clockwise.
  void DrawSpriteRect(const Sprite* s, Rect rect, Color color, bool nineSlice, float fillAmount = 1,
                      int fillMethod = 0, int fillOrigin = 0);
  // A sliced sprite turned about `center`, as a world SpriteRenderer draws one (pivot at `center`).
  void DrawSpriteSliced(const Sprite* s, Vec2 center, Vec2 size, float rotationDeg, Color color,
                        BlendMode blend = BlendMode::Alpha);
  void DrawRect(Rect rect, Color color);  // filled
  void DrawLine(Vec2 a, Vec2 b, float width, Color color);
  // Triangles, three vertices each; untextured when the sprite is null.
  void DrawTriangles(const Sprite* textureOrNull, const std::vector<Vertex>& verts,
                     BlendMode blend = BlendMode::Alpha);
  // One line per '\n'; wrapWidth > 0 also breaks lines at that width (pass units). pixelSize is the font
  // height in pass units. The text is rasterised at the output's real pixel size and cached. `display`
  // sets it in the rounded display face of titles, numbers and buttons rather than the body face.
  void DrawText(const std::string& utf8, Rect box, float pixelSize, Color color, int hAlign, int vAlign,
                float wrapWidth = 0, bool display = false);
  // Size of the text in the units of pixelSize (layout is independent of the output resolution).
  Vec2 MeasureText(const std::string& utf8, float pixelSize, float wrapWidth = 0, bool display = false);

  // Clipping for the rest of the callback (pass coordinates); nested clips intersect.
  void PushClipRect(Rect rect);
  void PopClipRect();

  DrawPass CurrentPass() const { return m_pass; }
  bool Running() const;
  // The last finished frame as a PNG.
  bool SaveScreenshot(const std::string& pngPath, std::string& error);
  // The last finished frame (empty before the first one); ReadPixel is one pixel of it in output pixels.
  Image CaptureFrame();
  Rgba ReadPixel(int x, int y);
  Vec2 OutputSize() const;  // pixels of the 9:16 content area (the window's, or the offscreen surface)
  int64_t FramesDrawn() const { return m_framesDrawn; }
  // Off, frames are simulated but not drawn (a long automated playthrough has nothing to look at, and
  // drawing is most of a headless frame); a screenshot then has no current frame to show.
  void SetDrawing(bool on) { m_drawing = on; }
  bool Drawing() const { return m_drawing; }

  // Pass coordinates to output pixels (top-left origin) for the pass being drawn, and back.
  Vec2 ToOutput(Vec2 p) const;
  Vec2 FromOutput(Vec2 px) const;
  float OutputScale() const;  // output pixels per pass unit

  struct Backend;  // the SDL side, see internal/RendererBackend.h
  Backend& Impl() { return *m_impl; }

 private:
  Renderer();
  ~Renderer() override;
  void BeginPass(DrawPass pass);

  struct Item {
    DrawPass pass;
    int order;
    uint32_t seq;
    std::function<void()> draw;  // empty for a picture
    SpriteDraw sprite;
    uint64_t version = 0;  // the picture's version when it was queued
  };
  // A queued picture as the composited picture remembers it.
  struct DrawKey {
    SpriteDraw draw;
    uint64_t version;
    bool operator==(const DrawKey&) const = default;
  };
  // What the World pass is seen through; the composited picture holds for one of these only.
  struct ViewKey {
    Vec2 center;
    float size = 0;
    Color background;
    int width = 0, height = 0;
    bool operator==(const ViewKey&) const = default;
  };
  void RunItem(Item& it);
  size_t CompositeBottom(const ViewKey& view);  // sorted items the composited picture stands for

  std::vector<Item> m_items;
  std::vector<DrawKey> m_bottom, m_lastBottom, m_composited;
  ViewKey m_lastView, m_compositedView;
  bool m_fastPaths = true;
  int m_compositedDraws = 0;
  int64_t m_compositeRebuilds = 0;
  std::vector<uint32_t> m_sorted;
  uint32_t m_seq = 0;
  DrawPass m_pass = DrawPass::World;
  int64_t m_framesDrawn = 0;
  bool m_drawing = true;
  std::unique_ptr<Backend> m_impl;
};

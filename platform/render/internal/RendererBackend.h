// The SDL side of the renderer: the output (a window's renderer drawing into a content-sized target
// texture, or a software renderer on an offscreen surface), the sprite textures and the text cache.
// Only platform code includes this.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Letterbox.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/DirectDraw.h"
#include "platform/render/internal/TextCache.h"

struct Renderer::Backend {
  struct SpriteEntry {
    Sprite sprite;
    const Image* art = nullptr;  // the art library's pixels (kept for the run), or
    Image owned;                 // pixels handed to CreateSprite / UpdateSprite
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool streaming = false;         // UpdateSprite was used: written in place every time
    bool textureStreaming = false;  // how the current texture was made
    bool dirty = true;
    bool opaque = false;            // every pixel fully covers: drawn without blending when untinted
    std::vector<uint32_t> pixels;   // the texture's pixels as uploaded (static textures), for our own loops
  };

  // Output
  SDL_Window* window = nullptr;      // null when offscreen
  SDL_Renderer* sdl = nullptr;
  SDL_Surface* surface = nullptr;    // offscreen: the frame itself
  SDL_Texture* target = nullptr;     // window: the content area, copied letterboxed into the window
  IntRect content;                   // window: the content area in the renderer's output pixels
  int outputWidth = 0, outputHeight = 0;
  bool frameReady = false;           // a whole frame has been drawn
  bool inFrame = false;
  std::string driverName;

  // Sprites, by name and by Sprite::textureId
  std::unordered_map<std::string, int> spriteIndex;
  std::vector<std::unique_ptr<SpriteEntry>> sprites;
  std::unordered_map<std::string, bool> warnedSprites;

  TextCache text;

  // Scratch buffers reused by every draw
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  std::vector<SDL_Rect> clipStack;

  // Starting and stopping the output; both drop every uploaded texture (they are uploaded again lazily).
  bool StartOffscreen(int width, int height, std::string& error);
  bool StartWindow(SDL_Window* window, std::string& error);
  void Stop();
  bool Running() const { return sdl != nullptr; }
  // The window changed size: the content area and its target follow.
  void UpdateWindowSize();
  // Starts drawing a frame into the output; `clear` paints it the background colour first.
  void BeginFrame(Color background, bool clear = true);
  void EndFrame();
  bool ReadFrame(Image& out);

  // The composited bottom of the World pass: a target texture the size of the output, or offscreen
  // (OwnBottom) our own copy of the output's pixels: there the bottom is drawn straight into the output,
  // by the fast paths, and kept from there (bottomInOutput tells the frame it is drawn already), and a
  // frame copies it back by a plain memory copy (the renderer's copy streams past the cache, so every draw
  // over it then misses).
  SDL_Texture* composite = nullptr;
  int compositeWidth = 0, compositeHeight = 0;
  std::vector<uint32_t> bottom;
  bool bottomInOutput = false;
  // While the bottom is drawn into the output, it is drawn as into a texture, by the renderer's own
  // paths (our loops stand aside), so that it holds the same pixels either way.
  bool drawingBottom = false;
  bool OwnBottom() const;
  bool HasComposite() const;              // one for the output's current size
  bool MakeComposite();                   // false when the output cannot have one
  void BeginComposite(Color background);  // draws go into it, over the background colour
  void EndComposite();                    // draws go to the output again
  void DrawComposite();                   // copies it over the whole output

  // Translucent fills straight into the offscreen surface: the software renderer blends a fill one
  // channel at a time (about 1.3 ms for the whole output); this does two pixels at a time with the same
  // rounding. False when it does not apply (a window, a texture being drawn into, a clip), and the caller
  // draws through the renderer.
  bool fastFills = true;
  bool BlendFill(SDL_Rect rect, SDL_Color color);

  // Nine-sliced pictures in the software renderer: each of the nine cells is drawn as triangles, one
  // pixel at a time. A sliced draw on whole pixels that was drawn the same in the last frame (same picture,
  // size, cells, colour) is drawn once into a texture of its own and copied from then on. Called with the
  // grid's vertices in `vertices`; false when the caller draws it.
  bool slicedCache = true;
  bool DrawSlicedFromCache(const Sprite* s, SDL_Texture* tex, const float us[4], const float vs[4], SDL_Color c);
  void SweepSliced(int64_t frame);  // forgets the ones not drawn for a while
  struct SlicedKey {
    const Sprite* sprite;
    uint64_t version;
    float points[32];  // the grid, from its top-left corner
    float us[4], vs[4];
    SDL_Color color;
    bool operator==(const SlicedKey& o) const;
  };
  struct SlicedEntry {
    SlicedKey key;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
    std::vector<uint32_t> pixels;  // the texture's pixels premultiplied, for DirectDraw::Copy (empty: copied by the renderer)
  };
  std::vector<SlicedEntry> sliced;
  std::vector<SlicedKey> slicedAsked, slicedAskedBefore;  // this frame's and the last frame's
  int64_t frameNumber = 0;

  // Stretched pictures in the software renderer: each draw makes a stretched copy of the picture and
  // blends that. A picture drawn upright at the same whole-pixel size two frames running gets a stretched
  // copy of its own, made by the same filter, and is blended from it 1:1 from then on. False when the
  // caller draws it (`dst` as the output would take it: truncated to whole pixels).
  bool DrawStretched(const Sprite* s, SDL_Texture* tex, SDL_Rect dst);
  struct StretchedEntry {
    const Sprite* sprite;
    uint64_t version;
    int width, height;
    SDL_Texture* texture = nullptr;
    int64_t lastUsed = 0;
    std::vector<uint32_t> pixels;  // the stretched copy, for DirectDraw::Copy
  };
  std::vector<StretchedEntry> stretched;
  struct StretchedKey {
    const Sprite* sprite;
    uint64_t version;
    int width, height;
    bool operator==(const StretchedKey&) const = default;
  };
  std::vector<StretchedKey> stretchedAsked, stretchedAskedBefore;
  int64_t stretchedPixels = 0;

  // Our own loops straight into the offscreen surface (DirectDraw), for the draws the software renderer
  // does slowest: effect particles (textured quads), turned and stretched pictures, blended copies. On
  // when the fast paths are; DirectTarget is false (and the caller draws through the renderer) for a
  // window or while drawing into a texture. It flushes what the renderer has queued, so order holds.
  bool directDraw = true;
  bool DirectTarget(DirectDraw::Target& out);
  // The pixels of a sprite's static texture (false for a streaming one, or before it is uploaded).
  bool PictureOf(const Sprite* s, DirectDraw::Picture& out) const;
  // Upright, untinted pictures with new pixels every frame drawn in part (the water) into the offscreen
  // surface, at one or two output pixels a picture pixel: our own loop stretches the part from the
  // sprite's own pixels by the same filter (bilinear on straight colour, pixel centres aligned, clamped at
  // the part's edges) and blends it with the renderer's rounding, each row only between its first and
  // last pixel with something in it. The software renderer would upload the whole picture, stretch the
  // part into a fresh surface and blend all of it. False when it does not apply (a window, a clip, a
  // texture being drawn into, a picture of the art library, another scale), and the caller draws it.
  bool ownStretch = true;
  bool BlendArea(const Sprite* s, SDL_Rect src, SDL_Rect dst);
  struct AreaScratch {
    std::vector<int> column, columnWeight, row, rowWeight, first, last;
    std::vector<uint16_t> weights;  // per output column: the weights of its two samples, four lanes each
    std::vector<uint16_t> line;     // one row of the part, filtered down, in the output's byte order
  } area;

  SDL_Texture* TextureOf(const Sprite* s);
  bool Opaque(const Sprite* s) const { return sprites[size_t(s->textureId)]->opaque; }
  void DropTextures();
};

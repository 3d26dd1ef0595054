/*
 * Draws through SDL either into an offscreen surface, which is itself the output, or into a
 * texture that is shown letterboxed in a window. A start method comes first, then drawing between
 * BeginFrame and EndFrame, after which ReadFrame can fetch the pixels; Stop undoes it all. Sprites
 * become textures on demand in TextureOf, while sliced grids and stretched pictures are cached
 * once they are asked for in two successive frames, as counted by SweepSliced. Offscreen, some
 * drawing bypasses SDL and writes the surface directly. SDL batches its drawing, so code that
 * touches the surface's pixels flushes the renderer first, or the drawing order would be lost.
 */
#include "platform/render/internal/RendererBackend.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/Log.h"

namespace {
// Texture pixels are kept in the format both the software and the accelerated renderers blit fastest.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Fully transparent pixels take the colour of their visible neighbours, so linear filtering at a sprite's
// edge blends towards the edge colour instead of towards black.
void BleedEdges(Image& img) {
  // `known` marks pixels whose colour may be used: visible ones at first, then those filled in an
  // earlier pass.
  const int w = img.Width(), h = img.Height();
  std::vector<Uint8> known(size_t(w) * h), next;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) known[size_t(y) * w + x] = img.At(x, y).a != 0;
  // Each pass reaches one pixel further, so colour spreads two pixels out from the visible edge;
  // transparent pixels beyond that keep what they had.
  for (int pass = 0; pass < 2; pass++) {
    // Fills are recorded in a copy, so a pixel filled in this pass does not feed its neighbours in
    // the same pass and the result does not lean towards the scan direction.
    next = known;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        if (known[size_t(y) * w + x]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ny++)
          for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); nx++) {
            if (!known[size_t(ny) * w + nx]) continue;
            const Rgba& q = img.At(nx, ny);
            r += q.r, g += q.g, b += q.b, n++;
          }
        if (!n) continue;
        // The plain average of the known neighbours, rounded down: reds 200 and 101 give 150.
        // Alpha stays 0, so the pixel itself remains invisible and only filtering picks up its
        // colour.
        img.At(x, y) = {Uint8(r / n), Uint8(g / n), Uint8(b / n), 0};
        next[size_t(y) * w + x] = 1;
      }
    known.swap(next);
  }
}

// Rewrites the whole texture, which must be a streaming one of the image's size. SDL chooses the
// pitch, so rows may be further apart than width * 4 bytes.
bool UploadStreaming(SDL_Texture* tex, const Image& img) {
  void* pixels;
  int pitch;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
  SDL_ConvertPixels(img.Width(), img.Height(), SDL_PIXELFORMAT_RGBA32, img.Data(), img.Width() * 4, kTextureFormat,
                    pixels, pitch);
  SDL_UnlockTexture(tex);
  return true;
}
}  // namespace

// No frame texture is made here: `target` stays null, so drawing goes to the renderer's default
// target, the surface. On failure everything made so far is released and `error` is filled.
bool Renderer::Backend::StartOffscreen(int width, int height, std::string& error) {
  Stop();
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
    return false;
  }
  // The renderer draws into the surface's memory without owning it, so the surface has to outlive
  // it.
  sdl = SDL_CreateSoftwareRenderer(surface);
  if (!sdl) {
    error = std::string("cannot make the software renderer: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    surface = nullptr;
    return false;
  }
  outputWidth = width;
  outputHeight = height;
  driverName = "software (offscreen)";
  frameReady = false;
  return true;
}

bool Renderer::Backend::StartWindow(SDL_Window* w, std::string& error) {
  Stop();
  // In order of preference: accelerated with vsync, accelerated without, then software. Each asks
  // for render targets, because the frame is drawn into a texture.
  const Uint32 tries[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE,
                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE};
  for (Uint32 flags : tries) {
    sdl = SDL_CreateRenderer(w, -1, flags);
    if (sdl) break;
  }
  if (!sdl) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl, &info) == 0) driverName = info.name;
  // Set before UpdateWindowSize, which returns at once without a window. That call reports no
  // result, so the check of `target` below is what detects a failure.
  window = w;
  frameReady = false;
  UpdateWindowSize();
  if (!target) {
    error = std::string("cannot make the frame texture: ") + SDL_GetError();
    Stop();
    return false;
  }
  return true;
}

// Fits the output to the window's present pixel size. A new size replaces the frame texture and
// loses its contents, so the frame has to be drawn again.
void Renderer::Backend::UpdateWindowSize() {
  if (!window || !sdl) return;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl, &w, &h);
  IntRect fit = Letterbox::Fit(w, h);
  // Same picture size, so only the bars around it can have changed: the texture and the frame in
  // it are kept, and just the place it is shown at moves.
  if (target && fit.w == outputWidth && fit.h == outputHeight) {
    content = fit;
    return;
  }
  if (target) SDL_DestroyTexture(target);
  target = SDL_CreateTexture(sdl, kTextureFormat, SDL_TEXTUREACCESS_TARGET, fit.w, fit.h);
  content = fit;
  outputWidth = fit.w;
  outputHeight = fit.h;
  frameReady = false;
  text.DropTextures();  // text is rasterised for the output's pixel size
}

// The order matters: textures belong to the renderer and go before it, and the surface goes after
// the renderer that draws into it. Pointers are nulled as they are released, so a second call does
// nothing harmful; both start methods rely on that.
void Renderer::Backend::Stop() {
  DropTextures();
  if (target) SDL_DestroyTexture(target);
  target = nullptr;
  if (sdl) SDL_DestroyRenderer(sdl);
  sdl = nullptr;
  if (surface) SDL_FreeSurface(surface);
  surface = nullptr;
  window = nullptr;
  outputWidth = outputHeight = 0;
  frameReady = false;
  inFrame = false;
}

// Releases what depends on the renderer but keeps the sprite entries and their images. Marking
// them dirty makes TextureOf build the textures again when next asked, and makes PictureOf refuse
// them until then.
void Renderer::Backend::DropTextures() {
  text.DropTextures();
  for (SlicedEntry& e : sliced)
    if (e.texture) SDL_DestroyTexture(e.texture);
  sliced.clear();
  for (StretchedEntry& e : stretched)
    if (e.texture) SDL_DestroyTexture(e.texture);
  stretched.clear();
  stretchedPixels = 0;
  if (composite) SDL_DestroyTexture(composite);
  composite = nullptr;
  compositeWidth = compositeHeight = 0;
  bottom.clear();
  bottomInOutput = false;
  for (auto& e : sprites) {
    if (e->texture) SDL_DestroyTexture(e->texture);
    e->texture = nullptr;
    e->dirty = true;
  }
}

namespace {
void Clear(SDL_Renderer* sdl, Color background) {
  // Rounds to the nearest level: 0.5 becomes 127.5 + 0.5 = 128. Values outside 0 to 1 are clamped
  // first, so the cast cannot overflow.
  auto ch = [](float v) { return Uint8(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl, ch(background.r), ch(background.g), ch(background.b), 255);
  SDL_RenderClear(sdl);
}
}  // namespace

// The target is chosen first because viewport and clip apply to the current target. With `clear`
// false the picture already there is kept and drawn over.
void Renderer::Backend::BeginFrame(Color background, bool clear) {
  if (target) SDL_SetRenderTarget(sdl, target);
  SDL_RenderSetViewport(sdl, nullptr);
  SDL_RenderSetClipRect(sdl, nullptr);
  clipStack.clear();
  if (clear) Clear(sdl, background);
  inFrame = true;
}

// Whether the composite is kept in `bottom`, in main memory, instead of in a texture. The
// composite methods each ask this again, so the answer must not change between BeginComposite and
// EndComposite.
bool Renderer::Backend::OwnBottom() const {
  return directDraw && surface && !window && surface->format->format == SDL_PIXELFORMAT_ARGB8888 &&
         !SDL_MUSTLOCK(surface);
}

// The size is compared as well, since a change of output size leaves the old composite in place;
// here it simply stops counting.
bool Renderer::Backend::HasComposite() const {
  if (OwnBottom()) return bottom.size() == size_t(outputWidth) * size_t(outputHeight);
  return composite && compositeWidth == outputWidth && compositeHeight == outputHeight;
}

// Must succeed before BeginComposite. With our own memory there is nothing to prepare, as
// EndComposite sizes `bottom` itself.
bool Renderer::Backend::MakeComposite() {
  if (OwnBottom()) return true;
  if (composite && compositeWidth == outputWidth && compositeHeight == outputHeight) return true;
  if (composite) SDL_DestroyTexture(composite);
  composite = SDL_CreateTexture(sdl, kTextureFormat, SDL_TEXTUREACCESS_TARGET, outputWidth, outputHeight);
  // A failed creation records size 0, so no later comparison can take the old size for a valid
  // composite.
  compositeWidth = composite ? outputWidth : 0;
  compositeHeight = composite ? outputHeight : 0;
  if (composite) SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_NONE);
  return composite != nullptr;
}

void Renderer::Backend::BeginComposite(Color background) {
  if (OwnBottom()) {
    BeginFrame(background, true);
    // While this is set, BlendFill, BlendArea and DirectTarget decline, so the layer is drawn by
    // the renderer. It is drawn straight onto the output surface and copied away by EndComposite.
    drawingBottom = true;
    return;
  }
  SDL_SetRenderTarget(sdl, composite);
  SDL_RenderSetViewport(sdl, nullptr);
  SDL_RenderSetClipRect(sdl, nullptr);
  Clear(sdl, background);
}

void Renderer::Backend::EndComposite() {
  if (!OwnBottom()) {
    SDL_SetRenderTarget(sdl, target);
    return;
  }
  drawingBottom = false;
  // Without the flush, drawing still queued in the renderer would be missing from the copy.
  SDL_RenderFlush(sdl);
  const int w = outputWidth;
  bottom.resize(size_t(w) * size_t(outputHeight));
  // Row by row, because the surface's rows may be padded while those of `bottom` are packed.
  for (int y = 0; y < outputHeight; y++)
    std::memcpy(bottom.data() + size_t(y) * size_t(w), static_cast<const Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                size_t(w) * 4);
  // The output still holds exactly this layer, so it need not be copied back for that to be true.
  bottomInOutput = true;
}

// Replaces the whole output with the composite, without blending, so it belongs before the drawing
// that goes on top. It needs a composite for which HasComposite holds.
void Renderer::Backend::DrawComposite() {
  if (OwnBottom()) {
    // Earlier drawing must land before it is overwritten; left in the queue, it would show up
    // later on top of the composite.
    SDL_RenderFlush(sdl);
    const int w = outputWidth;
    for (int y = 0; y < outputHeight; y++)
      std::memcpy(static_cast<Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                  bottom.data() + size_t(y) * size_t(w), size_t(w) * 4);
    return;
  }
  SDL_SetTextureBlendMode(composite, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(sdl, composite, nullptr, nullptr);
}

// For a window, the frame texture is copied to the back buffer and shown. The buffer is cleared to
// black each time because its contents after a present are not defined, and the bars lie outside
// `dst`. The render target is left on the window, so BeginFrame has to select the frame texture
// again.
void Renderer::Backend::EndFrame() {
  inFrame = false;
  if (window) {
    SDL_SetRenderTarget(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    SDL_Rect dst{content.x, content.y, content.w, content.h};
    SDL_RenderCopy(sdl, target, nullptr, &dst);
    SDL_RenderPresent(sdl);
  } else {
    SDL_RenderFlush(sdl);
  }
  frameReady = true;
}

bool Renderer::Backend::ReadFrame(Image& out) {
  out = Image(outputWidth, outputHeight);
  if (surface) {
    SDL_RenderFlush(sdl);
    SDL_LockSurface(surface);
    int rc = SDL_ConvertPixels(outputWidth, outputHeight, surface->format->format, surface->pixels, surface->pitch,
                               SDL_PIXELFORMAT_RGBA32, out.Data(), outputWidth * 4);
    SDL_UnlockSurface(surface);
    if (rc != 0) return false;
  } else {
    // The frame texture is read, not the window, so the result has the output's size and no bars.
    // The previous target is put back, so drawing can go on afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, target);
    int rc = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.Data(), outputWidth * 4);
    SDL_SetRenderTarget(sdl, previous);
    if (rc != 0) {
      out = Image();
      return false;
    }
  }
  // The screen is opaque whatever the blending left in the alpha channel.
  for (int y = 0; y < out.Height(); y++)
    for (int x = 0; x < out.Width(); x++) out.At(x, y).a = 255;
  return true;
}

// False means nothing was drawn and the rectangle still needs the renderer; true means it is
// finished, even when it lay wholly off the output.
bool Renderer::Backend::BlendFill(SDL_Rect rect, SDL_Color color) {
  if (!fastFills || !surface || window || !clipStack.empty() || drawingBottom || SDL_GetRenderTarget(sdl) != nullptr ||
      surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  const SDL_Rect all{0, 0, surface->w, surface->h};
  SDL_Rect r;
  if (!SDL_IntersectRect(&rect, &all, &r)) return true;  // nothing of it is on the output
  SDL_RenderFlush(sdl);  // what was drawn before it
  // Each channel: d * (255 - a) / 255 + c * a / 255, alpha too (as c = 255), exactly as the renderer does:
  // the colour premultiplied, blended over.
  const unsigned a = color.a;
  // Packed as ARGB. For red 200 at alpha 128, 200 * 128 / 255 gives 100; over a red of 50, Fill
  // then adds 50 * 127 / 255 = 24, making 124. Alpha needs no product, since 255 * a / 255 is a.
  const uint32_t colour = a << 24 | (color.r * a / 255) << 16 | (color.g * a / 255) << 8 | (color.b * a / 255);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const DirectDraw::Target output{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, 0, 0, surface->w,
                                  surface->h};
  DirectDraw::Fill(output, r.x, r.y, r.w, r.h, colour);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

namespace {
// Where output pixel `u` of `outSize` samples a part of `inSize` pixels, centres aligned: the first of
// its two source pixels and the weight of the second, in 256ths; clamped at the part's edges.
void SampleAlong(int inSize, int outSize, std::vector<int>& index, std::vector<int>& weight) {
  index.resize(size_t(outSize));
  weight.resize(size_t(outSize));
  for (int u = 0; u < outSize; ++u) {
    // The position is (u + 0.5) * inSize / outSize - 0.5, kept in whole numbers. Stretching 2
    // pixels to 4 gives: u = 0 lies before the first centre and becomes index 0, weight 0; u = 1
    // gives 64 and u = 2 gives 192, both index 0; u = 3 gives 320, index 1 weight 64, which the
    // clamp turns into weight 0. Indices never decrease with u, which the binary searches in
    // BlendArea need.
    const int64_t num = (int64_t(2 * u + 1) * inSize - outSize) * 256;
    const int64_t f = num >= 0 ? num / (2 * int64_t(outSize)) : -1;
    int i = int(f >> 8), w = int(f & 255);
    if (f < 0) i = 0, w = 0;
    if (i >= inSize - 1) i = inSize - 1, w = 0;
    index[size_t(u)] = i;
    weight[size_t(u)] = w;
  }
}
// Whether any of four pixels is not fully transparent.
inline bool AnyAlpha(const Rgba* p) {
  // Built from an Rgba value, so the mask picks the alpha bytes whatever the machine's byte order.
  // The four pixels at `p` must all be readable.
  constexpr uint32_t kAlphaBits = std::bit_cast<uint32_t>(Rgba{0, 0, 0, 255});
  uint32_t w[4];
  std::memcpy(w, p, sizeof w);
  return ((w[0] | w[1] | w[2] | w[3]) & kAlphaBits) != 0;
}
}  // namespace

// Blends part `src` of a streaming picture over `dst`, filtering first between two rows, then
// along the row. `src` must lie inside the picture, as only `dst` is cut to the output. False
// means nothing was drawn; true also covers an empty or invisible part.
bool Renderer::Backend::BlendArea(const Sprite* s, SDL_Rect src, SDL_Rect dst) {
  if (!ownStretch || !s || !surface || window || !clipStack.empty() || drawingBottom || SDL_GetRenderTarget(sdl) != nullptr ||
      surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    return false;
  const SpriteEntry& e = *sprites[size_t(s->textureId)];
  // Streaming pictures are uploaded as they are; others have their edges bled first.
  const Image& img = e.owned;
  if (e.art || !e.streaming || img.Width() != s->width || img.Height() != s->height) return false;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return true;
  // At one or two output pixels a picture pixel every sample falls on a 256th, where the renderer's
  // filter and this one agree to a level; elsewhere its positions round differently.
  const int kx = dst.w / src.w, ky = dst.h / src.h;
  // A part 100 pixels wide is accepted at 100 or 200; at 150 the division gives 1, but 150 is not
  // 1 * 100, so it is refused. At one to one every weight is 0, at double size 64 or 192, apart
  // from the clamped edges.
  if (kx < 1 || kx > 2 || ky < 1 || ky > 2 || dst.w != kx * src.w || dst.h != ky * src.h) return false;
  // Output pixels of the part that are on the output.
  const int ox0 = std::max(dst.x, 0), ox1 = std::min(dst.x + dst.w, surface->w);
  const int oy0 = std::max(dst.y, 0), oy1 = std::min(dst.y + dst.h, surface->h);
  if (ox0 >= ox1 || oy0 >= oy1) return true;
  // Scratch buffers kept between calls only to save allocations; what this call reads from them it
  // fills first.
  AreaScratch& k = area;
  SampleAlong(src.w, dst.w, k.column, k.columnWeight);
  k.weights.resize(size_t(dst.w) * 8);  // per output column: its two samples' weights, four channels each
  for (int u = 0; u < dst.w; ++u)
    for (int c = 0; c < 4; ++c) {
      // The two weights add up to 256, so a value of 255 survives the shift by 8 unchanged, and
      // the largest sum, 255 * 256 = 65280, still fits in 16 bits.
      k.weights[size_t(u) * 8 + size_t(c)] = uint16_t(256 - k.columnWeight[size_t(u)]);
      k.weights[size_t(u) * 8 + 4 + size_t(c)] = uint16_t(k.columnWeight[size_t(u)]);
    }
  SampleAlong(src.h, dst.h, k.row, k.rowWeight);
  // Per row of the part, its first and last pixel that is not fully transparent (first > last: none).
  k.first.resize(size_t(src.h));
  k.last.resize(size_t(src.h));
  for (int j = 0; j < src.h; ++j) {
    const Rgba* row = &img.At(src.x, src.y + j);
    // Both ends move inwards, four pixels at a time, then singly. A fully transparent row ends
    // with a = src.w and z = src.w - 1, which is the "none" case.
    int a = 0, z = src.w - 1;
    while (a + 4 <= z + 1 && !AnyAlpha(row + a)) a += 4;
    while (a <= z && row[a].a == 0) ++a;
    while (z - 4 >= a - 1 && !AnyAlpha(row + z - 3)) z -= 4;
    while (z >= a && row[z].a == 0) --z;
    k.first[size_t(j)] = a;
    k.last[size_t(j)] = z;
  }
  k.line.resize(size_t(src.w + 1) * 4);  // one more pixel: the second sample at the right edge weighs 0
  SDL_RenderFlush(sdl);  // what was drawn before it
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = oy0; y < oy1; ++y) {
    const int v = y - dst.y;
    const int j0 = k.row[size_t(v)], wy = k.rowWeight[size_t(v)], j1 = std::min(j0 + 1, src.h - 1);
    // The union of both rows' ranges. An empty row leaves `first` to the other and can only push
    // `last` out to the right edge, which costs time but draws nothing extra.
    const int first = std::min(k.first[size_t(j0)], k.first[size_t(j1)]);
    const int last = std::max(k.last[size_t(j0)], k.last[size_t(j1)]);
    if (first > last) continue;
    // Output columns whose two samples reach a pixel with something in it.
    int u0 = int(std::lower_bound(k.column.begin(), k.column.end(), first - 1) - k.column.begin());
    // The search for u0 uses first - 1 because a column's second sample is one pixel to the right
    // of its index. At double size, with only pixel 5 visible, columns 9 to 12 have index 4 or 5,
    // so u0 = 9 and u1 = 13.
    int u1 = int(std::upper_bound(k.column.begin(), k.column.end(), last) - k.column.begin());
    // Cuts to the output: with dst.x = -3 the first three columns are off the left edge, and u0
    // becomes at least 3.
    u0 = std::max(u0, ox0 - dst.x);
    u1 = std::min(u1, ox1 - dst.x);
    if (u0 >= u1) continue;
    // The two rows filtered together, for the source pixels those columns read.
    const int i0 = k.column[size_t(u0)], i1 = std::min(k.column[size_t(u1 - 1)] + 1, src.w - 1);
    const Uint8* r0 = img.Data() + (size_t(src.y + j0) * size_t(img.Width()) + size_t(src.x)) * 4;
    const Uint8* r1 = img.Data() + (size_t(src.y + j1) * size_t(img.Width()) + size_t(src.x)) * 4;
    uint16_t* line = k.line.data();
    const unsigned wa = unsigned(256 - wy), wb = unsigned(wy);
    int i = i0;
#ifdef __SSE2__
    {
      const __m128i zero = _mm_setzero_si128(), ma = _mm_set1_epi16(short(wa)), mb = _mm_set1_epi16(short(wb));
      // Runs only while pixels i and i + 1 are both within i1, so the 8-byte loads stay inside the
      // part's row.
      for (; i + 2 <= i1 + 1; i += 2) {
        const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + i * 4)), zero);
        const __m128i q = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + i * 4)), zero);
        // The products are unsigned 16-bit values and the row weights also add up to 256, so
        // neither the low multiply nor the sum loses bits.
        __m128i m = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, ma), _mm_mullo_epi16(q, mb)), 8);
        // R, G, B, A to the output's B, G, R, A.
        m = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i * 4), m);
      }
    }
#endif
    // The odd last pixel, or all of them without SSE2. The channels are swapped here too, so
    // `line` holds B, G, R, A whichever loop wrote it.
    for (; i <= i1; ++i) {
      const Uint8* p = r0 + i * 4;
      const Uint8* q = r1 + i * 4;
      uint16_t* o = line + i * 4;
      o[0] = uint16_t((p[2] * wa + q[2] * wb) >> 8);
      o[1] = uint16_t((p[1] * wa + q[1] * wb) >> 8);
      o[2] = uint16_t((p[0] * wa + q[0] * wb) >> 8);
      o[3] = uint16_t((p[3] * wa + q[3] * wb) >> 8);
    }
    // Each output pixel: its two filtered samples along the row, blended over what is there.
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + size_t(y) * size_t(surface->pitch)) +
                  dst.x;
    // `out` stands for the part's column 0, which is left of the row when dst.x is negative;
    // starting at u0 brings the first access onto the output.
    int u = u0;
#ifdef __SSE2__
    {
      const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
      const __m128i opaque = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
      const __m128i colour = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
      const uint16_t* weights = k.weights.data();
      const int* taps = k.column.data();
      // Two output pixels: their samples along the row, blended over what is there.
      auto two = [&](int at) __attribute__((always_inline)) {
        // Loads two neighbouring filtered pixels at once, eight 16-bit channels, and multiplies
        // them by that column's eight weights.
        const __m128i m0 = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + taps[at] * 4)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + at * 8)));
        const __m128i m1 = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + taps[at + 1] * 4)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + at * 8 + 8)));
        // The low half of each holds the first sample's share, the high half the second's.
        const __m128i px = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        // The alpha lane of the source is set to 255, so the colour formula also yields the new
        // alpha: a plus what remains of the old one.
        const __m128i sc = _mm_or_si128(_mm_and_si128(px, colour), opaque);
        const __m128i d = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + at)), zero);
        // Each channel: s * a / 256 + d * (255 - a) / 256, each part rounded down, as the renderer blends;
        // fully transparent keeps d and fully opaque takes s.
        const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(sc, a), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(c255, a)), 8));
        // Both ends need their own case because the blend divides by 256: at alpha 0 a level of
        // 200 would fall to 200 * 255 / 256 = 199, and at alpha 255 a source of 255 would come out
        // as 254.
        const __m128i clear = _mm_cmpeq_epi16(a, zero), full = _mm_cmpeq_epi16(a, c255);
        return _mm_or_si128(_mm_and_si128(full, sc),
                            _mm_andnot_si128(full, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed))));
      };
      for (; u + 4 <= u1; u += 4) {
        const __m128i lo = two(u), hi = two(u + 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + u), _mm_packus_epi16(lo, hi));
      }
      // At most one pair is left. The result is stored as 8 bytes, so the pixel after the pair is
      // not touched.
      for (; u + 2 <= u1; u += 2) _mm_storel_epi64(reinterpret_cast<__m128i*>(out + u), _mm_packus_epi16(two(u), zero));
    }
#endif
    // The remaining single pixel, or the whole row without SSE2. Its arithmetic has to match `two`
    // exactly, or the last column of an odd width would differ from its neighbours.
    for (; u < u1; ++u) {
      const int w = k.columnWeight[size_t(u)];
      const uint16_t* t = line + k.column[size_t(u)] * 4;
      const unsigned wl = unsigned(256 - w), wr = unsigned(w);
      const unsigned pb = (t[0] * wl + t[4] * wr) >> 8, pg = (t[1] * wl + t[5] * wr) >> 8;
      const unsigned pr = (t[2] * wl + t[6] * wr) >> 8, pa = (t[3] * wl + t[7] * wr) >> 8;
      if (pa == 0) continue;
      if (pa == 255) {
        out[u] = 0xff000000u | pr << 16 | pg << 8 | pb;
        continue;
      }
      const Uint32 d = out[u];
      const unsigned inv = 255 - pa;
      const unsigned db = d & 255, dg = (d >> 8) & 255, dr = (d >> 16) & 255, da = d >> 24;
      // For example source 200 at alpha 128 over 100: 200 * 128 >> 8 is 100 and 100 * 127 >> 8 is
      // 49, giving 149.
      auto mix = [pa, inv](unsigned sv, unsigned dv) { return ((sv * pa) >> 8) + ((dv * inv) >> 8); };
      out[u] = mix(255, da) << 24 | mix(pr, dr) << 16 | mix(pg, dg) << 8 | mix(pb, db);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

// The floats are compared bit by bit. Two equal values stored differently, such as 0 and -0,
// merely miss the cache; a match is always exact.
bool Renderer::Backend::SlicedKey::operator==(const SlicedKey& o) const {
  return sprite == o.sprite && version == o.version && std::memcmp(points, o.points, sizeof points) == 0 &&
         std::memcmp(us, o.us, sizeof us) == 0 && std::memcmp(vs, o.vs, sizeof vs) == 0 && color.r == o.color.r &&
         color.g == o.color.g && color.b == o.color.b && color.a == o.color.a;
}

// Expects `vertices` to hold a 4 by 4 grid, row by row, so vertex 0 is its top-left corner and
// vertex 15 its bottom-right. False means nothing was drawn and the grid still has to be.
bool Renderer::Backend::DrawSlicedFromCache(const Sprite* s, SDL_Texture* tex, const float us[4], const float vs[4],
                                            SDL_Color c) {
  // A tinted one is left to the renderer: copied, its translucent pixels would round differently (by a
  // level or two).
  const bool untinted = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
  if (!slicedCache || !s || !untinted || !clipStack.empty() || vertices.size() != 16) return false;
  const float ox = vertices[0].position.x, oy = vertices[0].position.y;
  const int w = int(vertices[15].position.x - ox), h = int(vertices[15].position.y - oy);
  // Whole on the output (a grid cut by its edge may draw differently), and not huge.
  if (ox < 0 || oy < 0 || w <= 0 || h <= 0 || ox + float(w) > float(outputWidth) || oy + float(h) > float(outputHeight))
    return false;
  // Points are stored relative to the grid's corner, so the same grid can be found again at
  // another position.
  SlicedKey key{};
  key.sprite = s;
  key.version = s->version;
  for (int k = 0; k < 16; k++) {
    key.points[2 * k] = vertices[size_t(k)].position.x - ox;
    key.points[2 * k + 1] = vertices[size_t(k)].position.y - oy;
  }
  std::memcpy(key.us, us, sizeof key.us);
  std::memcpy(key.vs, vs, sizeof key.vs);
  key.color = c;
  // Noted before the lookup, even if this call then declines: this is what lets the next frame
  // recognise the grid as unchanged.
  slicedAsked.push_back(key);
  SlicedEntry* entry = nullptr;
  for (SlicedEntry& e : sliced)
    if (e.key == key) entry = &e;
  if (!entry) {
    // Only one drawn the same in the last frame: a grid being animated is drawn as it is.
    if (std::find(slicedAskedBefore.begin(), slicedAskedBefore.end(), key) == slicedAskedBefore.end()) return false;
    constexpr size_t kMaxSliced = 48;
    // A full cache takes no new grids until SweepSliced removes unused ones; nothing is thrown out
    // to make room.
    if (sliced.size() >= kMaxSliced) return false;
    SDL_Texture* t = SDL_CreateTexture(sdl, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    SDL_SetRenderTarget(sdl, t);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderClear(sdl);
    // The cells' pixels as they are, colour applied, to be blended when copied.
    std::vector<SDL_Vertex> local = vertices;
    for (SDL_Vertex& v : local) v.position = {v.position.x - ox, v.position.y - oy};
    std::vector<int> cells;
    for (int j = 0; j < 3; j++)
      for (int i = 0; i < 3; i++) {
        int k = j * 4 + i;
        // A cell that covers no width or no height of the texture has no pixels to show and gets
        // no triangles.
        if (us[i] == us[i + 1] || vs[j] == vs[j + 1]) continue;
        // Two triangles sharing a diagonal; k + 4 is the point below k. The first cell gives 0, 1,
        // 5 and 0, 5, 4.
        int quad[6] = {k, k + 1, k + 5, k, k + 5, k + 4};
        cells.insert(cells.end(), quad, quad + 6);
      }
    SDL_BlendMode mode;
    SDL_GetTextureBlendMode(tex, &mode);
    // Without blending, alpha is stored along with colour; blending onto the cleared texture here
    // and again when it is copied would apply alpha twice. The old mode is restored because other
    // drawing shares `tex`.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(sdl, tex, local.data(), int(local.size()), cells.data(), int(cells.size()));
    SDL_SetTextureBlendMode(tex, mode);
    // Its pixels as drawn, for our own copy loop (the renderer's blended copy goes a pixel at a time).
    // Offscreen only: a window's renderer never lets our loops draw, and reading a texture back from a
    // graphics card stalls it.
    std::vector<uint32_t> pixels;
    if (surface && !window) {
      pixels.resize(size_t(w) * size_t(h));
      // Has to happen while the new texture is still the render target. If reading fails, `pixels`
      // is left empty and the entry is drawn through its texture.
      if (SDL_RenderReadPixels(sdl, nullptr, kTextureFormat, pixels.data(), w * 4) != 0) pixels.clear();
      DirectDraw::Premultiply(pixels.data(), pixels.size());  // it is only ever drawn untinted
    }
    SDL_SetRenderTarget(sdl, previous);
    sliced.push_back({key, t, w, h, frameNumber, std::move(pixels)});
    // Taken after the push, since growing the vector may move its entries.
    entry = &sliced.back();
  }
  entry->lastUsed = frameNumber;
  DirectDraw::Target direct;
  if (!entry->pixels.empty() && DirectTarget(direct)) {
    DirectDraw::Copy(direct, {entry->pixels.data(), entry->width, entry->height, entry->width}, int(ox), int(oy), {},
                     DirectDraw::Blend::Premultiplied);
    return true;
  }
  SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
  const SDL_Rect dst{int(ox), int(oy), entry->width, entry->height};
  SDL_RenderCopy(sdl, entry->texture, nullptr, &dst);
  return true;
}

// Keeps a picture already stretched to the wanted size, so repeated draws are plain copies. Tint
// and blend mode are not part of the entry. False means nothing was drawn.
bool Renderer::Backend::DrawStretched(const Sprite* s, SDL_Texture* tex, SDL_Rect dst) {
  // Matches any driver name that begins with "software", so both the offscreen renderer and SDL's
  // software renderer in a window qualify.
  if (!slicedCache || !s || !clipStack.empty() || driverName.rfind("software", 0) != 0) return false;
  const SpriteEntry& e = *sprites[size_t(s->textureId)];
  if (e.streaming || dst.w <= 0 || dst.h <= 0 || (dst.w == e.textureWidth && dst.h == e.textureHeight)) return false;
  const StretchedKey key{s, s->version, dst.w, dst.h};
  stretchedAsked.push_back(key);
  StretchedEntry* entry = nullptr;
  for (StretchedEntry& c : stretched)
    if (c.sprite == s && c.version == key.version && c.width == dst.w && c.height == dst.h) entry = &c;
  if (!entry) {
    // A shared budget of 4194304 pixels: two pictures of 1920 by 1080 take 4147200 and fit, a
    // third does not until SweepSliced frees room.
    constexpr int64_t kMaxPixels = int64_t(4) << 20;
    if (std::find(stretchedAskedBefore.begin(), stretchedAskedBefore.end(), key) == stretchedAskedBefore.end() ||
        stretchedPixels + int64_t(dst.w) * dst.h > kMaxPixels)
      return false;
    const Image& img = e.art ? *e.art : e.owned;
    if (img.Empty() || img.Width() != e.textureWidth || img.Height() != e.textureHeight) return false;
    // The texture's own pixels (as TextureOf uploads them), stretched by the filter the output uses.
    Image bled = img;
    BleedEdges(bled);
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, img.Width(), img.Height(), 32, kTextureFormat);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, dst.w, dst.h, 32, kTextureFormat);
    SDL_Texture* t = src && out ? SDL_CreateTexture(sdl, kTextureFormat, SDL_TEXTUREACCESS_STATIC, dst.w, dst.h) : nullptr;
    // From here each step depends on the one before, and failures meet at one place below, where
    // the surfaces are freed in any case and the texture only if it did not reach the cache.
    bool ok = t != nullptr;
    if (ok) {
      SDL_ConvertPixels(img.Width(), img.Height(), SDL_PIXELFORMAT_RGBA32, bled.Data(), img.Width() * 4, kTextureFormat,
                        src->pixels, src->pitch);
      ok = SDL_SoftStretchLinear(src, nullptr, out, nullptr) == 0 &&
           SDL_UpdateTexture(t, nullptr, out->pixels, out->pitch) == 0;
    }
    std::vector<uint32_t> copy;
    if (ok) {
      copy.resize(size_t(dst.w) * size_t(dst.h));
      // Packs the rows without padding, so the copy's pitch equals its width when it is handed to
      // DirectDraw::Copy.
      for (int y = 0; y < dst.h; y++)
        std::memcpy(copy.data() + size_t(y) * size_t(dst.w), static_cast<const Uint8*>(out->pixels) + size_t(y) * size_t(out->pitch),
                    size_t(dst.w) * 4);
    }
    if (src) SDL_FreeSurface(src);
    if (out) SDL_FreeSurface(out);
    if (!ok) {
      if (t) SDL_DestroyTexture(t);
      return false;
    }
    stretched.push_back({s, key.version, dst.w, dst.h, t, frameNumber, std::move(copy)});
    stretchedPixels += int64_t(dst.w) * dst.h;
    entry = &stretched.back();
  }
  entry->lastUsed = frameNumber;
  Uint8 r, g, b, a;
  SDL_BlendMode mode;
  // The tint and mode are read from the sprite's own texture, so whatever was set there applies to
  // the stretched copy, and one entry serves differently tinted draws.
  SDL_GetTextureColorMod(tex, &r, &g, &b);
  SDL_GetTextureAlphaMod(tex, &a);
  SDL_GetTextureBlendMode(tex, &mode);
  DirectDraw::Target direct;
  // DirectDraw has no counterpart for the MOD mode, so that one is left to the renderer even when
  // direct drawing is possible.
  if (mode != SDL_BLENDMODE_MOD && DirectTarget(direct)) {
    const DirectDraw::Blend blend = mode == SDL_BLENDMODE_NONE  ? DirectDraw::Blend::Opaque
                                    : mode == SDL_BLENDMODE_ADD ? DirectDraw::Blend::Additive
                                                                : DirectDraw::Blend::Alpha;
    DirectDraw::Copy(direct, {entry->pixels.data(), entry->width, entry->height, entry->width}, dst.x, dst.y,
                     {r, g, b, a}, blend);
    return true;
  }
  SDL_SetTextureColorMod(entry->texture, r, g, b);
  SDL_SetTextureAlphaMod(entry->texture, a);
  SDL_SetTextureBlendMode(entry->texture, mode);
  SDL_RenderCopy(sdl, entry->texture, nullptr, &dst);
  return true;
}

// Describes the surface for our own loops, or returns false when they may not write to it. It
// flushes, so ask just before writing: renderer calls made in between would again be queued behind
// the direct pixels.
bool Renderer::Backend::DirectTarget(DirectDraw::Target& out) {
  if (!directDraw || !surface || window || drawingBottom || SDL_GetRenderTarget(sdl) != nullptr ||
      surface->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(surface))
    return false;
  SDL_Rect clip{0, 0, surface->w, surface->h};
  // Only the top of the clip stack counts here. If it misses the surface altogether the area
  // becomes empty and the call still succeeds: the drawing is then done, with nothing changed.
  if (!clipStack.empty() && !SDL_IntersectRect(&clipStack.back(), &clip, &clip)) clip = {0, 0, 0, 0};
  SDL_RenderFlush(sdl);  // what was drawn before
  out.pixels = static_cast<uint32_t*>(surface->pixels);
  out.pitch = surface->pitch / 4;
  out.clipX = clip.x;
  out.clipY = clip.y;
  out.clipW = clip.w;
  out.clipH = clip.h;
  return true;
}

// Lends the pixels kept by TextureOf, which must have run since the sprite last changed. `out`
// points into the entry and holds only until its pixels are rebuilt.
bool Renderer::Backend::PictureOf(const Sprite* s, DirectDraw::Picture& out) const {
  if (!s || s->textureId < 0 || size_t(s->textureId) >= sprites.size()) return false;
  const SpriteEntry& e = *sprites[size_t(s->textureId)];
  // Streaming uploads leave `pixels` empty, so the size test also protects against an entry whose
  // texture exists but whose pixels were not kept.
  if (e.dirty || e.streaming || !e.texture || e.pixels.size() != size_t(e.textureWidth) * size_t(e.textureHeight))
    return false;
  out = {e.pixels.data(), e.textureWidth, e.textureHeight, e.textureWidth};
  return true;
}

// Meant to run once a frame: this frame's requests become the previous frame's, which the caches
// consult before building an entry. Called twice in a frame, it would empty that list and delay
// new entries.
void Renderer::Backend::SweepSliced(int64_t frame) {
  frameNumber = frame;
  std::swap(slicedAsked, slicedAskedBefore);
  slicedAsked.clear();
  std::swap(stretchedAsked, stretchedAskedBefore);
  stretchedAsked.clear();
  // Entries are checked every 60 frames and go once unused for 120. One last used in frame 130 is
  // 110 frames old at 240 and stays, then 170 old at 300 and is destroyed.
  if (frame % 60 != 0) return;
  std::erase_if(stretched, [this, frame](const StretchedEntry& e) {
    if (frame - e.lastUsed < 120) return false;
    SDL_DestroyTexture(e.texture);
    // Must follow every removal, or the budget in DrawStretched would fill up and refuse new
    // pictures for good.
    stretchedPixels -= int64_t(e.width) * e.height;
    return true;
  });
  std::erase_if(sliced, [frame](const SlicedEntry& e) {
    if (frame - e.lastUsed < 120) return false;
    SDL_DestroyTexture(e.texture);
    return true;
  });
}

// Returns the sprite's texture, building or refreshing it only when the entry is dirty. The
// backend keeps ownership, and a later call may replace the texture if the picture's size or kind
// has changed.
SDL_Texture* Renderer::Backend::TextureOf(const Sprite* s) {
  if (!sdl || !s || s->textureId < 0 || size_t(s->textureId) >= sprites.size()) return nullptr;
  SpriteEntry& e = *sprites[size_t(s->textureId)];
  if (!e.dirty) return e.texture;
  const Image& img = e.art ? *e.art : e.owned;
  // The entry stays dirty, so an image that arrives later is picked up by the next call.
  if (img.Empty()) return nullptr;
  const int access = e.streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
  const int texW = img.Width(), texH = img.Height();
  // A texture's size and access are fixed when it is made, so a change in either needs a new one;
  // otherwise the old one is refilled.
  if (e.texture && (e.textureWidth != texW || e.textureHeight != texH ||
                    e.textureStreaming != e.streaming)) {
    SDL_DestroyTexture(e.texture);
    e.texture = nullptr;
  }
  if (!e.texture) {
    e.texture = SDL_CreateTexture(sdl, kTextureFormat, access, texW, texH);
    if (!e.texture) {
      Log::Warning("renderer: cannot make a texture for \"" + s->name + "\": " + SDL_GetError());
      // Cleared on failure too, so the warning is not repeated with every draw; later calls return
      // null until the entry is marked dirty again.
      e.dirty = false;
      return nullptr;
    }
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    e.textureWidth = texW;
    e.textureHeight = texH;
    e.textureStreaming = e.streaming;
  }
  // Assumed opaque until a pixel with alpha below 255 is found; the outer loop's condition then
  // ends the scan as well.
  e.opaque = true;
  for (int y = 0; y < img.Height() && e.opaque; y++)
    for (int x = 0; x < img.Width(); x++)
      if (img.At(x, y).a != 255) {
        e.opaque = false;
        break;
      }
  bool ok;
  e.pixels.clear();
  if (e.streaming) {
    ok = UploadStreaming(e.texture, img);
  } else {
    // Bleeding works on a copy, so the sprite's image keeps its original colours.
    Image bled = img;
    BleedEdges(bled);
    // Kept after the upload so that PictureOf can offer our own loops the same pixels as the
    // texture, bled edges included.
    e.pixels.resize(size_t(texW) * size_t(texH));
    SDL_ConvertPixels(texW, texH, SDL_PIXELFORMAT_RGBA32, bled.Data(), texW * 4, kTextureFormat, e.pixels.data(),
                      texW * 4);
    ok = SDL_UpdateTexture(e.texture, nullptr, e.pixels.data(), texW * 4) == 0;
  }
  if (!ok) Log::Warning("renderer: cannot upload \"" + s->name + "\": " + SDL_GetError());
  e.dirty = false;
  return e.texture;
}

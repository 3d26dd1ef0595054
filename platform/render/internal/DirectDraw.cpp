/*
 * Draws into a 32-bit pixel buffer on the CPU: Fill blends one colour over a rectangle, Copy
 * places a picture unscaled, and Quad places it on a parallelogram. They cut their area to the
 * target's clip rectangle and check no other bound, so that rectangle must lie inside the buffer.
 * Copy and Quad end in DdCopyRow, Quad after sampling its pixels into a short run. With SSE2 most
 * blends go four pixels at a time and DdBlendPixel takes the rest; both round down, which keeps
 * the two in step. Pitches count pixels, not bytes.
 */
#include "platform/render/internal/DirectDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DirectDraw {
namespace {

// x / 255 rounded down, exact for x <= 65025.
inline uint32_t DdDiv255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One source pixel (not premultiplied) over one destination pixel.
inline uint32_t DdBlendPixel(uint32_t d, uint32_t s, Tint t, bool tinted, Blend blend) {
  uint32_t sa = s >> 24, sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
  // Premultiplied pixels ignore the tint. Their colour channels must not exceed their alpha: then
  // sr + dr * inv / 255 stays within sa + inv = 255, and no channel carries into the next. For
  // example 0x80800000 over 0xFF0000FF gives 0xFF80007F.
  if (blend == Blend::Premultiplied) {
    if (sa == 0) return d;
    const uint32_t inv = 255 - sa, da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    return (sa + DdDiv255(da * inv)) << 24 | (sr + DdDiv255(dr * inv)) << 16 | (sg + DdDiv255(dg * inv)) << 8 |
           (sb + DdDiv255(db * inv));
  }
  if (tinted) {
    sr = DdDiv255(sr * t.r);
    sg = DdDiv255(sg * t.g);
    sb = DdDiv255(sb * t.b);
  }
  sa = DdDiv255(sa * t.a);
  if (blend == Blend::Opaque) return sa << 24 | sr << 16 | sg << 8 | sb;
  if (sa == 0) return d;
  sr = DdDiv255(sr * sa);
  sg = DdDiv255(sg * sa);
  sb = DdDiv255(sb * sa);
  const uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
  if (blend == Blend::Additive)
    return da << 24 | std::min(255u, dr + sr) << 16 | std::min(255u, dg + sg) << 8 | std::min(255u, db + sb);
  // The source colours were multiplied by sa above, but the destination's are not multiplied by
  // da, so the destination is taken as premultiplied already.
  const uint32_t inv = 255 - sa;
  return (sa + DdDiv255(da * inv)) << 24 | (sr + DdDiv255(dr * inv)) << 16 | (sg + DdDiv255(dg * inv)) << 8 |
         (sb + DdDiv255(db * inv));
}

#ifdef __SSE2__
// Eight lanes of x / 255 rounded down, exact for every 16-bit x: (x * 0x8081) >> 23.
inline __m128i DdDiv255x8(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }
// Each pixel's alpha (lanes 3 and 7 of eight 16-bit lanes) in all four of its lanes.
inline __m128i DdSpreadAlpha(__m128i v) {
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
  return _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 3));
}
// Two pixels (16-bit lanes) of source over two of destination.
inline __m128i DdBlendTwo(__m128i s, __m128i d, __m128i tint, bool tinted, Blend blend) {
  // Products reach at most 255 * 255 = 65025, which fits an unsigned 16-bit lane, so the low half
  // that mullo keeps is the whole product. Without a tint only the alpha lane is scaled and the
  // colours pass through.
  if (tinted) s = DdDiv255x8(_mm_mullo_epi16(s, tint));
  else s = _mm_or_si128(_mm_and_si128(s, _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0)),
                        DdDiv255x8(_mm_mullo_epi16(_mm_and_si128(s, _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1)), tint)));
  const __m128i a = DdSpreadAlpha(s);
  if (blend == Blend::Additive) {
    // The alpha lanes add nothing: the destination keeps its own.
    const __m128i rgb = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    return _mm_and_si128(DdDiv255x8(_mm_mullo_epi16(s, a)), rgb);  // added to d by the caller, saturating
  }
  // alpha: s's alpha lane becomes 255 so that it comes out as a itself
  const __m128i s255 = _mm_or_si128(s, _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255));
  const __m128i src = DdDiv255x8(_mm_mullo_epi16(s255, a));
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(src, DdDiv255x8(_mm_mullo_epi16(d, inv)));
}
#endif

#ifdef __SSE2__
// Two premultiplied pixels (16-bit lanes) over two: s + d * (255 - sa) / 255 in every lane.
inline __m128i DdOverTwo(__m128i s, __m128i d) {
  return _mm_add_epi16(s, DdDiv255x8(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), DdSpreadAlpha(s)))));
}
#endif

// Picks the cheapest way to blend n pixels: a plain memcpy, four at a time, or one at a time. An
// Opaque row that needs its tint has no four-pixel loop and goes wholly through the last loop. dst
// and src must not overlap, as memcpy requires.
void DdCopyRow(uint32_t* dst, const uint32_t* src, int n, Tint t, Blend blend) {
  const bool tinted = !t.White();
  if (blend == Blend::Opaque && !tinted && t.a == 255) {
    std::memcpy(dst, src, size_t(n) * 4);
    return;
  }
  int x = 0;
#ifdef __SSE2__
  if (blend == Blend::Premultiplied) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      const __m128i alpha = _mm_and_si128(s, opaque);
      // All sixteen byte flags set means four transparent pixels here, and four opaque ones in the
      // next test; either way the destination need not be read.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                       _mm_packus_epi16(DdOverTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                        DdOverTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))));
    }
  } else if (blend != Blend::Opaque) {
    const __m128i zero = _mm_setzero_si128();
    // ARGB8888 words are B, G, R, A in memory.
    const __m128i tint = _mm_setr_epi16(short(t.b), short(t.g), short(t.r), short(t.a), short(t.b), short(t.g),
                                        short(t.r), short(t.a));
    // Untinted and blended, four fully opaque pixels are copied as they are.
    const bool copyOpaque = blend == Blend::Alpha && !tinted && t.a == 255;
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
      const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
      // Four fully transparent pixels change nothing.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
      if (copyOpaque && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, opaque), opaque)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
        continue;
      }
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
      __m128i out;
      if (blend == Blend::Additive) {
        const __m128i lo = DdBlendTwo(_mm_unpacklo_epi8(s, zero), zero, tint, tinted, blend);
        const __m128i hi = DdBlendTwo(_mm_unpackhi_epi8(s, zero), zero, tint, tinted, blend);
        // Saturating bytes stop at 255, so 200 + 100 gives 255 rather than wrapping to 44.
        out = _mm_adds_epu8(d, _mm_packus_epi16(lo, hi));
      } else {
        const __m128i lo = DdBlendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint, tinted, blend);
        const __m128i hi = DdBlendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint, tinted, blend);
        out = _mm_packus_epi16(lo, hi);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), out);
    }
  }
#endif
  // For n = 10 a four-pixel loop does eight pixels and this one the last two; x is still 0 if no
  // such loop ran.
  for (; x < n; x++) dst[x] = DdBlendPixel(dst[x], src[x], t, tinted, blend);
}

// The largest whole number not above f (for |f| well inside an int's range), without a call.
inline int DdFloor(float f) {
  // The cast rounds towards zero, so negative fractions need one less: -0.25 casts to 0 and
  // becomes -1, while -2 stays -2.
  const int i = int(f);
  return float(i) > f ? i - 1 : i;
}

#ifndef __SSE2__
// Two pixels mixed: w of 256 parts of q, the rest of p, all four channels.
inline uint32_t DdLerp(uint32_t p, uint32_t q, uint32_t w) {
  // Two channels share one multiplication. Each has 16 bits of room and reaches at most 255 * 256
  // = 65280, so they cannot run into each other.
  const uint32_t rb = (((p & 0xFF00FFu) * (256 - w) + (q & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const uint32_t ag = (((p >> 8) & 0xFF00FFu) * (256 - w) + ((q >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}
#endif

}  // namespace

// Works in place and must run once per picture, since a second pass would darken it again.
// 0x80FF4000, with alpha 128, becomes 0x80802000; another pass would take the red from 128 to 64.
void Premultiply(uint32_t* pixels, size_t count) {
  for (size_t k = 0; k < count; k++) {
    const uint32_t p = pixels[k], a = p >> 24;
    pixels[k] = a << 24 | DdDiv255(((p >> 16) & 255) * a) << 16 | DdDiv255(((p >> 8) & 255) * a) << 8 |
                DdDiv255((p & 255) * a);
  }
}

// The colour has to be premultiplied, as it is blended as such. The area is cut to the clip as
// half-open ranges: x = -3 and w = 10 against a clip from 0 to 5 fills columns 0 to 4.
void Fill(const Target& target, int x, int y, int w, int h, uint32_t colour) {
  const int x0 = std::max(x, target.clipX), y0 = std::max(y, target.clipY);
  const int x1 = std::min(x + w, target.clipX + target.clipW), y1 = std::min(y + h, target.clipY + target.clipH);
  if (x0 >= x1 || y0 >= y1 || colour >> 24 == 0) return;
  for (int row = y0; row < y1; row++) {
    uint32_t* d = target.pixels + size_t(row) * size_t(target.pitch) + x0;
    const int n = x1 - x0;
    int k = 0;
#ifdef __SSE2__
    // DdOverTwo with the colour's alpha worked out once.
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i inv = _mm_set1_epi16(short(255 - (colour >> 24)));
    for (; k + 4 <= n; k += 4) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
      const __m128i lo = _mm_add_epi16(s, DdDiv255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), inv)));
      const __m128i hi = _mm_add_epi16(s, DdDiv255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), inv)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; k++) d[k] = DdBlendPixel(d[k], colour, {}, false, Blend::Premultiplied);
  }
}

// The source start moves with the clipped corner: drawn at x = -3 with a clip from 0, each row
// begins at picture column 3. A tint alpha of zero draws nothing, whatever the blend.
void Copy(const Target& target, const Picture& picture, int x, int y, Tint tint, Blend blend) {
  const int x0 = std::max(x, target.clipX), y0 = std::max(y, target.clipY);
  const int x1 = std::min(x + picture.width, target.clipX + target.clipW);
  const int y1 = std::min(y + picture.height, target.clipY + target.clipH);
  if (x0 >= x1 || y0 >= y1 || tint.a == 0) return;
  for (int row = y0; row < y1; row++)
    DdCopyRow(target.pixels + size_t(row) * size_t(target.pitch) + x0,
              picture.pixels + size_t(row - y) * size_t(picture.pitch) + (x0 - x), x1 - x0, tint, blend);
}

// Three corners fix the shape, and the fourth follows as tr + bl - tl. Each row works out its span
// of inside pixels before it samples them, so there is no inside test per pixel.
void Quad(const Target& target, const Picture& picture, float tlx, float tly, float trx, float try_, float blx,
          float bly, Tint tint, Blend blend, bool smooth) {
  if (tint.a == 0 || picture.width <= 0 || picture.height <= 0) return;
  const float e1x = trx - tlx, e1y = try_ - tly, e2x = blx - tlx, e2y = bly - tly;
  const float det = e1x * e2y - e1y * e2x;
  // Written with a negation so that a NaN area is refused too, along with a flat quad, whose map
  // could not be inverted.
  if (!(std::fabs(det) > 1e-6f)) return;
  const float brx = trx + blx - tlx, bry = try_ + bly - tly;
  const float minX = std::min({tlx, trx, blx, brx}), maxX = std::max({tlx, trx, blx, brx});
  const float minY = std::min({tly, try_, bly, bry}), maxY = std::max({tly, try_, bly, bry});
  if (!std::isfinite(minX + maxX + minY + maxY)) return;
  const int x0 = std::max(target.clipX, int(std::floor(std::max(minX, -1e6f))));
  const int x1 = std::min(target.clipX + target.clipW, int(std::ceil(std::min(maxX, 1e6f))));
  const int y0 = std::max(target.clipY, int(std::floor(std::max(minY, -1e6f))));
  const int y1 = std::min(target.clipY + target.clipH, int(std::ceil(std::min(maxY, 1e6f))));
  if (x0 >= x1 || y0 >= y1) return;
  // (a, b): where a pixel centre falls on the picture, 0..1 across and down.
  const float dax = e2y / det, day = -e2x / det, dbx = -e1y / det, dby = e1x / det;
  const float w = float(picture.width), h = float(picture.height);
  const int lastX = picture.width - 1, lastY = picture.height - 1;
  // A row is sampled into this run, then blended as a copy.
  constexpr int kRun = 256;
  uint32_t run[kRun];
  for (int y = y0; y < y1; y++) {
    const float cy = float(y) + 0.5f - tly;
    const float cx0 = float(x0) + 0.5f - tlx;
    const float aRow = cx0 * dax + cy * day, bRow = cx0 * dbx + cy * dby;
    // The pixels k (from x0) of the row whose centres are inside: 0 <= a < 1 and 0 <= b < 1. A rounding
    // error may take in a pixel on the edge; its texel is clamped.
    int lo = 0, hi = x1 - x0;
    // Narrows [lo, hi) to the k with 0 <= v0 + k * dv < 1. For v0 = -0.25 and dv = 0.125 that is 2
    // to 9, so lo = 2 and hi = 10. For v0 = 1.25 and dv = -0.125, k = 2 gives exactly 1 and is
    // left out while k = 10 gives 0 and stays, so lo = 3 and hi = 11.
    auto narrow = [&](float v0, float dv) {
      if (dv == 0) {
        if (v0 < 0 || v0 >= 1) hi = 0;
        return;
      }
      const float k0 = -v0 / dv, k1 = (1 - v0) / dv;
      if (dv > 0) {
        lo = std::max(lo, int(std::ceil(std::max(k0, -1e6f))));
        hi = std::min(hi, int(std::ceil(std::min(k1, 1e6f))));
      } else {
        lo = std::max(lo, int(std::floor(std::max(k1, -1e6f))) + 1);
        hi = std::min(hi, int(std::floor(std::min(k0, 1e6f))) + 1);
      }
    };
    narrow(aRow, dax);
    narrow(bRow, dbx);
    uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch) + x0;
    for (int k = lo; k < hi; k += kRun) {
      const int n = std::min(kRun, hi - k);
      // Each run starts afresh from the row's values, so the error of repeated steps builds up
      // over 256 pixels at most.
      float a = aRow + float(k) * dax, b = bRow + float(k) * dbx;
      if (smooth) {
        // Texel centres lie at half coordinates. At a * w = 2.5 fx is 2 and texel 2 counts alone;
        // at a * w = 3 fx is 2.5 and texels 2 and 3 get 128 parts each.
        float fx = a * w - 0.5f, fy = b * h - 0.5f;
        const float sx = dax * w, sy = dbx * h;
        for (int i = 0; i < n; i++, fx += sx, fy += sy) {
          const int ix = DdFloor(fx), iy = DdFloor(fy);
          const uint32_t wx = std::min(uint32_t((fx - float(ix)) * 256.0f + 0.5f), 256u);
          const uint32_t wy = std::min(uint32_t((fy - float(iy)) * 256.0f + 0.5f), 256u);
          // At the border both indices clamp to the edge texel, so the edge colour holds and no
          // texel outside the picture is read.
          const int xa = std::clamp(ix, 0, lastX), xb = std::clamp(ix + 1, 0, lastX);
          const int ya = std::clamp(iy, 0, lastY), yb = std::clamp(iy + 1, 0, lastY);
          const uint32_t* ra = picture.pixels + size_t(ya) * size_t(picture.pitch);
          const uint32_t* rb = picture.pixels + size_t(yb) * size_t(picture.pitch);
#ifdef __SSE2__
          // The four texels in 16-bit lanes, mixed along the row and then down, as DdLerp mixes them.
          const __m128i zero = _mm_setzero_si128();
          const __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(ra[xa])), _mm_cvtsi32_si128(int(ra[xb]))), zero);
          const __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(rb[xa])), _mm_cvtsi32_si128(int(rb[xb]))), zero);
          const __m128i across = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - wx)), _mm_set1_epi16(short(wx)));
          const __m128i mt = _mm_mullo_epi16(top, across), mb = _mm_mullo_epi16(bottom, across);
          // The shift brings the xb products down onto the xa ones; only the low four lanes matter
          // from here on.
          const __m128i t2 = _mm_srli_epi16(_mm_add_epi16(mt, _mm_srli_si128(mt, 8)), 8);
          const __m128i b2 = _mm_srli_epi16(_mm_add_epi16(mb, _mm_srli_si128(mb, 8)), 8);
          const __m128i mixed = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t2, _mm_set1_epi16(short(256 - wy))),
                                                             _mm_mullo_epi16(b2, _mm_set1_epi16(short(wy)))), 8);
          run[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
          run[i] = DdLerp(DdLerp(ra[xa], ra[xb], wx), DdLerp(rb[xa], rb[xb], wx), wy);
#endif
        }
      } else {
        // Texel coordinates in 16.16 fixed point, stepped along the row.
        const float sx = dax * w * 65536.0f, sy = dbx * h * 65536.0f;
        // For example 1.5 becomes 98304, and shifting right by 16 gives texel 1.
        int64_t u = int64_t(a * w * 65536.0f), v = int64_t(b * h * 65536.0f);
        const int64_t du = int64_t(sx), dv = int64_t(sy);
        for (int i = 0; i < n; i++, u += du, v += dv) {
          const int tx = std::clamp(int(u >> 16), 0, lastX), ty = std::clamp(int(v >> 16), 0, lastY);
          run[i] = picture.pixels[size_t(ty) * size_t(picture.pitch) + size_t(tx)];
        }
      }
      // Tint and blend are applied after sampling, so the smooth and the plain way share the row
      // code.
      DdCopyRow(row + k, run, n, tint, blend);
    }
  }
}

}  // namespace DirectDraw

/*
 * Paints drops of liquid into a picture. Each drop adds a smooth bump to a coarse density field
 * kept for its colour, and liquid shows where the summed density reaches a threshold, so close
 * drops melt together. Paint clears what the previous call drew, splats the drops, then walks the
 * picture rows, shading pixels from the interpolated density, its gradient and the count of liquid
 * pixels above. Tints and then splashes come last. Fields, column spans and scratch vectors are
 * reused between calls, and the painted area is remembered to limit the next clearing.
 */
#include "platform/water/MetaballCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {
// Eases from 0 at e0 to 1 at e1, flat at both ends: Smooth(0, 2, 0.5) has t = 0.25 and gives
// 0.0625 * 2.5 = 0.156. e0 and e1 must differ.
inline float Smooth(float e0, float e1, float v) {
  const float t = Mathf::Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// Smooth with the range given as its start and reciprocal width.
inline float SmoothInv(float e0, float invWidth, float v) {
  const float t = Mathf::Clamp01((v - e0) * invWidth);
  return t * t * (3 - 2 * t);
}
// Rounds to nearest, so 0.5 becomes 127.5 + 0.5 = 128; the clamp keeps values outside 0..1 from
// overflowing the byte.
inline uint8_t Byte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }

// Straight-alpha "over" of a colour onto a picture pixel.
inline void Over(Rgba& dst, Color c, float a) {
  if (a <= 0) return;
  // Over an empty pixel the blend below reduces to the source itself (da = 0, oa = a), so it is
  // stored directly.
  if (dst.a == 0) {
    dst = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(a)};
    return;
  }
  // Colours are stored unmultiplied, so the weighted sum is divided by the resulting alpha. White
  // at 0.5 over opaque black gives oa = 1 and a channel of 0.5, byte 128. Since a is above zero
  // here, so is oa.
  const float da = dst.a / 255.0f, oa = a + da * (1 - a);
  auto mix = [&](uint8_t under, float over) { return Byte((over * a + under / 255.0f * da * (1 - a)) / oa); };
  dst = {mix(dst.r, c.r), mix(dst.g, c.g), mix(dst.b, c.b), Byte(oa)};
}
}  // namespace

// Adds one drop's bump to the field: q = 1 - (d / r) squared, then q squared, for distance d from
// the drop's path, and nothing from r outwards. At half the radius that is 0.75 * 0.75 = 0.5625.
// Each touched row's lo and hi are widened to match, because ClearField and Paint find the
// non-zero cells through them. The radius must not be zero.
void MetaballCanvas::Splat(Liquid& l, const MetaballDrop& d, Rect view, const MetaballSettings& settings, int fw,
                           int fh) {
  const float cw = view.w / float(fw), ch = view.h / float(fh);
  const float top = view.y + view.h;
  const float r = d.Radius * settings.KernelScale, inv = 1.0f / (r * r);
  // The drop's path over the last moment: a segment from where it was (a) to where it is.
  Vec2 tail = d.Velocity * -settings.Stretch;
  const float len = tail.Length();
  // Shortens the tail without turning it, so a very fast drop cannot smear across the view.
  if (len > settings.MaxStretch) tail = tail * (settings.MaxStretch / len);
  // The half cell puts whole numbers on cell centres: with cw = 2, a drop 5 units from the view's
  // left edge lies at 5 / 2 - 0.5 = 2. World y goes up while rows go down, so y is measured from
  // the top.
  const float ax = (d.Position.x - view.x) / cw - 0.5f, ay = (top - d.Position.y) / ch - 0.5f;  // field cells
  const float tx = tail.x / cw, ty = -tail.y / ch;
  const float rx = r / cw, ry = r / ch;
  // The box around the whole segment, widened by the kernel radius and clipped to the field.
  // Rounding inwards keeps just the cells whose centres lie in it; a drop out of view gives an
  // empty range.
  const int i0 = std::max(0, int(std::ceil(std::min(ax, ax + tx) - rx)));
  const int i1 = std::min(fw - 1, int(std::floor(std::max(ax, ax + tx) + rx)));
  const int j0 = std::max(0, int(std::ceil(std::min(ay, ay + ty) - ry)));
  const int j1 = std::min(fh - 1, int(std::floor(std::max(ay, ay + ty) + ry)));
  if (i0 > i1 || j0 > j1) return;
  l.any = true;
  for (int j = j0; j <= j1; ++j) {
    l.lo[size_t(j)] = std::min(l.lo[size_t(j)], i0);
    l.hi[size_t(j)] = std::max(l.hi[size_t(j)], i1);
  }
  // In world units: offsets of a cell from the head, and the tail vector.
  const float wx = tail.x, wy = -tail.y;  // rows run down
  const float tt = wx * wx + wy * wy;
  // A drop almost at rest counts as a point, which also keeps the division by tt further down away
  // from zero.
  if (tt < 1e-6f) {
    for (int j = j0; j <= j1; ++j) {
      const float dy = (float(j) - ay) * ch, dy2 = dy * dy;
      float* row = l.field.data() + size_t(j) * fw;
      int i = i0;
#ifdef __SSE2__
      // Four cells at a time, the same operations in the same order; a cell out of reach adds zero.
      const __m128 vax = _mm_set1_ps(ax), vcw = _mm_set1_ps(cw), vdy2 = _mm_set1_ps(dy2), vinv = _mm_set1_ps(inv);
      const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
      // Whole groups only; the up to three cells left over go to the scalar loop.
      for (; i + 4 <= i1 + 1; i += 4) {
        const __m128 fi = _mm_cvtepi32_ps(_mm_setr_epi32(i, i + 1, i + 2, i + 3));
        const __m128 dx = _mm_mul_ps(_mm_sub_ps(fi, vax), vcw);
        // The max with zero replaces the scalar loop's q > 0 test. Without it a negative q would
        // square into density far from the drop.
        const __m128 q = _mm_max_ps(_mm_sub_ps(one, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, dx), vdy2), vinv)), zero);
        _mm_storeu_ps(row + i, _mm_add_ps(_mm_loadu_ps(row + i), _mm_mul_ps(q, q)));
      }
#endif
      for (; i <= i1; ++i) {
        const float dx = (float(i) - ax) * cw;
        const float q = 1.0f - (dx * dx + dy2) * inv;
        if (q > 0) row[i] += q * q;
      }
    }
    return;
  }
  const float invTT = 1.0f / tt;
  for (int j = j0; j <= j1; ++j) {
    const float dy = (float(j) - ay) * ch;
    float* row = l.field.data() + size_t(j) * fw;
    int i = i0;
#ifdef __SSE2__
    const __m128 vax = _mm_set1_ps(ax), vcw = _mm_set1_ps(cw), vwx = _mm_set1_ps(wx), vwy = _mm_set1_ps(wy);
    const __m128 vdy = _mm_set1_ps(dy), vdywy = _mm_set1_ps(dy * wy), vtt = _mm_set1_ps(invTT), vinv = _mm_set1_ps(inv);
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    for (; i + 4 <= i1 + 1; i += 4) {
      const __m128 fi = _mm_cvtepi32_ps(_mm_setr_epi32(i, i + 1, i + 2, i + 3));
      const __m128 dx = _mm_mul_ps(_mm_sub_ps(fi, vax), vcw);
      const __m128 u = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(dx, vwx), vdywy), vtt), zero), one);
      const __m128 ex = _mm_sub_ps(dx, _mm_mul_ps(u, vwx)), ey = _mm_sub_ps(vdy, _mm_mul_ps(u, vwy));
      const __m128 e2 = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
      const __m128 q = _mm_max_ps(_mm_sub_ps(one, _mm_mul_ps(e2, vinv)), zero);
      _mm_storeu_ps(row + i, _mm_add_ps(_mm_loadu_ps(row + i), _mm_mul_ps(q, q)));
    }
#endif
    for (; i <= i1; ++i) {
      const float dx = (float(i) - ax) * cw;
      // u locates the nearest point of the segment, 0 at the head and 1 at the tail's end, and
      // (ex, ey) is the offset from it. With a tail of (-2, 0) and a cell 1 unit left of the head,
      // u = 2 / 4 = 0.5 and the offset is 0, so the cell gets the full density of 1.
      const float u = Mathf::Clamp01((dx * wx + dy * wy) * invTT);
      const float ex = dx - u * wx, ey = dy - u * wy;
      const float q = 1.0f - (ex * ex + ey * ey) * inv;
      if (q > 0) row[i] += q * q;
    }
  }
}

// Zero where the last splats went (or everywhere, at a new size).
void MetaballCanvas::ClearField(Liquid& l, int fw, int fh) {
  const size_t cells = size_t(fw) * size_t(fh);
  // The row count is compared too: going from 4 x 6 to 6 x 4 keeps 24 cells but needs spans for a
  // different number of rows.
  if (l.field.size() != cells || l.lo.size() != size_t(fh)) {
    l.field.assign(cells, 0.0f);
    // lo = fw with hi = -1 marks an empty row: lo <= hi fails, and the first splat's min and max
    // replace both values.
    l.lo.assign(size_t(fh), fw);
    l.hi.assign(size_t(fh), -1);
    return;
  }
  for (int j = 0; j < fh; ++j) {
    int& lo = l.lo[size_t(j)];
    int& hi = l.hi[size_t(j)];
    if (lo <= hi) std::fill(l.field.begin() + long(size_t(j) * fw + lo), l.field.begin() + long(size_t(j) * fw + hi + 1), 0.0f);
    lo = fw;
    hi = -1;
  }
}

void MetaballCanvas::Grow(int x0, int y0, int x1, int y1) {
  if (x0 > x1 || y0 > y1) return;
  if (m_area.w <= 0) {
    m_area = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    return;
  }
  const int ax1 = std::max(m_area.x + m_area.w - 1, x1), ay1 = std::max(m_area.y + m_area.h - 1, y1);
  m_area.x = std::min(m_area.x, x0);
  m_area.y = std::min(m_area.y, y0);
  m_area.w = ax1 - m_area.x + 1;
  m_area.h = ay1 - m_area.y + 1;
}

void MetaballCanvas::Paint(const std::vector<MetaballDrop>& drops, Rect view, const MetaballSettings& settings,
                           Image& out, const std::vector<MetaballSplash>& splashes,
                           const std::vector<MetaballTint>& tints) {
  const int iw = out.Width(), ih = out.Height();
  if (iw <= 0 || ih <= 0) return;
  // The same buffer at the same size needs only its last painted area cleared. This depends on
  // everything drawn here being covered by Grow, and on nobody else painting into the picture
  // between calls.
  if (out.Data() == m_lastPicture && iw == m_lastWidth && ih == m_lastHeight) {
    for (int y = m_area.y; y < m_area.y + m_area.h; ++y)
      std::memset(&out.At(m_area.x, y), 0, size_t(m_area.w) * 4);
  } else {
    std::memset(out.Data(), 0, size_t(iw) * ih * 4);
  }
  m_area = {};
  m_lastPicture = out.Data();
  m_lastWidth = iw;
  m_lastHeight = ih;
  // An empty view still leaves a cleared picture, and the divisions by its size are never reached.
  if (view.w <= 0 || view.h <= 0) return;
  // At least two samples each way, because a picture pixel blends a sample with its next
  // neighbour.
  const int fw = std::max(2, int(std::lround(iw * settings.FieldScale)));
  const int fh = std::max(2, int(std::lround(ih * settings.FieldScale)));
  const size_t cells = size_t(fw) * fh;

  // Splat: field rows top down like the picture; sample (i, j) at the centre of its cell.
  for (Liquid& l : m_liquids) l.any = false;
  int used = 0;
  for (const MetaballDrop& d : drops) {
    int k = 0;
    while (k < used && !(m_liquids[size_t(k)].fill == d.Fill)) k++;
    if (k == used) {
      // Once the colours run out, further ones join the last liquid and take on its fill.
      if (used == kMaxColours) k = used - 1;
      else {
        // Entries from earlier calls are reused with their buffers. The reference is taken after
        // emplace_back, which may move the elements.
        if (size_t(used) == m_liquids.size()) m_liquids.emplace_back();
        Liquid& l = m_liquids[size_t(used++)];
        l.fill = d.Fill;
        ClearField(l, fw, fh);
      }
    }
    Splat(m_liquids[size_t(k)], d, view, settings, fw, fh);
  }

  // Picture pixel -> field sample coordinates, per column.
  m_ix.resize(size_t(iw));
  m_wx.resize(size_t(iw));
  const float sx = float(fw) / float(iw), sy = float(fh) / float(ih);
  for (int x = 0; x < iw; ++x) {
    // The upper limit keeps the left sample at fw - 2 or below so that its right neighbour exists;
    // the min on the next line covers a wide field where 1e-4 is lost to rounding. With iw = 8 and
    // fw = 4, pixel 3 gives 3.5 * 0.5 - 0.5 = 1.25: sample 1, weight 0.25.
    const float f = Mathf::Clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(fw - 1) - 1e-4f);
    m_ix[size_t(x)] = std::min(int(f), fw - 2);
    m_wx[size_t(x)] = f - float(m_ix[size_t(x)]);
  }
  const float T = settings.Threshold;
  const float pixel = view.w / float(iw);  // world units per picture pixel
  // The lower limits keep the bands visible and the reciprocals finite when a world width shrinks
  // below a pixel.
  const float rimPx = std::max(1.0f, settings.RimWidth / pixel);
  const float depthPx = std::max(2.0f, settings.DepthRange / pixel);
  // Light from the upper left, in picture coordinates (y down).
  const float lx = -0.38f, ly = -0.92f;
  m_gx.resize(cells);
  m_gy.resize(cells);
  m_row.resize(size_t(fw));
  m_rowGx.resize(size_t(fw));
  m_rowGy.resize(size_t(fw));
  m_run.resize(size_t(iw));
  // Darkening by pixels below the surface, looked up rather than worked out per pixel.
  const int depthSteps = int(std::ceil(depthPx));
  m_depthRamp.resize(size_t(depthSteps) + 1);
  // The ramp tops out at 0.75; density supplies the other 0.25 of the darkening. Lookups clamp the
  // run to depthSteps, the last entry.
  for (int k = 0; k <= depthSteps; ++k) m_depthRamp[size_t(k)] = Smooth(0.0f, depthPx, float(k)) * 0.75f;
  const float invRim = 1.0f / rimPx, invShine = 1.0f / (rimPx * 1.5f), invDense = 1.0f / (T * 4.0f);
  // By this distance the rim (1 rim width), the highlight (0.3 + 1.5 = 1.8 rim widths) and the
  // outline (1.3 pixels) have all faded out, so leaving them out changes nothing.
  const float interior = std::max(rimPx * 1.8f, 1.3f);
  // s >= interior is (D - T) >= interior * (sqrt(g2) + 1e-6); squared, with room for rounding.
  const float interiorEps = interior * 2e-6f, interior2 = interior * interior * 1.0001f;

  // Liquids are painted in the order their colours first appear among the drops, later ones over
  // earlier ones.
  for (int k = 0; k < used; ++k) {
    Liquid& l = m_liquids[size_t(k)];
    if (!l.any) continue;
    const float* F = l.field.data();
    // Gradient per field cell, in density per picture pixel, worked out for the rows that are drawn.
    m_gradDone.assign(size_t(fh), 0);
    // Only the columns a picture row over this field row and a neighbour can read.
    auto gradientRow = [&](int j) {
      // Neighbouring picture rows ask for the same field rows, so each is worked out once per
      // liquid.
      if (m_gradDone[size_t(j)]) return;
      m_gradDone[size_t(j)] = 1;
      const int c = std::max(0, j - 1), e = std::min(fh - 1, j + 1);
      int lo = fw, hi = -1;
      for (int n = c; n <= e; ++n) lo = std::min(lo, l.lo[size_t(n)]), hi = std::max(hi, l.hi[size_t(n)]);
      const float* row = F + size_t(j) * fw;
      const float* up = F + size_t(c) * fw;
      const float* down = F + size_t(e) * fw;
      float* gx = m_gx.data() + size_t(j) * fw;
      float* gy = m_gy.data() + size_t(j) * fw;
      // The rows are two apart inside the field and one apart at its first and last row; sy turns
      // a change per cell into one per picture pixel.
      const float ky = sy / float(e - c);
      // The gradient buffers are not cleared between liquids, so a read outside the columns
      // written here could pick up old values.
      for (int i = std::max(0, lo - 1); i <= std::min(fw - 1, hi + 1); ++i) {
        const int a = std::max(0, i - 1), b = std::min(fw - 1, i + 1);
        gx[i] = (row[b] - row[a]) / float(b - a) * sx;
        gy[i] = (down[i] - up[i]) * ky;
      }
    };
    const Color fill = l.fill;
    const Color surface = Color::Lerp(fill, Color::White(), 0.5f);
    const Color shallow = Color::Lerp(fill, Color::White(), 0.1f);
    const Color deepColour{fill.r * 0.45f, fill.g * 0.55f, fill.b * 0.75f, fill.a};
    const Color line{fill.r * 0.5f, fill.g * 0.58f, fill.b * 0.75f, 1.0f};
    const float bodyAlpha = Mathf::Clamp01(settings.BodyAlpha * fill.a / 0.85f);
    const float edgeAlpha = std::min(1.0f, bodyAlpha + 0.2f);
    const float deepAlpha = std::min(0.93f, bodyAlpha + 0.13f);  // deep water still lets a little through
    std::fill(m_run.begin(), m_run.end(), 0);

    for (int y = 0; y < ih; ++y) {
      const float f = Mathf::Clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(fh - 1) - 1e-4f);
      const int j = std::min(int(f), fh - 2);
      const float ty = f - float(j);
      const float* r0 = F + size_t(j) * fw;
      const float* r1 = r0 + fw;
      // The field is zero outside the columns splatted in either row.
      const int lo = std::min(l.lo[size_t(j)], l.lo[size_t(j) + 1]);
      const int hi = std::max(l.hi[size_t(j)], l.hi[size_t(j) + 1]);
      // Two rows without splats have lo > hi, so the peak stays 0 and the row is left below, given
      // a Threshold above zero.
      float peak = 0;
      for (int i = lo; i <= hi; ++i) peak = std::max(peak, std::max(r0[i], r1[i]));
      if (peak < T * 0.6f) {  // bilinear values never exceed their corners
        // A dry row ends every column's run, so liquid under a gap starts light again, as below a
        // new surface.
        std::fill(m_run.begin(), m_run.end(), 0);
        continue;
      }
      // Picture columns whose two samples reach a splatted column; the rest is dry.
      const int i0 = std::max(0, lo - 1), i1 = std::min(fw - 1, hi + 1);
      // m_ix never decreases, so a binary search finds the range. A pixel reads samples m_ix and
      // m_ix + 1: for splatted columns 3..5 the useful indices are 2..5, and x1 is one past the
      // last such pixel.
      const int x0 = int(std::lower_bound(m_ix.begin(), m_ix.end(), lo - 1) - m_ix.begin());
      const int x1 = int(std::upper_bound(m_ix.begin(), m_ix.end(), hi) - m_ix.begin());
      std::fill(m_run.begin(), m_run.begin() + x0, 0);
      std::fill(m_run.begin() + x1, m_run.end(), 0);
      // Blending the two field rows once here leaves only the horizontal blend for each pixel.
      for (int i = i0; i <= i1; ++i) m_row[size_t(i)] = r0[i] + (r1[i] - r0[i]) * ty;
      gradientRow(j);
      gradientRow(j + 1);
      const float* g0 = m_gx.data() + size_t(j) * fw;
      const float* h0 = m_gy.data() + size_t(j) * fw;
      for (int i = i0; i <= i1; ++i) {
        m_rowGx[size_t(i)] = g0[i] + (g0[i + fw] - g0[i]) * ty;
        m_rowGy[size_t(i)] = h0[i] + (h0[i + fw] - h0[i]) * ty;
      }
      Rgba* px = &out.At(0, y);
      int first = iw, last = -1;
      for (int x = x0; x < x1; ++x) {
#ifdef __SSE2__
        // Four pixels at once where all four are well inside and nothing is under them (the same
        // operations in the same order as below, so the same bytes); any other four go one by one.
        if (x + 4 <= x1) {
          const int* ix = m_ix.data() + x;
          auto pair = [&](const std::vector<float>& v, __m128& left, __m128& right) {
            left = _mm_setr_ps(v[size_t(ix[0])], v[size_t(ix[1])], v[size_t(ix[2])], v[size_t(ix[3])]);
            right = _mm_setr_ps(v[size_t(ix[0]) + 1], v[size_t(ix[1]) + 1], v[size_t(ix[2]) + 1], v[size_t(ix[3]) + 1]);
          };
          const __m128 tx4 = _mm_loadu_ps(m_wx.data() + x);
          __m128 r0v, r1v;
          pair(m_row, r0v, r1v);
          const __m128 D4 = _mm_add_ps(r0v, _mm_mul_ps(_mm_sub_ps(r1v, r0v), tx4));
          __m128 g0v, g1v, h0v, h1v;
          pair(m_rowGx, g0v, g1v);
          pair(m_rowGy, h0v, h1v);
          const __m128 gx4 = _mm_add_ps(g0v, _mm_mul_ps(_mm_sub_ps(g1v, g0v), tx4));
          const __m128 gy4 = _mm_add_ps(h0v, _mm_mul_ps(_mm_sub_ps(h1v, h0v), tx4));
          const __m128 g24 = _mm_add_ps(_mm_mul_ps(gx4, gx4), _mm_mul_ps(gy4, gy4));
          const __m128 in4 = _mm_sub_ps(_mm_sub_ps(D4, _mm_set1_ps(T)), _mm_set1_ps(interiorEps));
          const __m128 well = _mm_and_ps(_mm_cmpge_ps(D4, _mm_set1_ps(T * 0.6f)),
                                         _mm_and_ps(_mm_cmpgt_ps(in4, _mm_setzero_ps()),
                                                    _mm_cmpgt_ps(_mm_mul_ps(in4, in4), _mm_mul_ps(_mm_set1_ps(interior2), g24))));
          // The first liquid paints over a cleared picture.
          const bool dry = k == 0 || (px[x].a == 0 && px[x + 1].a == 0 && px[x + 2].a == 0 && px[x + 3].a == 0);
          // 15 means all four lanes passed. Otherwise the pixel at x takes the scalar path and a
          // new group is tried from x + 1.
          if (_mm_movemask_ps(well) == 15 && dry) {
            int* runs = m_run.data() + x;
            const __m128 ramp = _mm_setr_ps(m_depthRamp[size_t(std::min(runs[0], depthSteps))],
                                            m_depthRamp[size_t(std::min(runs[1], depthSteps))],
                                            m_depthRamp[size_t(std::min(runs[2], depthSteps))],
                                            m_depthRamp[size_t(std::min(runs[3], depthSteps))]);
            const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
            const __m128 t = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_sub_ps(D4, _mm_set1_ps(T * 2.0f)), _mm_set1_ps(invDense)), zero), one);
            const __m128 smooth = _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_set1_ps(2.0f), t)));
            const __m128 depth = _mm_add_ps(ramp, _mm_mul_ps(smooth, _mm_set1_ps(0.25f)));
            auto lerp = [&](float from, float to) {
              return _mm_add_ps(_mm_set1_ps(from), _mm_mul_ps(_mm_set1_ps(to - from), depth));
            };
            const __m128 a4 = lerp(bodyAlpha, deepAlpha);
            // The scalar path leaves a pixel untouched at zero alpha, so such a group must go
            // there.
            if (_mm_movemask_ps(_mm_cmpgt_ps(a4, zero)) == 15) {
              auto byte = [&](__m128 v) {
                const __m128 c = _mm_min_ps(_mm_max_ps(v, zero), one);
                return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
              };
              // Red goes in the low byte and alpha in the high one, which on little-endian x86
              // stores them in r, g, b, a order.
              const __m128i rgba = _mm_or_si128(
                  _mm_or_si128(byte(lerp(shallow.r, deepColour.r)), _mm_slli_epi32(byte(lerp(shallow.g, deepColour.g)), 8)),
                  _mm_or_si128(_mm_slli_epi32(byte(lerp(shallow.b, deepColour.b)), 16), _mm_slli_epi32(byte(a4), 24)));
              _mm_storeu_si128(reinterpret_cast<__m128i*>(px + x), rgba);
              for (int n = 0; n < 4; ++n) runs[n]++;
              first = std::min(first, x);
              last = x + 3;
              // The loop's own increment makes the fourth step.
              x += 3;
              continue;
            }
          }
        }
#endif
        int& run = m_run[size_t(x)];
        const int i = m_ix[size_t(x)];
        const float tx = m_wx[size_t(x)];
        const float D = m_row[size_t(i)] + (m_row[size_t(i) + 1] - m_row[size_t(i)]) * tx;
        if (D < T * 0.6f) {
          run = 0;
          continue;
        }
        const float gx = m_rowGx[size_t(i)] + (m_rowGx[size_t(i) + 1] - m_rowGx[size_t(i)]) * tx;
        const float gy = m_rowGy[size_t(i)] + (m_rowGy[size_t(i) + 1] - m_rowGy[size_t(i)]) * tx;
        const float g2 = gx * gx + gy * gy;
        // Well inside (s >= interior, below) without the root and the division: by a margin wider than
        // their rounding, so that a pixel is never taken for one it is not.
        const float inside = D - T - interiorEps;
        // Squaring loses the sign, so inside > 0 is tested as well; otherwise a point far outside
        // could pass as deep inside.
        const bool wellInside = inside > 0 && inside * inside > interior2 * g2;
        float s = interior, g = 1;
        if (!wellInside) {
          // Excess density divided by its slope per pixel estimates the distance to the surface:
          // 0.3 over a slope of 0.2 is 1.5 pixels. The small addition avoids dividing by zero
          // where the field is flat.
          g = std::sqrt(g2) + 1e-6f;
          s = (D - T) / g;  // picture pixels inside the surface
          // Half a pixel outside is where cover, further down, reaches zero.
          if (s <= -0.5f) {
            run = 0;
            continue;
          }
        }
        // Deeper below the surface above, and denser, is darker.
        const float depth =
            m_depthRamp[size_t(std::min(run, depthSteps))] + SmoothInv(T * 2.0f, invDense, D) * 0.25f;
        // Counted after the lookup, so the topmost pixel reads ramp entry 0 and the one below it
        // entry 1.
        run++;
        Color c = Color::Lerp(shallow, deepColour, depth);
        float a;
        if (wellInside || s >= interior) {  // well inside: no band, highlight or outline
          a = bodyAlpha + (deepAlpha - bodyAlpha) * depth;
        } else {
          // Softens the edge over one pixel: s = 0 covers half and s = 0.5 covers fully.
          const float cover = Mathf::Clamp01(s + 0.5f);
          const float rim = 1.0f - SmoothInv(0.0f, invRim, s);
          c = Color::Lerp(c, surface, rim * 0.8f);
          // Outward normal is down the gradient; the side facing the light shines near the surface.
          const float facing = std::max(0.0f, (-gx * lx - gy * ly) / g);
          // Squaring narrows the highlight to the side that faces the light.
          const float shine = facing * facing * (1.0f - SmoothInv(rimPx * 0.3f, invShine, s));
          c = Color::Lerp(c, Color::White(), shine * 0.75f);
          // The outline gives way where the highlight is strong, so it does not darken the shine.
          c = Color::Lerp(c, line, (1.0f - SmoothInv(0.0f, 1.0f / 1.3f, s)) * 0.45f * (1.0f - shine));
          const float body = bodyAlpha + (deepAlpha - bodyAlpha) * depth;
          a = cover * (body + (edgeAlpha - body) * std::max(rim, shine));
        }
        if (a <= 0) continue;
        Over(px[x], c, a);
        first = std::min(first, x);
        last = x;
      }
      Grow(first, y, last, y);
    }
  }
  // Splashes are drawn after the tints and so keep their white.
  if (!tints.empty()) DrawTints(tints, view, out);
  if (!splashes.empty()) DrawSplashes(splashes, view, out);
}

// Mixes a tint into a circle, strongest at the centre and gone at its radius. Halfway out Smooth
// is 0.5, so a Strength of 0.8 mixes in 0.4.
void MetaballCanvas::DrawTints(const std::vector<MetaballTint>& tints, Rect view, Image& out) {
  const int iw = out.Width(), ih = out.Height();
  // Taken from the width but used for both axes, so picture and view are expected to share an
  // aspect ratio.
  const float ppu = float(iw) / view.w;  // picture pixels per world unit
  const float top = view.y + view.h;
  for (const MetaballTint& t : tints) {
    if (t.Strength <= 0 || t.Radius <= 0) continue;
    const float cx = (t.Center.x - view.x) * ppu, cy = (top - t.Center.y) * ppu, r = t.Radius * ppu;
    const int x0 = std::max(0, int(cx - r)), x1 = std::min(iw - 1, int(cx + r));
    const int y0 = std::max(0, int(cy - r)), y1 = std::min(ih - 1, int(cy + r));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Rgba& p = out.At(x, y);
        // Only painted pixels are tinted, so the area to clear next time does not grow.
        if (p.a == 0) continue;
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy, d2 = dx * dx + dy * dy;
        if (d2 >= r * r) continue;
        const float k = t.Strength * (1.0f - Smooth(0.0f, r, std::sqrt(d2)));
        if (k <= 0) continue;
        auto mix = [k](uint8_t v, float to) { return Byte(v / 255.0f + (to - v / 255.0f) * k); };
        // The alpha target is the larger of the two, so a tint never thins the liquid.
        p = {mix(p.r, t.Tint.r), mix(p.g, t.Tint.g), mix(p.b, t.Tint.b), mix(p.a, std::max(p.a / 255.0f, t.Tint.a))};
      }
  }
}

// Draws near-white discs over liquid and dry picture alike, with a soft edge one pixel wide: a
// radius of 3 pixels covers fully up to 2.5 and not at all from 3.5.
void MetaballCanvas::DrawSplashes(const std::vector<MetaballSplash>& splashes, Rect view, Image& out) {
  const int iw = out.Width(), ih = out.Height();
  const float ppu = float(iw) / view.w;
  const float top = view.y + view.h;
  const Color white{0.97f, 0.99f, 1.0f, 1.0f};
  for (const MetaballSplash& s : splashes) {
    if (s.Alpha <= 0) continue;
    const float cx = (s.Position.x - view.x) * ppu, cy = (top - s.Position.y) * ppu;
    // The minimum keeps a tiny splash from slipping between pixel centres.
    const float r = std::max(0.8f, s.Radius * ppu);
    const int x0 = std::max(0, int(cx - r - 1)), x1 = std::min(iw - 1, int(cx + r + 1));
    const int y0 = std::max(0, int(cy - r - 1)), y1 = std::min(ih - 1, int(cy + r + 1));
    // Splashes may land outside the liquid, so their box has to join the area that the next call
    // clears.
    Grow(x0, y0, x1, y1);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float cover = Mathf::Clamp01(r + 0.5f - std::sqrt(dx * dx + dy * dy));
        Over(out.At(x, y), white, cover * s.Alpha);
      }
  }
}

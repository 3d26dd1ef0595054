#include "platform/water/MetaballCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
float Smooth(float e0, float e1, float v) {
  const float t = Mathf::Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
uint8_t Byte(float v) { return uint8_t(Mathf::Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

void MetaballCanvas::Paint(const std::vector<MetaballDrop>& drops, Rect view, const MetaballSettings& settings,
                           Image& out) {
  const int iw = out.Width(), ih = out.Height();
  if (iw <= 0 || ih <= 0) return;
  std::memset(out.Data(), 0, size_t(iw) * ih * 4);
  if (drops.empty() || view.w <= 0 || view.h <= 0) return;
  const int fw = std::max(2, int(std::lround(iw * settings.FieldScale)));
  const int fh = std::max(2, int(std::lround(ih * settings.FieldScale)));
  const float cw = view.w / float(fw), ch = view.h / float(fh);
  const size_t cells = size_t(fw) * fh;

  // Splat: field rows top down like the picture; sample (i, j) at the centre of its cell.
  for (Liquid& l : m_liquids) l.any = false;
  int used = 0;
  const float top = view.y + view.h;
  for (const MetaballDrop& d : drops) {
    int k = 0;
    while (k < used && !(m_liquids[size_t(k)].fill == d.Fill)) k++;
    if (k == used) {
      if (used == kMaxColours) k = used - 1;
      else {
        if (size_t(used) == m_liquids.size()) m_liquids.emplace_back();
        Liquid& l = m_liquids[size_t(used++)];
        l.fill = d.Fill;
        l.field.assign(cells, 0.0f);
      }
    }
    Liquid& l = m_liquids[size_t(k)];
    const float r = d.Radius * settings.KernelScale, inv = 1.0f / (r * r);
    const float cx = (d.Position.x - view.x) / cw - 0.5f, cy = (top - d.Position.y) / ch - 0.5f;
    const float rx = r / cw, ry = r / ch;
    const int i0 = std::max(0, int(std::ceil(cx - rx))), i1 = std::min(fw - 1, int(std::floor(cx + rx)));
    const int j0 = std::max(0, int(std::ceil(cy - ry))), j1 = std::min(fh - 1, int(std::floor(cy + ry)));
    for (int j = j0; j <= j1; ++j) {
      const float dy = (float(j) - cy) * ch, dy2 = dy * dy;
      float* row = l.field.data() + size_t(j) * fw;
      for (int i = i0; i <= i1; ++i) {
        const float dx = (float(i) - cx) * cw;
        const float q = 1.0f - (dx * dx + dy2) * inv;
        if (q > 0) row[i] += q * q;
      }
    }
    l.any |= i0 <= i1 && j0 <= j1;
  }

  // Picture pixel -> field sample coordinates, per column.
  m_ix.resize(size_t(iw));
  m_wx.resize(size_t(iw));
  const float sx = float(fw) / float(iw), sy = float(fh) / float(ih);
  for (int x = 0; x < iw; ++x) {
    const float f = Mathf::Clamp((float(x) + 0.5f) * sx - 0.5f, 0.0f, float(fw - 1) - 1e-4f);
    m_ix[size_t(x)] = std::min(int(f), fw - 2);
    m_wx[size_t(x)] = f - float(m_ix[size_t(x)]);
  }
  const float T = settings.Threshold;
  const float pixel = view.w / float(iw);  // world units per picture pixel
  const float rimPx = std::max(1.0f, settings.RimWidth / pixel);
  // Light from the upper left, in picture coordinates (y down).
  const float lx = -0.38f, ly = -0.92f;
  m_gx.resize(cells);
  m_gy.resize(cells);
  m_row.resize(size_t(fw));
  m_rowGx.resize(size_t(fw));
  m_rowGy.resize(size_t(fw));

  for (int k = 0; k < used; ++k) {
    Liquid& l = m_liquids[size_t(k)];
    if (!l.any) continue;
    const float* F = l.field.data();
    // Gradient per field cell, in density per picture pixel.
    for (int j = 0; j < fh; ++j)
      for (int i = 0; i < fw; ++i) {
        const int a = std::max(0, i - 1), b = std::min(fw - 1, i + 1);
        const int c = std::max(0, j - 1), e = std::min(fh - 1, j + 1);
        m_gx[size_t(j) * fw + i] = (F[size_t(j) * fw + b] - F[size_t(j) * fw + a]) / float(b - a) * sx;
        m_gy[size_t(j) * fw + i] = (F[size_t(e) * fw + i] - F[size_t(c) * fw + i]) / float(e - c) * sy;
      }
    const Color fill = l.fill;
    const Color rimColor = Color::Lerp(fill, Color::White(), 0.42f);
    const Color deepColor{fill.r * 0.82f, fill.g * 0.86f, fill.b * 0.92f, fill.a};
    const Color lineColor{fill.r * 0.55f, fill.g * 0.6f, fill.b * 0.75f, 1.0f};
    const float rimAlpha = std::min(1.0f, fill.a + 0.12f);

    for (int y = 0; y < ih; ++y) {
      const float f = Mathf::Clamp((float(y) + 0.5f) * sy - 0.5f, 0.0f, float(fh - 1) - 1e-4f);
      const int j = std::min(int(f), fh - 2);
      const float ty = f - float(j);
      const float* r0 = F + size_t(j) * fw;
      const float* r1 = r0 + fw;
      float peak = 0;
      for (int i = 0; i < fw; ++i) {
        m_row[size_t(i)] = r0[i] + (r1[i] - r0[i]) * ty;
        peak = std::max(peak, std::max(r0[i], r1[i]));
      }
      if (peak < T) continue;  // bilinear values never exceed their corners
      const float* g0 = m_gx.data() + size_t(j) * fw;
      const float* h0 = m_gy.data() + size_t(j) * fw;
      for (int i = 0; i < fw; ++i) {
        m_rowGx[size_t(i)] = g0[i] + (g0[i + fw] - g0[i]) * ty;
        m_rowGy[size_t(i)] = h0[i] + (h0[i + fw] - h0[i]) * ty;
      }
      Rgba* px = &out.At(0, y);
      for (int x = 0; x < iw; ++x) {
        const int i = m_ix[size_t(x)];
        const float tx = m_wx[size_t(x)];
        const float D = m_row[size_t(i)] + (m_row[size_t(i) + 1] - m_row[size_t(i)]) * tx;
        if (D < T * 0.6f) continue;
        const float gx = m_rowGx[size_t(i)] + (m_rowGx[size_t(i) + 1] - m_rowGx[size_t(i)]) * tx;
        const float gy = m_rowGy[size_t(i)] + (m_rowGy[size_t(i) + 1] - m_rowGy[size_t(i)]) * tx;
        const float g = std::sqrt(gx * gx + gy * gy) + 1e-6f;
        const float s = (D - T) / g;  // picture pixels inside the surface
        const float cover = Mathf::Clamp01(s + 0.5f);
        if (cover <= 0) continue;
        const float rim = 1.0f - Smooth(0.0f, rimPx, s);
        const float depth = Smooth(rimPx, rimPx * 5.0f, s);
        Color c = Color::Lerp(fill, deepColor, depth);
        c = Color::Lerp(c, rimColor, rim);
        // Outward normal is down the gradient.
        const float facing = std::max(0.0f, (-gx * lx - gy * ly) / g);
        const float shine = facing * facing * (1.0f - Smooth(rimPx * 0.2f, rimPx * 1.6f, s));
        c = Color::Lerp(c, Color::White(), shine * 0.6f);
        c = Color::Lerp(c, lineColor, (1.0f - Smooth(0.0f, 1.4f, s)) * 0.5f);
        const float a = cover * (fill.a + (rimAlpha - fill.a) * std::max(rim, shine));
        Rgba& dst = px[x];
        if (dst.a == 0) {
          dst = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(a)};
        } else {
          // Over what a liquid before this one painted.
          const float da = dst.a / 255.0f, oa = a + da * (1 - a);
          auto mix = [&](uint8_t under, float over) { return Byte((over * a + under / 255.0f * da * (1 - a)) / oa); };
          dst = {mix(dst.r, c.r), mix(dst.g, c.g), mix(dst.b, c.b), Byte(oa)};
        }
      }
    }
  }
}

#include "platform/terrain/ContourTracer.h"

namespace {

// Square sides: bottom, right, top, left. Case bits: bl = 1, br = 2, tr = 4, tl = 8.
enum : int8_t { kB = 0, kR = 1, kT = 2, kL = 3, kNone = -1 };
// Up to two oriented segments per case; saddles (5, 10) keep the two solid corners apart.
constexpr int8_t kSegments[16][4] = {
    {kNone, kNone, kNone, kNone}, {kB, kL, kNone, kNone}, {kR, kB, kNone, kNone}, {kR, kL, kNone, kNone},
    {kT, kR, kNone, kNone},       {kB, kL, kT, kR},       {kT, kB, kNone, kNone}, {kT, kL, kNone, kNone},
    {kL, kT, kNone, kNone},       {kB, kT, kNone, kNone}, {kR, kB, kL, kT},       {kR, kT, kNone, kNone},
    {kL, kR, kNone, kNone},       {kB, kR, kNone, kNone}, {kL, kB, kNone, kNone}, {kNone, kNone, kNone, kNone},
};

}  // namespace

void ContourTracer::Trace(const uint8_t* s, int w, int h, int stride, int i0, int j0, Vec2 origin, float cellSize,
                          uint8_t threshold, std::vector<ContourLine>& out) {
  out.clear();
  if (w < 2 || h < 2) return;
  // Crossing ids: horizontal side of samples (i, j)-(i+1, j) is 2 * (j * w + i), the vertical side
  // (i, j)-(i, j+1) is that + 1.
  const size_t ids = static_cast<size_t>(w) * h * 2;
  m_next.assign(ids, -1);
  m_hasPrev.assign(ids, 0);
  m_from.clear();
  for (int j = 0; j + 1 < h; ++j) {
    const uint8_t* row = s + static_cast<size_t>(j) * stride;
    const uint8_t* up = row + stride;
    for (int i = 0; i + 1 < w; ++i) {
      const int c = (row[i] >= threshold) | ((row[i + 1] >= threshold) << 1) | ((up[i + 1] >= threshold) << 2) |
                    ((up[i] >= threshold) << 3);
      if (c == 0 || c == 15) continue;
      const int base = j * w + i;
      const int side[4] = {2 * base, 2 * (base + 1) + 1, 2 * (base + w), 2 * base + 1};
      const int8_t* seg = kSegments[c];
      for (int k = 0; k < 4 && seg[k] != kNone; k += 2) {
        const int a = side[seg[k]], b = side[seg[k + 1]];
        m_next[a] = b;
        m_hasPrev[b] = 1;
        m_from.push_back(a);
      }
    }
  }

  const float level = threshold - 0.5f;
  auto point = [&](int id) {
    const int base = id >> 1, i = base % w, j = base / w;
    const float a = s[static_cast<size_t>(j) * stride + i];
    float fx = 0.0f, fy = 0.0f;
    if (id & 1) {
      const float b = s[static_cast<size_t>(j + 1) * stride + i];
      fy = (level - a) / (b - a);
    } else {
      const float b = s[static_cast<size_t>(j) * stride + i + 1];
      fx = (level - a) / (b - a);
    }
    return Vec2{origin.x + (static_cast<float>(i0 + i) + fx + 0.5f) * cellSize,
                origin.y + (static_cast<float>(j0 + j) + fy + 0.5f) * cellSize};
  };
  auto follow = [&](int start, ContourLine& line) {
    int cur = start;
    line.Points.push_back(point(cur));
    while (m_next[cur] >= 0) {
      const int nxt = m_next[cur];
      m_next[cur] = -1;  // consumed
      if (nxt == start) { line.Closed = true; return; }
      cur = nxt;
      line.Points.push_back(point(cur));
    }
  };
  // Lines entering through the border first (nothing leads into them), then what is left are loops.
  for (int a : m_from) {
    if (m_hasPrev[a] || m_next[a] < 0) continue;
    out.emplace_back();
    follow(a, out.back());
  }
  for (int a : m_from) {
    if (m_next[a] < 0) continue;
    out.emplace_back();
    follow(a, out.back());
  }
}

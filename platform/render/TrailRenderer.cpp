/*
 * Turns the recent positions of a moving object into a strip of triangles. Once a frame SubmitAll
 * calls SubmitDraw, which first lets Record drop the expired points and take in the current
 * position, then submits a callback that builds the triangles from the points left. Points are
 * kept in time order and m_head marks the oldest live one, so expiry only moves an index.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Renderer.h"

DOUSE_COMPONENT(TrailRenderer) {
  t.Field("time", &TrailRenderer::Time);
  t.Field("width", &TrailRenderer::Width);
  t.Field("endWidth", &TrailRenderer::EndWidth);
  t.Field("color", &TrailRenderer::Color);
  t.Field("endColor", &TrailRenderer::EndColor);
  t.Field("minVertexDistance", &TrailRenderer::MinVertexDistance);
  t.Field("emitting", &TrailRenderer::Emitting);
  t.Field("sortingOrder", &TrailRenderer::SortingOrder);
}

namespace {
std::vector<TrailRenderer*>& EnabledTrails() {
  static std::vector<TrailRenderer*> all;
  return all;
}
}  // namespace

void TrailRenderer::OnEnable() { EnabledTrails().push_back(this); }
void TrailRenderer::OnDisable() {
  auto& all = EnabledTrails();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void TrailRenderer::Clear() {
  m_points.clear();
  m_head = 0;
}

void TrailRenderer::Record() {
  float now = ::Time::GameTime();
  while (m_head < m_points.size() && now - m_points[m_head].time > Time) m_head++;
  // Erasing waits until more than half the points are dead, so it never moves more than it drops:
  // with 129 points and 65 dead, 64 move down.
  if (m_head > 64 && m_head * 2 > m_points.size()) {  // compact now and then, keeping the capacity
    m_points.erase(m_points.begin(), m_points.begin() + long(m_head));
    m_head = 0;
  }
  if (!Emitting) return;
  Vec2 p = Object()->Position().XY();
  if (m_head < m_points.size() && Vec2::Distance(m_points.back().pos, p) < MinVertexDistance) {
    if (PointCount() > 1) m_points.back() = {p, now};  // the head follows the object between points
    return;
  }
  m_points.push_back({p, now});
}

void TrailRenderer::SubmitDraw() {
  Record();
  if (PointCount() < 2 || Time <= 0) return;
  Renderer::Get().Submit(DrawPass::World, SortingOrder, [this] {
    float now = ::Time::GameTime();
    m_verts.clear();
    size_t n = m_points.size();
    Vertex prevTop{}, prevBottom{};
    for (size_t i = m_head; i < n; i++) {
      const Point& pt = m_points[i];
      // Age 0 at the head (the newest point), 1 at the tail.
      float age = Mathf::Clamp01((now - pt.time) / Time);
      // Half the width, to go to either side: with the default widths and time, a point 0.25 s old
      // has age 0.5, full width 0.1 and w 0.05.
      float w = Mathf::LerpUnclamped(Width, EndWidth, age) * 0.5f;
      ::Color c = ::Color::Lerp(Color, EndColor, age);
      // The direction runs from the point before to the point after, or uses the point itself at
      // an end, so that segments meeting at a bend share one edge: for (0,0), (1,0), (1,1) the
      // middle point gets the diagonal.
      Vec2 a = m_points[i > m_head ? i - 1 : i].pos, b = m_points[i + 1 < n ? i + 1 : i].pos;
      Vec2 d = (b - a).Normalized();
      Vec2 nrm{-d.y * w, d.x * w};
      Vertex top{pt.pos + nrm, c, {0, 0}}, bottom{pt.pos - nrm, c, {0, 1}};
      if (i > m_head) {
        m_verts.insert(m_verts.end(), {prevTop, top, bottom, prevTop, bottom, prevBottom});
      }
      prevTop = top;
      prevBottom = bottom;
    }
    Renderer::Get().DrawTriangles(nullptr, m_verts);
  });
}

void TrailRenderer::SubmitAll() {
  for (TrailRenderer* t : EnabledTrails())
    if (t->IsActiveAndEnabled()) t->SubmitDraw();
}

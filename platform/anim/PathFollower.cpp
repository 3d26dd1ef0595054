/*
 * Moves an object along a path at even speed by looking positions up by travelled length instead
 * of by curve parameter. Update hands the frame time to Advance, which turns Speed into a change
 * of fraction, and Apply reads the point there and places the object. The lookup table is built on
 * demand and kept until Points, Closed or Mode differ from the copies it was built from, so those
 * fields may be edited at any time.
 */
#include "platform/anim/PathFollower.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PathFollower) {
  t.Field("Points", &PathFollower::Points);
  t.Field("Mode", &PathFollower::Mode);
  t.Field("Closed", &PathFollower::Closed);
  t.Field("Loop", &PathFollower::Loop);
  t.Field("Speed", &PathFollower::Speed);
  t.Field("PositionFraction", &PathFollower::PositionFraction);
  t.Field("Playing", &PathFollower::Playing);
  t.Field("OrientToPath", &PathFollower::OrientToPath);
  t.Operation("Reset", &PathFollower::Reset);
}

namespace {
// Samples per curve segment for the length table: plenty for even speed on the short paths of a level.
constexpr int kSamplesPerSegment = 24;
}

// Closing the path adds the segment from the last point to the first: 4 points make 4 segments
// closed, 3 open.
int PathFollower::SegmentCount() const {
  int n = int(Points.size());
  if (n < 2) return 0;
  return Closed ? n : n - 1;
}

Vec2 PathFollower::Curve(int segment, float u) const {
  int n = int(Points.size());
  auto at = [&](int i) {
    // The second modulo handles negative indices: -1 with 4 points gives 3, the last point.
    if (Closed) return Points[size_t(((i % n) + n) % n)];
    return Points[size_t(std::clamp(i, 0, n - 1))];
  };
  Vec2 p1 = at(segment), p2 = at(segment + 1);
  if (Mode == PathMode::Linear) return Vec2::Lerp(p1, p2, u);
  // Open ends repeat their end point, so the curve starts and stops on the first and last points.
  Vec2 p0 = at(segment - 1), p3 = at(segment + 2);
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * 0.5f;
}

void PathFollower::Build() const {
  // The emptiness test forces the first build even when the fields still equal the cached
  // defaults. After a build the table holds at least one entry, which Length and PointAt rely on.
  if (m_builtFrom == Points && m_builtClosed == Closed && m_builtMode == Mode && !m_lengths.empty()) return;
  m_builtFrom = Points;
  m_builtClosed = Closed;
  m_builtMode = Mode;
  m_samples.clear();
  m_lengths.clear();
  int segments = SegmentCount();
  if (segments == 0) {
    m_samples.push_back(Points.empty() ? Vec2{} : Points[0]);
    m_lengths.push_back(0);
    return;
  }
  int perSegment = Mode == PathMode::Linear ? 1 : kSamplesPerSegment;
  float total = 0;
  // Later segments skip i = 0 because it repeats the previous segment's last sample. Three open
  // points on a curve give 2 * 24 + 1 = 49 samples.
  for (int s = 0; s < segments; s++)
    for (int i = (s == 0 ? 0 : 1); i <= perSegment; i++) {
      Vec2 p = Curve(s, float(i) / float(perSegment));
      if (!m_samples.empty()) total += Vec2::Distance(m_samples.back(), p);
      m_samples.push_back(p);
      m_lengths.push_back(total);
    }
}

float PathFollower::Length() const {
  Build();
  return m_lengths.back();
}

Vec2 PathFollower::PointAt(float fraction) const {
  Build();
  if (m_samples.size() == 1) return m_samples[0];
  float want = Mathf::Clamp01(fraction) * m_lengths.back();
  auto it = std::lower_bound(m_lengths.begin(), m_lengths.end(), want);
  // The lower bound of 1 keeps i - 1 valid at fraction 0. With lengths 0, 3, 7 and fraction 0.5,
  // want is 3.5, so i = 2 and u = 0.5 / 4.
  size_t i = std::clamp<size_t>(size_t(it - m_lengths.begin()), 1, m_lengths.size() - 1);
  float span = m_lengths[i] - m_lengths[i - 1];
  // Repeated points make a span of 0, which must not be divided by.
  float u = span > 0 ? (want - m_lengths[i - 1]) / span : 0;
  return Vec2::Lerp(m_samples[i - 1], m_samples[i], u);
}

Vec2 PathFollower::DirectionAt(float fraction) const {
  float len = Length();
  if (len <= 0) return {1, 0};
  float step = std::min(0.01f, 0.05f / len);
  float a = Mathf::Clamp01(fraction - step), b = Mathf::Clamp01(fraction + step);
  Vec2 d = (PointAt(b) - PointAt(a)).Normalized();
  return d.LengthSquared() > 0 ? d : Vec2{1, 0};
}

void PathFollower::Apply() {
  if (Points.empty()) return;
  SceneObject* o = Object();
  Vec2 p = PointAt(PositionFraction);
  o->SetLocalPosition({p, o->LocalPosition().z});
  if (OrientToPath) {
    Vec2 d = DirectionAt(PositionFraction);
    o->SetLocalRotation(std::atan2(d.y, d.x) * kRad2Deg);
  }
}

void PathFollower::Reset() {
  PositionFraction = 0;
  Apply();
}

void PathFollower::Advance(float dt) {
  if (!Playing || Points.size() < 2 || Speed == 0) return;
  float len = Length();
  if (len <= 0) return;
  float f = PositionFraction + Speed * dt / len;
  bool ended = false;
  if (f >= 1 || f <= 0) {
    bool forward = Speed > 0;
    if (Loop) {
      // Wraps either way: 1.25 becomes 0.25 and -0.25 becomes 0.75.
      f -= std::floor(f);
      if (!forward && f == 0) f = 1;
    } else {
      f = Mathf::Clamp01(f);
      Playing = false;
    }
    // Without Loop, a follower already resting on the end it heads for stops without raising the
    // event again.
    ended = (forward && PositionFraction < 1) || (!forward && PositionFraction > 0) || Loop;
  }
  PositionFraction = f;
  Apply();
  // Raised last, so handlers find the fraction and the object already updated.
  if (ended) EndReached.Invoke();
}

void PathFollower::Update() { Advance(Time::DeltaTime()); }

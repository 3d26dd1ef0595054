#include "gameplay/PipeRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Where the pictures join, in the piece's own space (its picture, child "Sprite", sits 0.3 above it).
constexpr float kLookLift = 0.3f;
constexpr float kPipeTop = 0.78f;                // the "pipe" picture from its mouth to its top
constexpr float kPipeThickness = 0.46f;          // its body with the outline
constexpr Vec2 kExitInlet{-0.94f, 0.66f};        // the middle of the "pipe_exit" elbow's open end, from its mouth
constexpr float kExitThickness = 0.42f;          // the elbow's arm with the outline
constexpr Vec2 kBendTop{-0.30f, 0.30f};          // the "pipe_bend" picture's upper end, from its right end
constexpr float kOverlap = 0.04f;                // each run starts a little inside the picture it leaves

float RunDegrees(Vec2 dir) { return std::atan2(dir.y, dir.x) * 180.0f / 3.14159265358979f; }
}  // namespace

bool PipeRun::InGround(Vec2 p) const {
  // Even-odd over every outline: ground is wherever some outline covers the point.
  for (const Outline& poly : m_ground) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Vec2 a = poly[i], b = poly[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    if (inside) return true;
  }
  return false;
}

float PipeRun::Reach(Vec2 from, Vec2 dir) const {
  if (from.x < m_lo.x || from.x > m_hi.x || from.y < m_lo.y || from.y > m_hi.y) return 0;
  if (InGround(from)) return 0;
  // Out to the edge of the area first, then nearer for every outline edge the ray crosses.
  float best = std::numeric_limits<float>::max();
  if (dir.x > 0) best = std::min(best, (m_hi.x - from.x) / dir.x);
  if (dir.x < 0) best = std::min(best, (m_lo.x - from.x) / dir.x);
  if (dir.y > 0) best = std::min(best, (m_hi.y - from.y) / dir.y);
  if (dir.y < 0) best = std::min(best, (m_lo.y - from.y) / dir.y);
  for (const Outline& poly : m_ground) {
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Vec2 a = poly[j], edge = poly[i] - poly[j];
      const float denom = Vec2::Cross(dir, edge);
      if (std::fabs(denom) < 1e-9f) continue;  // running alongside the edge
      const Vec2 d = a - from;
      const float t = Vec2::Cross(d, edge) / denom;  // along the ray
      const float u = Vec2::Cross(d, dir) / denom;   // along the edge
      if (t >= 0 && u >= 0 && u <= 1) best = std::min(best, t);
    }
  }
  return best == std::numeric_limits<float>::max() ? 0 : best;
}

void PipeRun::Draw(SceneObject& piece, Vec2 from, Vec2 dir, float length, float thickness) {
  // From a little inside the piece's picture to a little under the ground it meets.
  const float drawn = length + kOverlap + kIntoGround;
  const Vec2 start = from - dir * kOverlap;
  SceneObject* run = piece.AppendDetachedChild(SceneObject::CreateDetached("Run"));
  const Vec2 mid = start + dir * (drawn / 2);
  run->SetLocalPosition({mid.x, mid.y, 0});
  run->SetLocalRotation(RunDegrees(dir));
  auto* r = run->AddComponent<SpriteRenderer>();
  r->SpriteName = "pipe_run";
  r->Size = {drawn, thickness};
  r->SortingOrder = kRunOrder;
}

void PipeRun::FeedPipe(SceneObject& pipe) const {
  const Vec2 top{0, kLookLift + kPipeTop}, back{0, 1};
  const float length = Reach(pipe.TransformPoint(top), pipe.TransformDirection(back).Normalized());
  if (length > 0) Draw(pipe, top, back, length, kPipeThickness);
}

void PipeRun::HoldExit(SceneObject& exit) const {
  auto reach = [&](Vec2 from, Vec2 dir) { return Reach(exit.TransformPoint(from), exit.TransformDirection(dir).Normalized()); };
  const Vec2 inlet{kExitInlet.x, kLookLift + kExitInlet.y};
  const Vec2 farInlet{-inlet.x, inlet.y};
  const Vec2 bendTop = inlet + kBendTop;
  const float near = reach(inlet, {-1, 0}), far = reach(farInlet, {1, 0}), up = reach(bendTop, {0, 1});
  // A way that is 0 long starts in the ground: the picture is held already, so nothing more is drawn.
  if (up + kBendCost < std::min(near, far)) {
    SceneObject* bend = exit.AppendDetachedChild(SceneObject::CreateDetached("Bend"));
    bend->SetLocalPosition({inlet.x + kOverlap, inlet.y, 0});
    auto* r = bend->AddComponent<SpriteRenderer>();
    r->SpriteName = "pipe_bend";
    if (SceneObject* look = exit.Find("Sprite"))
      if (auto* lookRenderer = look->GetComponent<SpriteRenderer>()) r->SortingOrder = lookRenderer->SortingOrder;
    Draw(exit, bendTop, {0, 1}, up, kExitThickness);
  } else if (far < near) {
    if (SceneObject* look = exit.Find("Sprite"))
      if (auto* lookRenderer = look->GetComponent<SpriteRenderer>()) lookRenderer->FlipX = true;
    if (far > 0) Draw(exit, farInlet, {1, 0}, far, kExitThickness);
  } else if (near > 0) {
    Draw(exit, inlet, {-1, 0}, near, kExitThickness);
  }
}

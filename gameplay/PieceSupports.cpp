#include "gameplay/PieceSupports.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/SceneObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {
// Where the pictures join, in the piece's own space (its picture, child "Sprite", sits 0.3 above it).
constexpr float kLookLift = 0.3f;
constexpr float kPipeTop = 0.78f;                // the "pipe" picture from its mouth to its top
constexpr float kPipeThickness = 0.46f;          // its body with the outline
constexpr Vec2 kExitInlet{-0.94f, 0.66f};        // the middle of the "pipe_exit" elbow's open end, from its mouth
constexpr float kMouthRing = 0.18f;              // the "pipe_exit" elbow's mouth ring, up from its mouth
constexpr float kExitThickness = 0.42f;          // the elbow's arm with the outline
constexpr Vec2 kBendTop{-0.30f, 0.30f};          // the "pipe_bend" picture's upper end, from its right end
constexpr float kBendSize = 0.51f, kBendBore = 0.36f;  // the bend picture's size, and its pipe's without the outline
// The "pipe_entrance" picture (1.4 x 1 at its own size): its outlet's width and where the outlet ends, as
// parts of the picture's width and height from its middle.
constexpr float kOutletWidth = 40.0f / 140, kOutletFoot = -0.5f;
// Where its two stays meet the rim, from the middle, as parts of the width and the height; their thickness.
constexpr float kStayAcross = 0.4f, kStayUp = 0.32f, kStayThickness = 0.12f;
// A turning platform's hub, and the thickness of the arm that holds it.
constexpr float kPivotSize = 0.3f, kArmThickness = 0.14f;
// The stops at a rail's ends, with the rail under the ground (and after it, so over it).
constexpr float kStopSize = 0.26f;
constexpr float kOutline = 0.06f;
constexpr float kOverlap = 0.04f;                // each run starts a little inside the picture it leaves
// The "pipe_tower" picture's legs: the foot of the left one from the picture's pivot, the way it slants
// down, and its thickness with the outline; the right one is its mirror.
constexpr Vec2 kTowerFoot{-0.58f, 0.04f};
constexpr Vec2 kTowerLeg{-18.0f, -132.0f};
constexpr float kStiltThickness = 0.18f;
constexpr float kStiltOverlap = 0.1f;

float RunDegrees(Vec2 dir) { return std::atan2(dir.y, dir.x) * 180.0f / 3.14159265358979f; }
}  // namespace

bool PieceSupports::InGround(Vec2 p, bool rockOnly) const {
  // Even-odd over every outline: ground is wherever some outline covers the point.
  for (size_t k = 0; k < m_ground.size(); k++) {
    if (rockOnly && !m_rock[k]) continue;
    const Outline& poly = m_ground[k];
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Vec2 a = poly[i], b = poly[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    if (inside) return true;
  }
  return false;
}

float PieceSupports::Reach(Vec2 from, Vec2 dir, bool groundOnly, bool rockOnly) const {
  if (from.x < m_lo.x || from.x > m_hi.x || from.y < m_lo.y || from.y > m_hi.y) return 0;
  if (InGround(from, rockOnly)) return 0;
  // Out to the edge of the area first, then nearer for the first outline edge the ray crosses into ground
  // (two outlines, or two parts of one, may share an edge with open air on both sides).
  float toEdge = std::numeric_limits<float>::max();
  if (dir.x > 0) toEdge = std::min(toEdge, (m_hi.x - from.x) / dir.x);
  if (dir.x < 0) toEdge = std::min(toEdge, (m_lo.x - from.x) / dir.x);
  if (dir.y > 0) toEdge = std::min(toEdge, (m_hi.y - from.y) / dir.y);
  if (dir.y < 0) toEdge = std::min(toEdge, (m_lo.y - from.y) / dir.y);
  std::vector<float> hits;
  for (size_t k = 0; k < m_ground.size(); k++) {
    if (rockOnly && !m_rock[k]) continue;
    const Outline& poly = m_ground[k];
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const Vec2 a = poly[j], edge = poly[i] - poly[j];
      const float denom = Vec2::Cross(dir, edge);
      if (std::fabs(denom) < 1e-9f) continue;  // running alongside the edge
      const Vec2 d = a - from;
      const float t = Vec2::Cross(d, edge) / denom;  // along the ray
      const float u = Vec2::Cross(d, dir) / denom;   // along the edge
      if (t >= 0 && u >= 0 && u <= 1 && t < toEdge) hits.push_back(t);
    }
  }
  std::sort(hits.begin(), hits.end());
  constexpr float kPast = 0.02f;  // how far past an edge the ground is looked for
  for (float t : hits)
    if (InGround(from + dir * (t + kPast), rockOnly)) return t;
  if (toEdge == std::numeric_limits<float>::max() || groundOnly) return 0;
  return toEdge;
}

void PieceSupports::Draw(SceneObject& piece, Vec2 from, Vec2 dir, float length, float thickness, const char* name,
                         const char* sprite) {
  // From a little inside the piece's picture to a little under the ground it meets.
  const float drawn = length + kOverlap + kIntoGround;
  const Vec2 start = from - dir * kOverlap;
  SceneObject* run = piece.AppendDetachedChild(SceneObject::CreateDetached(name));
  const Vec2 mid = start + dir * (drawn / 2);
  run->SetLocalPosition({mid.x, mid.y, 0});
  run->SetLocalRotation(RunDegrees(dir));
  auto* r = run->AddComponent<SpriteRenderer>();
  r->SpriteName = sprite;
  r->Size = {drawn, thickness};
  r->SortingOrder = kRunOrder;
}

SpriteRenderer* PieceSupports::AddBend(SceneObject& piece, Vec2 at, const SpriteRenderer* look) {
  SceneObject* bend = piece.AppendDetachedChild(SceneObject::CreateDetached("Bend"));
  bend->SetLocalPosition({at.x, at.y, 0});
  auto* r = bend->AddComponent<SpriteRenderer>();
  r->SpriteName = "pipe_bend";
  if (look) r->SortingOrder = look->SortingOrder;
  return r;
}

void PieceSupports::FeedPipe(SceneObject& pipe) const {
  const Vec2 top{0, kLookLift + kPipeTop}, back{0, 1};
  const float length = Reach(pipe.TransformPoint(top), pipe.TransformDirection(back).Normalized());
  if (length > 0) Draw(pipe, top, back, length, kPipeThickness);
}

void PieceSupports::HoldExit(SceneObject& exit) const {
  auto reach = [&](Vec2 from, Vec2 dir) { return Reach(exit.TransformPoint(from), exit.TransformDirection(dir).Normalized()); };
  SceneObject* look = exit.Find("Sprite");
  auto* lookRenderer = look ? look->GetComponent<SpriteRenderer>() : nullptr;
  // The water leaves from the exit's own point. Just under a roof, the mouth drawn over the point would sit in
  // the roof with the water coming out under it: the picture goes down until its mouth is under the roof,
  // so that the pipe comes through it.
  float lift = kLookLift;
  const float roof = Reach(exit.TransformPoint({0, 0}), exit.TransformDirection({0, 1}).Normalized(), true);
  if (roof > 0) lift = std::clamp(roof - kMouthRing, 0.0f, kLookLift);
  if (look) look->SetLocalPosition({look->LocalPosition().x, lift, look->LocalPosition().z});
  const Vec2 inlet{kExitInlet.x, lift + kExitInlet.y};
  const Vec2 farInlet{-inlet.x, inlet.y};
  const Vec2 bendTop = inlet + kBendTop;
  const float near = reach(inlet, {-1, 0}), far = reach(farInlet, {1, 0}), up = reach(bendTop, {0, 1});
  // A way that is 0 long starts in the ground: the picture is held already, so nothing more is drawn.
  if (up + kBendCost < std::min(near, far)) {
    AddBend(exit, {inlet.x + kOverlap, inlet.y}, lookRenderer);
    Draw(exit, bendTop, {0, 1}, up, kExitThickness);
  } else if (far < near) {
    if (lookRenderer) lookRenderer->FlipX = true;
    if (far > 0) Draw(exit, farInlet, {1, 0}, far, kExitThickness);
  } else if (near > 0) {
    Draw(exit, inlet, {-1, 0}, near, kExitThickness);
  }
}

void PieceSupports::StandTower(SceneObject& tower) const {
  SceneObject* look = tower.Find("Sprite");
  if (!look) return;
  const Vec2 at = look->LocalPosition().XY();  // where it rests; held, it sinks onto its stilts
  for (float side : {1.0f, -1.0f}) {
    const Vec2 foot = at + Vec2{kTowerFoot.x * side, kTowerFoot.y}, down = Vec2{kTowerLeg.x * side, kTowerLeg.y}.Normalized();
    const float length = Reach(tower.TransformPoint(foot), tower.TransformDirection(down).Normalized());
    // Up the leg a little further than a pipe's run, as the leg is round at its foot.
    const float up = kStiltOverlap - kOverlap;
    if (length > 0) Draw(tower, foot - down * up, down, length + up, kStiltThickness, "Stilt", "tower_stilt");
  }
}

void PieceSupports::StandHouse(SceneObject& house, Vec2 size) const {
  // The house picture's footing spans most of its width; its outline reaches a little under the base.
  constexpr float kFooting = 0.86f, kUnderBase = 0.05f, kAbove = 0.03f;
  const Vec2 down = house.TransformDirection({0, -1}).Normalized();
  float gap = 0;
  for (float across : {-0.5f, -0.25f, 0.0f, 0.25f, 0.5f}) {
    const float reach = Reach(house.TransformPoint({across * kFooting * size.x, -size.y / 2 + kAbove}), down, true) - kAbove;
    gap = std::max(gap, reach);
  }
  if (gap <= kUnderBase || gap > kLongestPlinth) return;
  SceneObject* plinth = house.AppendDetachedChild(SceneObject::CreateDetached("Plinth"));
  plinth->SetLocalPosition({0, -size.y / 2, 0});
  auto* r = plinth->AddComponent<SpriteRenderer>();
  r->SpriteName = "house_plinth";
  r->Size = {kFooting * size.x, gap + kIntoGround};
  r->SortingOrder = kRunOrder;
}

bool PieceSupports::Clear(Vec2 a, Vec2 b, float pad, const Vec2* own) const {
  const Vec2 lo{std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad}, hi{std::max(a.x, b.x) + pad, std::max(a.y, b.y) + pad};
  for (const Rect& r : m_pieces) {
    if (own && r.Contains(*own)) continue;
    if (r.x < hi.x && lo.x < r.x + r.w && r.y < hi.y && lo.y < r.y + r.h) return false;
  }
  return true;
}

bool PieceSupports::HangEntrance(SceneObject& entrance, Vec2 middle, Vec2 size) const {
  const Vec2 up = entrance.TransformDirection({0, 1}).Normalized();
  Vec2 from[2];
  float length[2];
  for (int i = 0; i < 2; i++) {
    from[i] = middle + Vec2{(i ? 1 : -1) * size.x * kStayAcross, size.y * kStayUp};
    const Vec2 at = entrance.TransformPoint(from[i]);
    length[i] = Reach(at, up, true);
    if (length[i] <= 0 || length[i] > kLongestEntranceRun) return false;
    if (!Clear(at, at + up * length[i], kStayThickness / 2)) return false;
  }
  for (int i = 0; i < 2; i++) Draw(entrance, from[i], {0, 1}, length[i], kStayThickness, "Stay", "pipe_stay");
  return true;
}

void PieceSupports::Arm(SceneObject& level, Vec2 at, Vec2 own, const std::string& name) const {
  constexpr float kHalf = 0.70710678f;
  const Vec2 ways[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-kHalf, kHalf}, {kHalf, kHalf}, {-kHalf, -kHalf}, {kHalf, -kHalf}};
  // Rock first: an arm into dirt hangs in the air once the dirt round its end is dug away.
  for (bool rockOnly : {true, false}) {
    float best = std::numeric_limits<float>::max(), length = 0;
    Vec2 way{};
    for (Vec2 dir : ways) {
      const float reach = Reach(at, dir, true, rockOnly), cost = reach * (dir.x != 0 && dir.y != 0 ? kSlantCost : 1.0f);
      if (reach > 0 && reach <= kLongestArm && cost < best && Clear(at, at + dir * reach, kArmThickness / 2, &own)) {
        best = cost;
        length = reach;
        way = dir;
      }
    }
    if (length > 0) {
      Draw(level, level.InverseTransformPoint(at), way, length, kArmThickness, name.c_str(), "pipe_stay");
      return;
    }
  }
}

void PieceSupports::HoldPivot(SceneObject& platform, SceneObject& level) const {
  SceneObject* look = platform.Find("Sprite");
  auto* picture = look ? look->GetComponent<SpriteRenderer>() : nullptr;
  if (!picture) return;
  SceneObject* hub = platform.AppendDetachedChild(SceneObject::CreateDetached("Pivot"));
  auto* r = hub->AddComponent<SpriteRenderer>();
  r->SpriteName = "platform_pivot";
  r->Size = {kPivotSize, kPivotSize};
  r->SortingOrder = picture->SortingOrder + 1;
  const Vec2 at = platform.Position().XY();
  Arm(level, at, at, platform.Name() + "_Arm");
}

void PieceSupports::HoldRail(const SceneObject& platform, SceneObject& level, const std::vector<Vec2>& rail) const {
  if (rail.size() < 2) return;
  // The two ends' stops and arms are named apart ("_Start", "_End"), so each can be found by its name.
  for (const auto& [end, which] : {std::pair{rail.front(), "_Start"}, std::pair{rail.back(), "_End"}}) {
    SceneObject* stop = level.AppendDetachedChild(SceneObject::CreateDetached(platform.Name() + "_Stop" + which));
    const Vec2 local = level.InverseTransformPoint(end);
    stop->SetLocalPosition({local.x, local.y, 0});
    auto* r = stop->AddComponent<SpriteRenderer>();
    r->SpriteName = "platform_pivot";
    r->Size = {kStopSize, kStopSize};
    r->SortingOrder = kRunOrder;
    Arm(level, end, platform.Position().XY(), platform.Name() + "_Arm" + which);
  }
}

bool PieceSupports::TurnOutlet(SceneObject& entrance, SpriteRenderer* picture, Vec2 foot, Vec2 size, bool rockOnly) const {
  const Vec2 down = entrance.TransformDirection({0, -1}).Normalized();
  if (InGround(entrance.TransformPoint(foot), rockOnly)) return true;
  if (Reach(entrance.TransformPoint(foot), down, false, rockOnly) < kResting) return true;
  const float bore = size.x * kOutletWidth, scale = bore / kBendBore;
  // The bend turns the outlet sideways; its far end is where the run starts.
  const Vec2 turn = Vec2{-kBendTop.x, -kBendTop.y} * scale;
  const Vec2 leftEnd = foot + Vec2{-turn.x, turn.y}, rightEnd = foot + turn;
  auto reach = [&](Vec2 from, Vec2 dir) {
    return Reach(entrance.TransformPoint(from), entrance.TransformDirection(dir).Normalized(), false, rockOnly);
  };
  const float left = reach(leftEnd, {-1, 0}), right = reach(rightEnd, {1, 0});
  const bool toRight = right < left;
  const Vec2 end = toRight ? rightEnd : leftEnd;
  const float length = toRight ? right : left;
  const Vec2 far = end + Vec2{(toRight ? 1.0f : -1.0f) * length, 0};
  // Across the level a run would only clutter it, and one crossing a piece would read as joined to it.
  if (length > kLongestEntranceRun || !Clear(entrance.TransformPoint(foot), entrance.TransformPoint(far), bore)) return false;
  SpriteRenderer* r = AddBend(entrance, end, picture);
  r->Size = {kBendSize * scale, kBendSize * scale};
  r->FlipX = !toRight;
  if (length > 0) Draw(entrance, end, {toRight ? 1.0f : -1.0f, 0}, length, bore + kOutline);
  return true;
}

void PieceSupports::HoldEntrance(SceneObject& entrance) const {
  SceneObject* look = entrance.Find("Sprite");
  auto* picture = look ? look->GetComponent<SpriteRenderer>() : nullptr;
  if (!picture) return;
  const Vec2 size = picture->DrawnSize();
  const Vec2 foot = look->LocalPosition().XY() + Vec2{0, size.y * kOutletFoot};
  // An entrance in dirt, or on it, would be left in the air once the dirt is dug away: carried to rock
  // close by first, through the dirt, and held by the dirt only when no rock is close.
  if (TurnOutlet(entrance, picture, foot, size, true)) return;
  if (TurnOutlet(entrance, picture, foot, size, false)) return;
  HangEntrance(entrance, look->LocalPosition().XY(), size);
}

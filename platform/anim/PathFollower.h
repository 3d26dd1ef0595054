// Moves its object along a path of points: a Catmull-Rom curve through them, or straight lines; open or
// closed. PositionFraction is how far along the path's length the object is (0..1, clamped at both ends);
// Speed is in world units per second along the path (negative runs it backwards), in game time.
//
// The points are in the space of the object's parent (the object's local position), so moving the parent
// carries the whole path. Reaching an end (1 going forward, 0 going back) raises EndReached once and stops
// there (Playing turns false) unless Loop, which goes on from the other end.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Signal.h"

enum class PathMode { CatmullRom = 0, Linear = 1 };

class PathFollower : public Component {
 public:
  std::vector<Vec2> Points;
  PathMode Mode = PathMode::CatmullRom;
  bool Closed = false;
  bool Loop = false;
  float Speed = 1;  // world units per second along the path
  float PositionFraction = 0;
  bool Playing = true;
  bool OrientToPath = false;  // turns the object to face along the path

  Signal<> EndReached;

  // Back to the start (fraction 0), shown at once.
  void Reset();
  // Puts the object at the current fraction now.
  void Apply();
  // A point of the path at a fraction of its length, and its direction there (in the parent's space).
  Vec2 PointAt(float fraction) const;
  Vec2 DirectionAt(float fraction) const;
  float Length() const;
  // Moves on by dt seconds (Update does it each frame).
  void Advance(float dt);

  void Update() override;

 private:
  void Build() const;
  Vec2 Curve(int segment, float u) const;  // on a segment of the curve, u in 0..1
  int SegmentCount() const;

  mutable std::vector<Vec2> m_builtFrom;
  mutable bool m_builtClosed = false;
  mutable PathMode m_builtMode = PathMode::CatmullRom;
  mutable std::vector<float> m_lengths;  // cumulative length at each sample
  mutable std::vector<Vec2> m_samples;
};

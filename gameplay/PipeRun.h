// The pipe drawn behind a level's pour pipes and pipe exits so each looks fed and held: a straight run
// from the piece to the first dirt or rock it meets, or to the edge of the level, drawn under the ground
// so that its end goes into it. A pour pipe's run goes straight back from its top (up, for a pipe that
// pours down); an exit's goes to the nearest ground on the side of its elbow's inlet, on the other side
// (the elbow mirrored), or up through a bend. Only a picture: nothing the water, the finger or the
// physics meets.
#pragma once
#include <vector>

#include "platform/Math.h"

class SceneObject;

class PipeRun {
 public:
  using Outline = std::vector<Vec2>;

  // `ground`: every dirt and rock outline; lo..hi: the level's area; all in the level's space.
  PipeRun(std::vector<Outline> ground, Vec2 lo, Vec2 hi) : m_ground(std::move(ground)), m_lo(lo), m_hi(hi) {}

  // Distance from `from` along the unit direction `dir` to the first ground outline, or to the level's
  // edge past all ground; 0 from inside ground or from outside the area.
  float Reach(Vec2 from, Vec2 dir) const;

  // Adds the run (child "Run") of a pour pipe, whose picture is its child "Sprite".
  void FeedPipe(SceneObject& pipe) const;
  // Adds the run (child "Run", and "Bend" when it goes up) of a pipe exit, whose picture is its child
  // "Sprite"; mirrors the picture when the run goes to the far side.
  void HoldExit(SceneObject& exit) const;

  static constexpr int kRunOrder = 1;          // under the dirt (2) and the rock (3)
  static constexpr float kIntoGround = 0.3f;   // how far a run goes on under the ground it meets
  static constexpr float kBendCost = 0.3f;     // a run up through a bend is taken only when this much shorter

 private:
  bool InGround(Vec2 p) const;
  static void Draw(SceneObject& piece, Vec2 from, Vec2 dir, float length, float thickness);

  std::vector<Outline> m_ground;
  Vec2 m_lo, m_hi;
};

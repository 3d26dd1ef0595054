// What a level draws so its pour pipes look fed and its exits and towers held: straight runs of pipe and
// stilts from the piece to the first dirt or rock they meet, or to the edge of the level, drawn under the
// ground so that their ends go into it. A pour pipe's run goes straight back from its top (up, for a pipe
// that pours down); an exit's goes to the nearest ground on the side of its elbow's inlet, on the other
// side (the elbow mirrored), or up through a bend; an entrance hanging in the air has its outlet turned
// through a bend to ground close by at either side, or else hangs from the ground over it on two stays; a
// tower standing on its pipe gets its two legs carried on down to the ground; a turning platform gets a hub
// at its axle and an arm from the hub to the nearest ground. Dirt can be dug away, so an entrance and an arm
// are carried on to rock (through the dirt, where the run is hidden until it is dug out) when rock is close,
// and held by dirt only when it is not. Only pictures: nothing the water, the finger or the physics meets.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

class SceneObject;
class SpriteRenderer;

class PieceSupports {
 public:
  using Outline = std::vector<Vec2>;

  // `ground`: every dirt and rock outline; lo..hi: the level's area; `pieces`: boxes round the other pieces,
  // which an entrance's run keeps clear of; `rock`: per outline of `ground`, whether it is rock (all of
  // them when left empty); all in the level's space.
  PieceSupports(std::vector<Outline> ground, Vec2 lo, Vec2 hi, std::vector<Rect> pieces = {}, std::vector<bool> rock = {})
      : m_ground(std::move(ground)), m_lo(lo), m_hi(hi), m_pieces(std::move(pieces)), m_rock(std::move(rock)) {
    m_rock.resize(m_ground.size(), true);
  }

  // Distance from `from` along the unit direction `dir` to the first ground it meets (an outline edge with
  // ground past it), or to the level's edge past all ground (0 there too with `groundOnly`); 0 from inside
  // ground or from outside the area. With `rockOnly`, dirt is passed through as if it were air.
  float Reach(Vec2 from, Vec2 dir, bool groundOnly = false, bool rockOnly = false) const;

  // Adds the run (child "Run") of a pour pipe, whose picture is its child "Sprite".
  void FeedPipe(SceneObject& pipe) const;
  // Adds the run (child "Run", and "Bend" when it goes up) of a pipe exit, whose picture is its child
  // "Sprite"; mirrors the picture when the run goes to the far side, and lowers it when the exit is so close
  // under ground that its mouth would be drawn in the ground, until the mouth is under it.
  void HoldExit(SceneObject& exit) const;
  // Adds the run (child "Run", after a bend, child "Bend") that carries a pipe entrance's outlet, the foot of
  // its picture (child "Sprite"), sideways to the nearest rock (or the level's edge) when that is at most
  // kLongestEntranceRun away, also from inside dirt; else to the nearest ground, unless the entrance sits
  // on ground already or is further from it than kLongestEntranceRun. No bend or run crosses another piece.
  // An entrance left in the air that way hangs from the ground over its rim on two stays (children "Stay")
  // when both are at most kLongestEntranceRun long and cross no piece.
  void HoldEntrance(SceneObject& entrance) const;
  // Adds the hub (child "Pivot") a platform turning about its own middle swings on, and the arm (child
  // "<name>_Arm" of `level`, which holds still while the platform turns) from the hub to the nearest rock,
  // or if there is none the nearest dirt, straight above, below, to either side or at 45 degrees (a slanting
  // arm counts kSlantCost times its length), that is at most kLongestArm away and crosses no other piece.
  void HoldPivot(SceneObject& platform, SceneObject& level) const;
  // Adds to `level` a stop at each end of the rail a sliding platform runs on (children "<name>_Stop_Start"
  // and "<name>_Stop_End"), and an arm from each end to the nearest ground as for a pivot ("<name>_Arm_Start",
  // "<name>_Arm_End").
  void HoldRail(const SceneObject& platform, SceneObject& level, const std::vector<Vec2>& rail) const;
  // Adds the stilts (children "Stilt") of a Hold tower whose picture, child "Sprite", stands on its pipe.
  void StandTower(SceneObject& tower) const;
  // Adds a stone plinth (child "Plinth") under a standing house of the given size (its rectangle, centred
  // on the house) whose base is held clear of the ground under it by a slope, so that it does not hover:
  // from the base down into the ground under its lowest part, when that is at most kLongestPlinth down.
  void StandHouse(SceneObject& house, Vec2 size) const;

  static constexpr int kRunOrder = 1;          // under the dirt (2) and the rock (3)
  static constexpr float kIntoGround = 0.3f;   // how far a run goes on under the ground it meets
  static constexpr float kBendCost = 0.3f;     // a run up through a bend is taken only when this much shorter
  static constexpr float kResting = 0.15f;     // an entrance this close above ground sits on it
  static constexpr float kLongestEntranceRun = 2.0f;  // the longest run or stay an entrance is held by
  static constexpr float kLongestArm = 3.0f;          // the longest arm of a hub or a rail's end
  static constexpr float kSlantCost = 1.25f;          // how much longer a slanting arm looks than a straight one
  static constexpr float kLongestPlinth = 0.4f;       // the deepest gap under a house a plinth fills

 private:
  bool InGround(Vec2 p, bool rockOnly = false) const;
  static void Draw(SceneObject& piece, Vec2 from, Vec2 dir, float length, float thickness,
                   const char* name = "Run", const char* sprite = "pipe_run");
  // The bend picture that turns a piece's outlet toward its run, drawn with the piece's own picture.
  static SpriteRenderer* AddBend(SceneObject& piece, Vec2 at, const SpriteRenderer* look);

  // Whether the box round a..b, grown by pad, meets none of the pieces (but one holding `own`, the piece
  // the support belongs to).
  bool Clear(Vec2 a, Vec2 b, float pad, const Vec2* own = nullptr) const;
  bool HangEntrance(SceneObject& entrance, Vec2 middle, Vec2 size) const;
  // The bend and the run that turn an entrance's outlet at `foot` sideways to the nearest ground (rock or
  // the level's edge only, with `rockOnly`); true when the entrance is held that way or rests on such ground
  // already.
  bool TurnOutlet(SceneObject& entrance, SpriteRenderer* picture, Vec2 foot, Vec2 size, bool rockOnly) const;
  // An arm (child `name` of `level`) from `at` to the nearest ground along the level's axes, at most
  // kLongestArm away, whose way crosses no piece but the one holding `own`.
  void Arm(SceneObject& level, Vec2 at, Vec2 own, const std::string& name) const;

  std::vector<Outline> m_ground;
  Vec2 m_lo, m_hi;
  std::vector<Rect> m_pieces;
  std::vector<bool> m_rock;
};

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "LevelPieces.h"
#include "gameplay/LevelMap.h"
#include "gameplay/PieceSupports.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

using namespace pieces;

namespace {

TEST(PieceSupportsTest, ReachStopsAtTheFirstGroundOrTheEdge) {
  // A 10 x 10 area with a square block in the middle, a cup hanging open side down over the right, and an
  // outline that folds back on itself at the lower left (as a slit traced into dirt does): air on both sides.
  const PieceSupports run({{{4, 4}, {6, 4}, {6, 6}, {4, 6}},
                     {{7, 9}, {9, 9}, {9, 7}, {8.5f, 7}, {8.5f, 8.5f}, {7.5f, 8.5f}, {7.5f, 7}, {7, 7}},
                     {{1.5f, 2}, {2.5f, 2}, {1.5f, 2}}},
                    {0, 0}, {10, 10});
  struct Case {
    const char* what;
    Vec2 from, dir;
    float reach;
    bool groundOnly = false;
  } cases[] = {
      {"up into the block", {5, 1}, {0, 1}, 3},
      {"sideways into the block", {1, 5}, {1, 0}, 3},
      {"past the block to the edge", {1, 1}, {0, 1}, 9},
      {"slanting past the block to the edge", {1, 6.5f}, {0.6f, 0.8f}, 4.375f},
      {"up into the hollow of the cup, to its inside", {8, 2}, {0, 1}, 6.5f},
      {"from inside ground", {5, 5}, {0, 1}, 0},
      {"from outside the area", {-1, 5}, {1, 0}, 0},
      {"through an edge with air on both sides", {2, 1}, {0, 1}, 9},
      {"up into the block, ground only", {5, 1}, {0, 1}, 3, true},
      {"past the block to the edge, ground only", {1, 1}, {0, 1}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(run.Reach(c.from, c.dir, c.groundOnly), c.reach, 1e-4f);
  }
}

json GroundBox(int id, const char* name, const char* type, float x, float y, float w, float h) {
  json o = Obj(id, name, type, x, y, 0, 0);
  o["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", w}, {"y", 0}}, {{"x", w}, {"y", h}}, {{"x", 0}, {"y", h}}});
  return o;
}

json RockBox(int id, const char* name, float x, float y, float w, float h) { return GroundBox(id, name, "Rock", x, y, w, h); }

// The far end of a piece's run in the level, map pixels.
Vec2 RunEnd(SceneObject* piece, const char* child = "Run") {
  SceneObject* run = piece->Find(child);
  if (!run) return {-1, -1};
  const float length = run->GetComponent<SpriteRenderer>()->Size.x;
  const Vec2 end = run->Position().XY() + run->TransformDirection({1, 0}) * (length / 2);
  return {end.x * LevelMap::kPixelsPerUnit + LevelMap::kWidth / 2.0f, LevelMap::kHeight / 2.0f - end.y * LevelMap::kPixelsPerUnit};
}

TEST(PieceSupportsTest, PipesAreFedAndExitsEntrancesAndTowersHeldByTheNearestGround) {
  const float into = PieceSupports::kIntoGround * LevelMap::kPixelsPerUnit;
  auto root = LevelMap::Build(
      Map({RockBox(1, "Overhang", 0, 100, 300, 60),    // over the first pipe
           RockBox(2, "WallLeft", 0, 900, 200, 200),   // just left of the first exit
           RockBox(3, "WallRight", 880, 600, 200, 400),  // just right of the second
           RockBox(4, "Ceiling", 380, 1200, 300, 40),  // just over the third, open at both sides
           Pipe(5, "UnderRock", 150, 330, "Cut"), Pipe(6, "InTheSky", 700, 330, "Cut"), Pipe(7, "Towered", 900, 330, "Hold"),
           Obj(8, "Tower", "WaterTower", 840, 60, 120, 200, {Prop("pipe", "string", "Towered")}),
           Point(9, "ExitLeft", "PipeExit", 320, 1000), Point(10, "ExitRight", "PipeExit", 700, 700),
           Point(11, "ExitUp", "PipeExit", 560, 1400),
           Obj(12, "Hanging", "PipeEntrance", 760, 880, 100, 40, {Prop("exitPipes", "string", "ExitUp")}),
           Obj(13, "OnRock", "PipeEntrance", 450, 1160, 120, 40, {Prop("exitPipes", "string", "ExitUp")})}),
      "runs.tmj", "runs");

  // A pipe's run goes up from the top of its picture, into the rock over it or out of the top.
  SceneObject* underRock = root->Find("UnderRock");
  EXPECT_NEAR(RunEnd(underRock).x, 150, 0.01f);
  EXPECT_NEAR(RunEnd(underRock).y, 160 - into, 0.5f);
  EXPECT_NEAR(RunEnd(root->Find("InTheSky")).y, -into, 0.5f);
  EXPECT_EQ(root->Find("Towered/Run"), nullptr) << "the tower stands on it";

  // The tower on that pipe stands on stilts: its right leg carried on down to the wall under it.
  SceneObject* tower = root->Find("Tower");
  std::vector<SceneObject*> stilts;
  for (SceneObject* child : tower->Children())
    if (child->Name() == "Stilt") stilts.push_back(child);
  ASSERT_EQ(stilts.size(), 2u);
  SceneObject* rightStilt = stilts[0]->Position().x > stilts[1]->Position().x ? stilts[0] : stilts[1];
  const float length = rightStilt->GetComponent<SpriteRenderer>()->Size.x;
  const Vec2 foot = rightStilt->Position().XY() + rightStilt->TransformDirection({1, 0}) * (length / 2);
  EXPECT_NEAR(LevelMap::kHeight / 2.0f - foot.y * LevelMap::kPixelsPerUnit, 600 + into * 0.99f, 1);

  // Exits: the inlet's own side, the far side (the elbow mirrored) or up through a bend, whichever
  // ground is nearest.
  SceneObject* left = root->Find("ExitLeft");
  EXPECT_NEAR(RunEnd(left).x, 200 - into, 0.5f);
  EXPECT_FALSE(left->Find("Sprite")->GetComponent<SpriteRenderer>()->FlipX);
  SceneObject* right = root->Find("ExitRight");
  EXPECT_NEAR(RunEnd(right).x, 880 + into, 0.5f);
  EXPECT_TRUE(right->Find("Sprite")->GetComponent<SpriteRenderer>()->FlipX);
  SceneObject* up = root->Find("ExitUp");
  ASSERT_NE(up->Find("Bend"), nullptr);
  EXPECT_NEAR(RunEnd(up).y, 1240 - into, 0.5f);
  EXPECT_EQ(left->Find("Bend"), nullptr);

  // An entrance in the air has its outlet turned to the wall beside it; one that sits on rock is held.
  SceneObject* hanging = root->Find("Hanging");
  ASSERT_NE(hanging->Find("Bend"), nullptr);
  EXPECT_NEAR(RunEnd(hanging).x, 880 + into, 0.5f);
  EXPECT_EQ(root->Find("OnRock/Bend"), nullptr);
  EXPECT_EQ(root->Find("OnRock/Run"), nullptr);

  // Pictures only: nothing the water or the physics can meet.
  for (SceneObject* stilt : stilts) EXPECT_TRUE(stilt->GetComponents<Collider>().empty());
  for (const char* piece : {"UnderRock", "InTheSky", "ExitLeft", "ExitRight", "ExitUp", "Hanging"})
    for (SceneObject* part : {root->Find(piece)->Find("Run"), root->Find(piece)->Find("Bend")})
      if (part) {
        EXPECT_TRUE(part->GetComponents<Collider>().empty()) << piece << "/" << part->Name();
      }
}

// Dirt is dug away, and what it held would then hang in the air: an entrance buried in dirt is carried
// through it to the rock beside it, and a rail's end is braced to rock at a slant rather than hung from the
// dirt straight over it; with no rock close by, the dirt holds them as before.
TEST(PieceSupportsTest, PiecesInOrUnderDirtAreCarriedOnToRockNearBy) {
  const float into = PieceSupports::kIntoGround * LevelMap::kPixelsPerUnit;
  auto root = LevelMap::Build(
      Map({GroundBox(1, "Dirt", "Dirt", 0, 420, 1080, 480), RockBox(2, "Wall", 620, 300, 80, 600),
           // Buried in the dirt: the wall 0.7 to its right, the level's edge 4 to its left.
           Obj(3, "Buried", "PipeEntrance", 420, 700, 172, 60, {Prop("exitPipes", "string", "Out")}),
           // Buried with neither rock nor the edge within 2: the dirt holds it.
           Obj(4, "DeepInDirt", "PipeEntrance", 200, 500, 120, 40, {Prop("exitPipes", "string", "Out")}),
           Point(5, "Out", "PipeExit", 540, 1700),
           // A rail ending 2.4 under the dirt and 0.7 down and right of a rock block's corner.
           RockBox(6, "Block", 800, 1000, 170, 70), Polyline(7, "Path", "Path", 700, 1000, {{0, 0}, {300, 140}}),
           Obj(8, "Slider", "Platform", 600, 985, 200, 30, {Prop("path", "string", "Path")})}),
      "dug.tmj", "dug");

  SceneObject* buried = root->Find("Buried");
  ASSERT_NE(buried->Find("Bend"), nullptr);
  EXPECT_FALSE(buried->Find("Bend")->GetComponent<SpriteRenderer>()->FlipX) << "turned to the wall on its right";
  EXPECT_NEAR(RunEnd(buried).x, 620 + into, 0.5f);
  EXPECT_EQ(root->Find("DeepInDirt/Bend"), nullptr);
  EXPECT_EQ(root->Find("DeepInDirt/Run"), nullptr);

  // The rail's far end, at (1000, 1140): braced up and to the left into the block's lower right corner.
  SceneObject* farArm = root->Find("Slider_Arm_End");
  ASSERT_NE(farArm, nullptr);
  const Vec2 dir = farArm->TransformDirection({1, 0});
  EXPECT_NEAR(dir.x, -0.7071f, 1e-3f);
  EXPECT_NEAR(dir.y, 0.7071f, 1e-3f) << "up and to the left, to the rock";
  EXPECT_LT(farArm->GetComponent<SpriteRenderer>()->Size.x, 1.5f) << "not the 2.4 up to the dirt";
}

}  // namespace

TEST(PieceSupportsTest, EntrancesHangAndTurningPlatformsSwingOnArmsThatCrossNoOtherPiece) {
  const float into = PieceSupports::kIntoGround * LevelMap::kPixelsPerUnit;
  auto root = LevelMap::Build(
      Map({RockBox(1, "Ceiling", 0, 600, 1080, 40), RockBox(2, "Wall", 900, 1000, 40, 400),
           RockBox(3, "Shelf", 600, 860, 200, 40), RockBox(4, "Sill", 600, 1460, 200, 40),
           Point(5, "Out", "PipeExit", 540, 1700),
           // Too far from either side for a run from the outlet: both hang from the ceiling, unless a piece is in the way.
           Obj(6, "Hung", "PipeEntrance", 230, 700, 200, 50, {Prop("exitPipes", "string", "Out")}),
           Obj(7, "Blocked", "PipeEntrance", 650, 700, 200, 50, {Prop("exitPipes", "string", "Out")}),
           Obj(8, "InTheWay", "Gem", 640, 650, 40, 40),
           // Ground 2.0 to the right (behind a gem), 2.6 below and 3.0 above the flap's middle.
           Obj(9, "Flap", "AnimPlatform", 600, 1180, 200, 40, {Prop("turn", "float", 90)}),
           Obj(10, "Guard", "Gem", 820, 1180, 40, 40),
           // One that slides instead runs on a rail from where it is to where it goes, over a floor.
           Obj(11, "Slider", "AnimPlatform", 100, 1300, 100, 40, {Prop("moveX", "float", 200)}),
           RockBox(12, "Floor", 0, 1500, 400, 40)}),
      "hang.tmj", "hang");

  std::vector<Vec2> ends;
  for (SceneObject* child : root->Find("Hung")->Children())
    if (child->Name() == "Stay") {
      const float length = child->GetComponent<SpriteRenderer>()->Size.x;
      const Vec2 end = child->Position().XY() + child->TransformDirection({1, 0}) * (length / 2);
      ends.push_back({end.x * LevelMap::kPixelsPerUnit + LevelMap::kWidth / 2.0f, LevelMap::kHeight / 2.0f - end.y * LevelMap::kPixelsPerUnit});
    }
  ASSERT_EQ(ends.size(), 2u);
  if (ends[0].x > ends[1].x) std::swap(ends[0], ends[1]);
  EXPECT_NEAR(ends[0].x, 250, 0.5f);
  EXPECT_NEAR(ends[1].x, 410, 0.5f);
  for (Vec2 end : ends) EXPECT_NEAR(end.y, 640 - into, 0.5f);
  EXPECT_EQ(root->Find("Hung/Run"), nullptr);
  EXPECT_EQ(root->Find("Blocked/Stay"), nullptr) << "a stay would cross the gem";
  EXPECT_EQ(root->Find("Blocked/Run"), nullptr);

  // The flap's arm takes the nearest ground its way does not cross a piece to, and holds still in the level.
  SceneObject* flap = root->Find("Flap");
  ASSERT_NE(flap->Find("Pivot"), nullptr);
  EXPECT_EQ(flap->Find("Flap_Arm"), nullptr);
  EXPECT_NEAR(RunEnd(root.get(), "Flap_Arm").x, 700, 0.5f);
  EXPECT_NEAR(RunEnd(root.get(), "Flap_Arm").y, 1460 + into, 0.5f);

  EXPECT_EQ(root->Find("Slider/Pivot"), nullptr);
  ASSERT_NE(root->Find("Slider_Rail_1"), nullptr);
  EXPECT_NEAR(root->Find("Slider_Rail_1")->GetComponent<SpriteRenderer>()->Size.x, 2.0f, 1e-4f);
  // Each end of the rail has a stop and an arm down to the floor, named for the end.
  for (const auto& [end, x] : {std::pair{"Start", 150.0f}, std::pair{"End", 350.0f}}) {
    SCOPED_TRACE(end);
    ASSERT_NE(root->Find(std::string("Slider_Stop_") + end), nullptr);
    EXPECT_NEAR(RunEnd(root.get(), ("Slider_Arm_" + std::string(end)).c_str()).x, x, 0.5f);
    EXPECT_NEAR(RunEnd(root.get(), ("Slider_Arm_" + std::string(end)).c_str()).y, 1500 + into, 0.5f);
  }

  for (SceneObject* part : {root->Find("Hung/Stay"), root->Find("Flap/Pivot"), root->Find("Flap_Arm")})
    EXPECT_TRUE(part->GetComponents<Collider>().empty()) << part->Name();
}

// An exit's water leaves from its point, under the mouth of its picture. Just under a roof the mouth was
// drawn in the roof, the water coming out under it (rows 22, 31, 45): the picture goes down until the mouth
// is under the roof; one with room under the roof, or in the open, keeps its place.
TEST(PieceSupportsTest, AnExitJustUnderARoofHasItsMouthUnderIt) {
  auto root = LevelMap::Build(Map({RockBox(1, "Roof", 0, 1000, 700, 40), Point(2, "Close", "PipeExit", 200, 1060),
                                   Point(3, "Roomy", "PipeExit", 500, 1100), Point(4, "Open", "PipeExit", 900, 1060)}),
                              "roof.tmj", "roof");
  const float roofUnder = 1040;
  struct Case {
    const char* name;
    float mouthY;  // map pixels
  } cases[] = {{"Close", roofUnder + 18}, {"Roomy", 1100 - 30}, {"Open", 1060 - 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* look = root->Find(std::string(c.name) + "/Sprite");
    ASSERT_NE(look, nullptr);
    EXPECT_NEAR(LevelMap::kHeight / 2.0f - look->Position().y * LevelMap::kPixelsPerUnit, c.mouthY, 0.5f);
  }
}

// A house's picture stands on its base: drawn from the foot of the house's rectangle, not from its middle
// (it hovered half a house over the floor); a floating house's picture, on its cloud, is centred.
TEST(PieceSupportsTest, AHouseStandsOnTheFootOfItsRectangleAndAFloatingOneIsCentred) {
  auto root = LevelMap::Build(Map({Obj(1, "Standing", "House", 100, 1300, 180, 200, {Prop("waterToPutOutFire", "int", 5)}),
                                   Obj(2, "Floating", "House", 600, 1300, 180, 200,
                                       {Prop("waterToPutOutFire", "int", 5), Prop("isFloatingHouse", "bool", true)})}),
                              "houses.tmj", "houses");
  auto mapY = [](SceneObject* o) { return LevelMap::kHeight / 2.0f - o->Position().y * LevelMap::kPixelsPerUnit; };
  EXPECT_NEAR(mapY(root->Find("Standing/Sprite")), 1500, 0.5f);
  EXPECT_NEAR(mapY(root->Find("Floating/Sprite")), 1400, 0.5f);
}

// A house on a slope would hover over the low side: a plinth under it fills the wedge down into the
// ground; a house standing flat on the ground, or floating, gets none.
TEST(PieceSupportsTest, AHouseOverASlopeStandsOnAPlinth) {
  json slope = Obj(1, "Slope", "Rock", 0, 1500, 0, 0);
  slope["polygon"] = json::array({{{"x", 0}, {"y", 0}}, {{"x", 1080}, {"y", 60}}, {{"x", 1080}, {"y", 200}}, {{"x", 0}, {"y", 200}}});
  auto root = LevelMap::Build(
      Map({slope, RockBox(2, "Flat", 700, 1200, 300, 40),
           // Its base at the slope's height under its left side: the right side is 10 px over the rock.
           Obj(3, "OnSlope", "House", 100, 1325, 180, 180, {Prop("waterToPutOutFire", "int", 5)}),
           Obj(4, "OnFlat", "House", 760, 1020, 180, 180, {Prop("waterToPutOutFire", "int", 5)}),
           Obj(5, "Floating", "House", 400, 1100, 180, 180,
               {Prop("waterToPutOutFire", "int", 5), Prop("isFloatingHouse", "bool", true)})}),
      "slope.tmj", "slope");
  SceneObject* plinth = root->Find("OnSlope/Plinth");
  ASSERT_NE(plinth, nullptr);
  EXPECT_NEAR(LevelMap::kHeight / 2.0f - plinth->Position().y * LevelMap::kPixelsPerUnit, 1505, 0.5f) << "from the base";
  const float depth = plinth->GetComponent<SpriteRenderer>()->Size.y - PieceSupports::kIntoGround;
  EXPECT_NEAR(depth * LevelMap::kPixelsPerUnit, 1500 + 60 * (100 + 0.93f * 180) / 1080 - 1505, 1.0f) << "to the slope under its low end";
  EXPECT_TRUE(plinth->GetComponents<Collider>().empty());
  EXPECT_EQ(root->Find("OnFlat/Plinth"), nullptr);
  EXPECT_EQ(root->Find("Floating/Plinth"), nullptr);
}

// A house stacked close under another has its fire bar halfway up the gap between them, not over the upper
// house's picture; a house with room over it keeps its bar 35 px over its roof.
TEST(PieceSupportsTest, AStackedHousesFireBarSitsInTheGapUnderTheHouseOverIt) {
  auto house = [](int id, const char* name, float x, float y, float w, float h, bool floating) {
    return Obj(id, name, "House", x, y, w, h, {Prop("waterToPutOutFire", "int", 5), Prop("isFloatingHouse", "bool", floating)});
  };
  auto root = LevelMap::Build(Map({house(1, "Upper", 110, 1160, 150, 130, true), house(2, "Lower", 90, 1330, 190, 170, false),
                                   house(3, "HighUpper", 610, 1000, 150, 130, true), house(4, "Roomy", 600, 1330, 180, 170, false)}),
                              "stack.tmj", "stack");
  auto mapY = [](SceneObject* o) { return LevelMap::kHeight / 2.0f - o->Position().y * LevelMap::kPixelsPerUnit; };
  struct Case {
    const char* bar;
    float y;
  } cases[] = {{"Lower/FireBar", 1330 - 20}, {"Upper/FireBar", 1160 - 35}, {"Roomy/FireBar", 1330 - 35}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    ASSERT_NE(root->Find(c.bar), nullptr);
    EXPECT_NEAR(mapY(root->Find(c.bar)), c.y, 0.5f);
  }
}

#include <gtest/gtest.h>

#include "LevelPieces.h"
#include "gameplay/DigGuide.h"
#include "platform/anim/PathFollower.h"
#include "platform/render/SpriteRenderer.h"

using namespace pieces;

namespace {

class DigGuideTest : public LevelPieces {
 protected:
  // An L-shaped stroke of 640 map pixels (6.4 units), the finger at 8 units a second: 0.8 s a run.
  DigGuide* PlayGuide() {
    Play(Map({Polyline(1, "Guide", "DigGuide", 200, 400, {{0, 0}, {0, 320}, {320, 320}}, {Prop("speed", "float", 8.0f)})}));
    return Get<DigGuide>("Guide");
  }
  static Vec2 At(SceneObject* o) { return o->Position().XY(); }
};

TEST_F(DigGuideTest, DotsLieAlongTheStrokeAndTheFingerRunsItAgainAndAgain) {
  DigGuide* guide = PlayGuide();
  ASSERT_NE(guide, nullptr);
  std::vector<SceneObject*> dots;
  for (SceneObject* c : guide->Object()->Children())
    if (c->Name() == "Dot") dots.push_back(c);
  ASSERT_EQ(dots.size(), 21u);  // one every 0.32 units, both ends included
  EXPECT_LT(Vec2::Distance(At(dots.front()), LevelMap::MapToWorld({200, 400})), 1e-3f);
  EXPECT_LT(Vec2::Distance(At(dots[10]), LevelMap::MapToWorld({200, 720})), 1e-3f);  // the corner
  EXPECT_LT(Vec2::Distance(At(dots.back()), LevelMap::MapToWorld({520, 720})), 1e-3f);

  PathFollower* finger = guide->Finger.Get();
  ASSERT_NE(finger, nullptr);
  Seconds(0.4f);
  EXPECT_LT(Vec2::Distance(At(finger->Object()), LevelMap::MapToWorld({200, 720})), 0.2f);
  Seconds(0.6f);  // at the end, resting
  EXPECT_FALSE(finger->Playing);
  EXPECT_LT(Vec2::Distance(At(finger->Object()), LevelMap::MapToWorld({520, 720})), 1e-3f);
  Seconds(0.35f);  // rested 0.5 s, off again from the start
  EXPECT_TRUE(finger->Playing);
  EXPECT_LT(Vec2::Distance(At(finger->Object()), LevelMap::MapToWorld({200, 400})), 0.8f);
}

TEST_F(DigGuideTest, TheFirstDigFadesItOutForTheRestOfThePlayAndARebuildBringsItBack) {
  DigGuide* guide = PlayGuide();
  ASSERT_NE(guide, nullptr);
  Seconds(1);
  EXPECT_TRUE(guide->Object()->ActiveSelf());  // no dig, no fade
  EXPECT_FLOAT_EQ(guide->Alpha(), 1);

  m_game->OnBeforeStamp({0, 0, 0}, {0.5f, 0, 0});
  SpriteRenderer* dot = guide->Object()->Find("Dot")->GetComponent<SpriteRenderer>();
  Seconds(0.15f);
  EXPECT_NEAR(guide->Alpha(), 0.5f, 0.07f);
  EXPECT_NEAR(dot->Color.a, 0.85f * guide->Alpha(), 1e-4f);
  m_game->OnBeforeStamp({0, 0, 0}, {0.5f, 0, 0});  // more digging does not start it over
  Seconds(0.2f);
  EXPECT_FALSE(guide->Object()->ActiveSelf());
  m_game->OnBeforeStamp({0, 0, 0}, {0.5f, 0, 0});
  Seconds(1);
  EXPECT_FALSE(guide->Object()->ActiveSelf());

  DigGuide* again = PlayGuide();  // the level built anew, as a retry does
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Object()->ActiveSelf());
  EXPECT_FALSE(again->Dismissed());
  EXPECT_FLOAT_EQ(again->Object()->Find("Dot")->GetComponent<SpriteRenderer>()->Color.a, 0.85f);
}

}  // namespace

#include <gtest/gtest.h>

#include "LevelPieces.h"
#include "framework/TransformExtension.h"
#include "gameplay/OnFireFinish.h"
#include "platform/anim/Animation.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/water/WaterSpawner.h"

using namespace pieces;

namespace {

class OnFireFinishTest : public LevelPieces {
 protected:
  OnFireFinish* PlayHouse(int need) {
    Play(Map({House(1, "House", 440, 1300, need)}));
    return Get<OnFireFinish>("House");
  }
  // A contact as the house sees it: the other side's object and collider.
  static Collision From(Collider* water, OnFireFinish* house) {
    Collision c;
    c.collider = water;
    c.otherCollider = house->Object()->GetComponent<Collider>();
    c.object = water->Object();
    return c;
  }
  static int SmokePuffs(OnFireFinish* house) {
    int n = 0;
    for (SceneObject* c : house->Object()->Children()) n += c->Name() == "Smoke";
    return n;
  }
};

TEST_F(OnFireFinishTest, ThreeUnitsShrinkTheBarPuffSmokeThenPutTheFireOutAndWin) {
  OnFireFinish* house = PlayHouse(3);
  SceneObject* bar = house->fillContainer.Get();
  ASSERT_TRUE(bar && house->fillObject && house->FireFx());
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_TRUE(house->FireFx()->Object()->ActiveInHierarchy());
  Seconds(1);

  house->PutOutFire();
  EXPECT_TRUE(bar->ActiveSelf());
  EXPECT_NEAR(house->fillObject->LocalScale().x, 2.0f / 3.0f, 1e-5);
  EXPECT_EQ(SmokePuffs(house), 1);
  house->PutOutFire();  // within 0.8 s of the last puff: no new one
  EXPECT_EQ(SmokePuffs(house), 1);
  EXPECT_EQ(m_game->GameState, GameState::Gaming);

  house->PutOutFire();
  EXPECT_TRUE(house->IsFirPutOut());
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_FALSE(house->FireFx()->Object()->ActiveSelf());
  EXPECT_TRUE(house->housePutOutFireAnim->IsPlaying());
  for (SceneObject* o : TransformExtension::GetAllChildren(house->Object())) EXPECT_EQ(o->Layer(), 16) << o->Path();
  EXPECT_EQ(m_game->FinishCount, 1);
  EXPECT_EQ(m_game->GameState, GameState::Result);

  // Units still on their way from the put-out-fire power change nothing and never count it twice.
  for (int i = 0; i < 5; i++) house->PutOutFire();
  EXPECT_EQ(house->Water(), 3);
  EXPECT_EQ(m_game->FinishCount, 1);
  Seconds(3.5f);  // the smoke puff removed itself
  EXPECT_EQ(SmokePuffs(house), 0);
}

TEST_F(OnFireFinishTest, TheFireGoesOutAtItsNeedAndNotBefore) {
  struct Case { int need, units; bool out; int water, remain; };
  for (Case c : {Case{0, 1, true, 1, 0}, Case{3, 2, false, 2, 1}, Case{5, 5, true, 5, 0}, Case{2, 4, true, 2, 0}}) {
    OnFireFinish* house = PlayHouse(c.need);
    for (int i = 0; i < c.units; i++) house->PutOutFire();
    EXPECT_EQ(house->IsFirPutOut(), c.out) << c.need << " " << c.units;
    EXPECT_EQ(house->Water(), c.water) << c.need << " " << c.units;
    EXPECT_EQ(house->Remain(), c.remain) << c.need << " " << c.units;
  }
}

TEST_F(OnFireFinishTest, OnATwoHouseLevelOnlyTheSecondFireWins) {
  Play(Map({House(1, "Left", 140, 1300, 1), House(2, "Right", 740, 1300, 1)}));
  EXPECT_EQ(m_game->Level->FinishNum, 2);
  Get<OnFireFinish>("Left")->PutOutFire();
  EXPECT_EQ(m_game->GameState, GameState::Gaming);
  Get<OnFireFinish>("Right")->PutOutFire();
  EXPECT_EQ(m_game->FinishCount, 2);
  EXPECT_EQ(m_game->GameState, GameState::Result);
}

TEST_F(OnFireFinishTest, FirstContactsConsumeAtOnceAndRestingWaterGivesOneUnitPerInterval) {
  OnFireFinish* house = PlayHouse(100);
  const Vec2 away{-4, 8};  // the contacts are handed to the house; these particles fall nowhere near it

  // Three particles arriving on the same step: three units, each particle out of play.
  for (int i = 0; i < 3; i++) {
    WaterParticle* p = Drop(away);
    house->OnCollisionEnter(From(p, house));
    EXPECT_FALSE(p->Object()->ActiveSelf());
    EXPECT_FLOAT_EQ(p->Object()->Position().x, 16.0f);
  }
  EXPECT_EQ(house->Water(), 3);

  // Two particles pressed against it for 12 frames (0.2 s): one unit per 0.05 s for the whole house.
  for (int frame = 0; frame < 12; frame++) {
    for (int i = 0; i < 2; i++) house->OnCollisionStay(From(Drop(away), house));
    Frames(1);
  }
  int stayed = house->Water() - 3;
  EXPECT_GE(stayed, 3);
  EXPECT_LE(stayed, 4);  // 0.2 s / 0.05 s, out of 24 continued contacts

  // Only water counts.
  auto* rock = SceneObject::Create("Rock")->AddComponent<WaterParticle>();  // a collider on layer 0
  int before = house->Water();
  house->OnCollisionEnter(From(rock, house));
  EXPECT_EQ(house->Water(), before);
  EXPECT_TRUE(rock->Object()->ActiveSelf());
}

TEST_F(OnFireFinishTest, PouredWaterPutsItOutThenFallsThroughIt) {
  Play(Map({House(1, "House", 440, 1300, 3), Pipe(2, "WaterPipe", 540, 1000, "Tap", 20)}));
  auto* house = Get<OnFireFinish>("House");
  m_game->OnPointerUp({});
  Seconds(2.5f);
  EXPECT_TRUE(house->IsFirPutOut());
  EXPECT_EQ(house->Water(), 3);
  float bottom = house->Object()->Position().y - 1.0f;
  int below = 0;
  for (WaterParticle* p : WaterSystem::Get()->Particles()) below += p->Position().y < bottom;
  EXPECT_GE(below, 12);
}

TEST_F(OnFireFinishTest, RecycledParticlesStillReachTheHouse) {
  // Ten particles at a time: the second pour reuses the pooled objects the house consumed.
  Play(Map({House(1, "House", 440, 1300, 20), Pipe(2, "WaterPipe", 540, 1000, "Tap", 10)}));
  auto* house = Get<OnFireFinish>("House");
  auto* spawner = Find("WaterPipe")->GetComponent<WaterSpawner>();
  spawner->Start();
  Seconds(1.5f);
  ASSERT_EQ(house->Water(), 10);
  int pool = WaterSystem::Get()->PoolSize();
  spawner->Start();
  Seconds(1.5f);
  EXPECT_EQ(WaterSystem::Get()->PoolSize(), pool);
  EXPECT_TRUE(house->IsFirPutOut());
}

}  // namespace

/*
 * Plays levels through the game controller on small maps that the tests write themselves. Each
 * test puts tables, level references and maps into a scratch folder, stores a player group and
 * perhaps a level number, and then starts the controller, which reads them on its way into play.
 * Direct calls and stepped time drive the game from there, and the checks look at the controller,
 * the stored level number, the popup last opened and the log. Some tests build a level straight
 * from a map, beside the controller's own.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "GameFixture.h"
#include "LevelPieces.h"
#include "data/AttrName.h"
#include "gameplay/GamePlay.h"
#include "gameplay/Gem.h"
#include "gameplay/Hint.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/LevelAutomation.h"
#include "gameplay/LevelMap.h"
#include "gameplay/OnFireFinish.h"
#include "platform/Prefab.h"
#include "platform/anim/PathFollower.h"
#include "platform/ui/PointerHandler.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"
#include "screens/UIManager.h"

using nlohmann::json;

namespace {

using pieces::Obj;
using pieces::Prop;

// Polygon points are offsets from the object's position, in map pixels. Here they make a triangle
// 300 wide and 100 high, and the type also serves as the name.
json Polygon(int id, const char* type, float x, float y) {
  json o = Obj(id, type, type, x, y, 0, 0);
  o["polygon"] = {{{"x", 0}, {"y", 0}}, {{"x", 300}, {"y", 0}}, {{"x", 300}, {"y", 100}}};
  return o;
}

// The stroke runs 300 pixels straight down, which is 3 world units. All hints share the same
// height, so tests tell them apart by x.
json HintAt(int id, int num, float x) {
  json o = Obj(id, "Hint", "Hint", x, 500, 0, 0, {Prop("Num", "int", num)});
  o["polyline"] = {{{"x", 0}, {"y", 0}}, {{"x", 0}, {"y", 300}}};
  return o;
}

// The map is 27 by 48 tiles of 40 pixels, so 1080 by 1920. All objects sit in one layer, and tests
// that change a finished map reach them through layers[0].
json Map(std::vector<json> objects) {
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", 27}, {"height", 48},
          {"tilewidth", 40}, {"tileheight", 40},
          {"layers", {{{"type", "objectgroup"}, {"name", "pieces"}, {"objects", objects}}}}};
}

// One house needing a single unit, and a pipe.
json HouseMap() {
  // The house covers x 440 to 640 and the pipe sits above its middle at 540, so poured water falls
  // onto it. The house is object 0 of the layer, which the broken map test relies on.
  json pipe = Obj(2, "WaterPipe_1", "WaterPipe", 540, 300, 0, 0);
  pipe["point"] = true;
  return Map({Obj(1, "House_1", "House", 440, 1300, 200, 200, {Prop("waterToPutOutFire", "int", 1)}), pipe});
}

// Gives each test its own resource folder and water system, and the means to write level files and
// start the controller on them.
class GamePlayTest : public GameFixture {
 protected:
  // The order matters: theme and skins are loaded while the root still points at the source tree's
  // Resources, since the scratch folder has no such files. The level cache is cleared because
  // tests reuse the map names a, b and c with different contents.
  void SetUp() override {
    GameFixture::SetUp();
    LevelMap::ClearCache();
    WaterSystem::Install();
    m_theme = ThemeConfig::Load();
    m_skins = SkinConfig::Load();
    Resources::SetRoot(m_res.Dir());
    for (const char* d : {"/Table", "/Level", "/Level/Maps"}) std::filesystem::create_directories(m_res.Dir() + d);
  }
  // The base goes first, so the engine is torn down while the water system and the physics world
  // are still installed.
  void TearDown() override {
    GameFixture::TearDown();
    WaterSystem::Uninstall();
    PhysicsWorld::Uninstall();
    LevelMap::ClearCache();
  }

  // A table per group with `rows` rows (ids first, first + 1, ...), all rows of a group reaching the map
  // "Level/Maps/<letter>".
  void WriteGroup(const std::string& letter, int rows, int firstId, const json& map) {
    // A level is reached in three steps: a table row, the reference file named after its id, and
    // the map. With letter c and first id 101, the sixth row has id 106, its reference is
    // Level/c_LevelRef_106.json, and that leads to Level/Maps/c.tmj.
    json list = json::array();
    for (int i = 0; i < rows; i++) {
      int id = firstId + i;
      list.push_back({{"LevelID", id}, {"Name", "L/" + std::to_string(id)}, {"Guide", 0}, {"Help", true},
                      {"Key", false}, {"Bonus", false}, {"SkinReward", false}});
      m_res.Write("Level/" + letter + "_LevelRef_" + std::to_string(id) + ".json",
                  json({{"Level", "Level/Maps/" + letter}}).dump());
    }
    m_res.Write("Table/LevelTable_LevelDatas_" + letter + ".json", json({{"LevelDatas", list}}).dump());
    m_res.Write("Level/Maps/" + letter + ".tmj", map.dump());
  }
  // Group c counts its ids from 101, so a row taken from another group's table shows in LevelID.
  // Groups a and b share their ids and are told apart by the map name.
  void WriteAllGroups(int rows = 6) {
    WriteGroup("a", rows, 1, HouseMap());
    WriteGroup("b", rows, 1, HouseMap());
    WriteGroup("c", rows, 101, HouseMap());
  }

  // The scene's controller for a player in group 0 (A), 1 (B) or 2 (C), started.
  GamePlay* StartGame(int group) {
    // The group is stored before the wrapper is made: it keeps a stored group and draws one only
    // when there is none.
    PrefStore::SetInt(AttrName::ABLevel, group);
    SceneObject::Create("GAWrapper")->AddComponent<GAWrapper>();
    auto* ui = SceneObject::Create("UIManager")->AddComponent<UIManager>();
    ui->Popup = SceneObject::Create("Popup");
    SceneObject* host = SceneObject::Create("GamePlay");
    // The host stays inactive until the configs and the background are assigned, so the controller
    // does not start without them. The frame after activation lets it start.
    host->SetActive(false);
    auto* game = host->AddComponent<GamePlay>();
    game->ThemeConfig = m_theme;
    game->SkinConfig = m_skins;
    m_background = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
    game->BackgroundImage = m_background;
    host->SetActive(true);
    Frames(1);
    return game;
  }

  // A level built from a map, as the controller builds one.
  LayerPrefab* Instantiate(const json& map) {
    // The level returned is a copy of the template with no parent. The controller's own Level is
    // not replaced by it.
    auto templ = LevelMap::Build(map, "test.tmj", "test");
    return Prefab::Instantiate(*templ, nullptr)->GetComponent<LayerPrefab>();
  }

  ScratchDir m_res;
  ThemeConfig m_theme;
  SkinConfig m_skins;
  SpriteRenderer* m_background = nullptr;
};

TEST_F(GamePlayTest, StartBuildsTheStoredLevelAndEntersPlay) {
  WriteAllGroups();
  PrefStore::SetInt(AttrName::LevelNum, 3);
  GamePlay* game = StartGame(1);
  EXPECT_EQ(game->GameState, GameState::Gaming);
  EXPECT_TRUE(game->IsStageReady());
  EXPECT_EQ(game->CurrentLevel(), 3);
  // Level numbers count from 1 and rows from 0, so number 3 is row 2.
  EXPECT_EQ(game->LevelRow(), 2);
  ASSERT_TRUE(game->Level);
  EXPECT_EQ(game->Level->Object()->Name(), "b");
  EXPECT_EQ(game->Level->FinishNum, 1);
  EXPECT_EQ(m_background->SpriteName, "bg_b_0");
}

TEST_F(GamePlayTest, ARetryWhileAPipePoursLeavesNoWaterInTheNewLevel) {
  WriteAllGroups();
  GamePlay* game = StartGame(1);
  // Releasing the pointer is what sets the pipes pouring.
  game->OnPointerUp({});
  Seconds(0.3f);
  ASSERT_GT(WaterSystem::Get()->ActiveCount(), 0);
  game->ResetGame(false);
  game->EnterGameState();
  // A few frames are run so that water still coming from the old level's pipe would show.
  Frames(5);
  EXPECT_EQ(WaterSystem::Get()->ActiveCount(), 0);
}

TEST_F(GamePlayTest, LevelsPastTheTableWrapWhileTheNumberCountsOn) {
  WriteAllGroups(36);
  PrefStore::SetInt(AttrName::LevelNum, 37);
  GamePlay* game = StartGame(0);
  EXPECT_EQ(game->CurrentLevel(), 37);
  // With 36 rows, number 37 gives (37 - 1) % 36 = 0, the first row again, while the stored number
  // is not reduced.
  EXPECT_EQ(game->LevelRow(), 0);
  EXPECT_EQ(game->LevelData.LevelID, 1);
  EXPECT_EQ(m_background->SpriteName, "bg_ac_0");
}

TEST_F(GamePlayTest, TheGroupLetterChoosesTableAssetsAndBackground) {
  WriteAllGroups();
  PrefStore::SetInt(AttrName::LevelNum, 6);
  GamePlay* game = StartGame(2);
  EXPECT_EQ(game->LevelDatas, &game->LevelDatasC);
  // Number 6 is row 5, and 101 + 5 = 106. The background is the one group 0 gets too; only group 1
  // has its own.
  EXPECT_EQ(game->LevelData.LevelID, 106);
  EXPECT_EQ(game->Level->Object()->Name(), "c");
  EXPECT_EQ(m_background->SpriteName, "bg_ac_0");
}

TEST_F(GamePlayTest, AWinAdvancesTheLevelNumberThreeSecondsLaterAndOnlyOnce) {
  WriteAllGroups();
  GamePlay* game = StartGame(1);
  auto* house = game->Level->Object()->GetComponentInChildren<OnFireFinish>();
  ASSERT_NE(house, nullptr);
  house->PutOutFire();  // the one unit it needs
  EXPECT_EQ(game->FinishCount, 1);
  EXPECT_EQ(game->GameState, GameState::Result);
  // Just short of the three seconds: the result state is entered at once, but the number must not
  // move yet.
  Seconds(2.9f);
  EXPECT_EQ(Game::User().LevelNum(), 1);
  game->GameSuccess();  // a second win changes nothing
  house->PutOutFire();
  EXPECT_EQ(game->FinishCount, 1);
  Seconds(0.5f);
  EXPECT_EQ(Game::User().LevelNum(), 2);
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), 2);
  EXPECT_EQ(UIManager::Instance()->LastPopup(), "SuccScreenOld");
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Info, "Pass Level :1"));
  // Long enough for a second countdown, had the repeated win started one, to run out and raise the
  // number to 3.
  Seconds(4);
  EXPECT_EQ(Game::User().LevelNum(), 2);

  game->NextLevel();
  EXPECT_EQ(game->GameState, GameState::Gaming);
  EXPECT_EQ(game->CurrentLevel(), 2);
  EXPECT_EQ(game->FinishCount, 0);
}

// A lost level stands still behind the fail screen: its pipes stop, its houses take no more water and
// it cannot be won; a revive plays it on (the pipes pour what they had left), a restart builds it anew.
TEST_F(GamePlayTest, ALostLevelStandsStillUntilARevivePlaysItOn) {
  WriteAllGroups();
  GamePlay* game = StartGame(1);
  game->OnPointerUp({});
  // Only a few frames, so the pipe still has water left to stop and later to resume.
  Frames(3);
  auto* pipe = game->Level->Object()->GetComponentInChildren<WaterSpawner>();
  auto* house = game->Level->Object()->GetComponentInChildren<OnFireFinish>();
  ASSERT_TRUE(pipe && house);
  ASSERT_TRUE(pipe->IsSpawning());
  game->GameFail();
  EXPECT_TRUE(game->LevelFailed());
  EXPECT_FALSE(pipe->IsSpawning());
  Seconds(3);  // the water already out falls onto the house
  house->PutOutFire();  // nor does the power's feeding reach it
  game->OnPointerUp({});
  EXPECT_FALSE(pipe->IsSpawning());
  EXPECT_EQ(game->FinishCount, 0);
  EXPECT_FALSE(house->IsFirPutOut());
  // Failing is a flag beside the state, not a state of its own: the controller stays in Gaming
  // while LevelFailed is true.
  EXPECT_EQ(game->GameState, GameState::Gaming);

  game->Revive();
  EXPECT_FALSE(game->LevelFailed());
  EXPECT_TRUE(pipe->IsSpawning());
  Seconds(4);
  EXPECT_EQ(game->GameState, GameState::Result);

  // The level was won after the revive, so a new one is needed to show that Restart clears the
  // flag as well.
  game->NextLevel();
  game->GameFail();
  game->Restart();
  EXPECT_FALSE(game->LevelFailed());
}

TEST_F(GamePlayTest, AWinAtTheLastLevelNumberKeepsIt) {
  WriteAllGroups();
  PrefStore::SetInt(AttrName::LevelNum, INT_MAX);
  GamePlay* game = StartGame(1);
  game->Level->Object()->GetComponentInChildren<OnFireFinish>()->PutOutFire();
  Seconds(3.5f);
  EXPECT_EQ(Game::User().LevelNum(), INT_MAX);  // was -2147483648, a signed overflow
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum), INT_MAX);
}

TEST_F(GamePlayTest, TheDigWalkEndsForAFarCut) {
  WriteAllGroups();
  GamePlay* game = StartGame(1);
  // Steps of 0.3 units from 1e9 stayed in place below float precision: the walk never ended.
  game->OnBeforeStamp({1e9f, 1e9f, 0}, {0, 0, 0});
  game->OnBeforeStamp({0, 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0});
  // Returning from both calls is the whole check, as a walk without an end would hang the test.
  SUCCEED();
}

TEST_F(GamePlayTest, AHintThatWouldTakeHoursIsRefusedInOneLine) {
  // 20,000 points, each at least a frame of dragging: over five minutes of play (it dragged for hours).
  json hint = HintAt(3, 1, 540);
  hint["polyline"] = json::array();
  // The points alternate between x 0 and x 40, so no two neighbours coincide. At 60 frames a
  // second, one frame for each point makes about 333 s.
  for (int i = 0; i < 20000; i++) hint["polyline"].push_back({{"x", (i % 2) * 40}, {"y", 0}});
  json map = HouseMap();
  map["layers"][0]["objects"].push_back(hint);
  WriteGroup("a", 1, 1, map);
  WriteGroup("b", 1, 1, map);
  WriteGroup("c", 1, 101, map);
  SceneObject::Create("Camera")->AddComponent<Camera>();  // strokes are read on the screen
  StartGame(1);
  ASSERT_EQ(LevelAutomation::HintStrokes().size(), 1u);
  std::vector<SolutionStep> steps(1);
  steps[0].kind = SolutionStep::Kind::Stroke;
  // The call only makes the task; the refusal comes from the first Resume, which is why that alone
  // is inside the try.
  ScriptTask play = LevelAutomation::PlaySteps(steps);
  try {
    play.Resume();
    ADD_FAILURE() << "the hint was played";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("s of play, more than the 300 s a hint may take"), std::string::npos) << e.what();
  }
}

TEST_F(GamePlayTest, QuittingBeforeThePopupKeepsTheLevelNumber) {
  WriteAllGroups();
  GamePlay* game = StartGame(0);
  // The win is called directly, without putting out the house, since only the wait after it
  // matters here.
  game->GameSuccess();
  Seconds(2.5f);
  Engine::Get().Reset();  // the app goes away with the scene
  // The default of 1 stands for a number that was never stored, so the check holds whether or not
  // the start wrote one.
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum, 1), 1);
}

TEST_F(GamePlayTest, ALevelBuiltAgainBeforeTheWinsPopupEndsThatWin) {
  WriteAllGroups();
  GamePlay* game = StartGame(0);
  game->GameSuccess();
  Seconds(1.0f);
  game->Restart();  // the console's or a script's level change, within the win's three seconds
  // Four seconds after the win, its popup would have been due a second ago. The empty popup name
  // shows that the restart ended the wait and did not just delay it.
  Seconds(3.0f);
  EXPECT_EQ(PrefStore::GetInt(AttrName::LevelNum, 1), 1);
  EXPECT_EQ(game->GameState, GameState::Gaming);
  EXPECT_EQ(UIManager::Instance()->LastPopup(), "");
}

TEST_F(GamePlayTest, AGroupAWinOpensTheCurrentSuccessScreen) {
  WriteAllGroups();
  GamePlay* game = StartGame(0);
  game->GameSuccess();
  Seconds(3.1f);
  EXPECT_EQ(UIManager::Instance()->LastPopup(), "SuccScreen");
}

TEST_F(GamePlayTest, ABrokenMapIsRefusedAndAnEmptyLevelSaysSo) {
  WriteAllGroups();
  json map = HouseMap();
  // Object 0 is the house. An unknown type makes the whole map unusable, not just this piece: a
  // level named BrokenLevel with nothing to finish takes its place, and play is entered all the
  // same.
  map["layers"][0]["objects"][0]["type"] = "Castle";
  WriteGroup("b", 6, 1, map);
  GamePlay* game = StartGame(1);
  ASSERT_TRUE(game->Level);
  EXPECT_EQ(game->Level->Object()->Name(), "BrokenLevel");
  EXPECT_EQ(game->Level->FinishNum, 0);
  EXPECT_NE(game->LevelError().find("b.tmj: object 1 \"House_1\": unknown type \"Castle\""), std::string::npos)
      << game->LevelError();
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "unknown type \"Castle\""));
  EXPECT_EQ(game->GameState, GameState::Gaming);
}

TEST_F(GamePlayTest, AMissingTableLeavesAnEmptyLevelInsteadOfACrash) {
  WriteAllGroups();
  // Only the table goes; the references and maps stay. Without rows no level can be chosen, which
  // LevelRow reports as -1.
  std::filesystem::remove(m_res.File("Table/LevelTable_LevelDatas_a.json"));
  GamePlay* game = StartGame(0);
  EXPECT_EQ(game->LevelRow(), -1);
  EXPECT_NE(game->LevelError().find("no rows"), std::string::npos);
  game->OnPointerUp({});  // a release on the empty level does nothing
  Frames(2);
}

TEST_F(GamePlayTest, SetUpNumbersHintsOrdersGroundAndHidesGemsOutsideBonusLevels) {
  WriteAllGroups();
  GamePlay* game = StartGame(1);
  json gem = Obj(6, "Gem", "Gem", 100, 900, 60, 60);
  // The hints are given out of order with gaps: 5, 2 and 9. Sorted they are 2, 5, 9, which puts x
  // 200 first, then 500 and 900, and they are renumbered 1, 2, 3.
  json map = Map({HintAt(1, 5, 500), HintAt(2, 2, 200), HintAt(3, 9, 900), Polygon(4, "Dirt", 0, 600),
                  Polygon(5, "Rock", 0, 800), gem});
  LayerPrefab* level = Instantiate(map);
  ASSERT_EQ(level->hints.size(), 3u);
  float xs[] = {200, 500, 900};
  for (int i = 0; i < 3; i++) {
    Hint* h = level->hints[size_t(i)].Get();
    EXPECT_EQ(h->Num, i + 1);
    EXPECT_EQ(h->NumText->Text, std::to_string(i + 1));
    EXPECT_FALSE(h->Object()->ActiveSelf());
    EXPECT_NEAR(h->Follower->Points[0].x, LevelMap::MapToWorld({xs[i], 0}).x, 1e-4);
  }
  auto grounds = level->Object()->GetComponentsInChildren<DestructibleSprite>();
  ASSERT_EQ(grounds.size(), 2u);
  // The grounds get rising sorting orders in map order, dirt at 2 and rock at 3.
  EXPECT_EQ(grounds[0]->GetSortingOrder(), 2);
  EXPECT_EQ(grounds[1]->GetSortingOrder(), 3);
  EXPECT_EQ(level->Object()->GetComponentsInChildren<Gem>().size(), 0u);

  // The flag is read from the controller's current level data while a level is set up. The same
  // map, built again, now keeps its gem.
  game->LevelData.Bonus = true;
  LayerPrefab* bonus = Instantiate(map);
  EXPECT_EQ(bonus->Object()->GetComponentsInChildren<Gem>().size(), 1u);
}

TEST_F(GamePlayTest, HintsStepOnlyOnceTheirStrokeIsDrawn) {
  WriteAllGroups();
  StartGame(1);
  LayerPrefab* level = Instantiate(Map({HintAt(1, 1, 200), HintAt(2, 2, 500)}));
  // One digit for each hint, 1 when it is showing, so "01" means that only the second is visible.
  auto active = [&] {
    std::string s;
    for (auto& h : level->hints) s += h->Object()->ActiveSelf() ? '1' : '0';
    return s;
  };
  level->OnTap();  // nothing showing: nothing happens
  EXPECT_EQ(active(), "00");
  level->ShowHints();
  EXPECT_EQ(active(), "10");
  level->OnTap();  // still drawing
  EXPECT_EQ(level->HintIdx(), 0);
  Seconds(1);  // 3 units at 6 a second
  EXPECT_TRUE(level->hints[0]->IsEnd());
  level->OnTap();
  // A tap on a finished stroke hides it and starts the next, which has had no time to draw yet.
  EXPECT_EQ(active(), "01");
  EXPECT_FALSE(level->hints[1]->IsEnd());
  Seconds(1);
  // A tap after the last stroke ends the hints instead of going round to the first.
  level->OnTap();
  EXPECT_EQ(active(), "00");
  EXPECT_FALSE(level->IsShowHint());
}

TEST_F(GamePlayTest, LevelArtFollowsTheGroupAndLeavesWaterAlone) {
  WriteAllGroups();
  GamePlay* game = StartGame(1);
  Game::SkinManager().CurrentHouse.SetValue(2);
  // The name pipe is listed twice, and the pipe must end up with pipe_segment, not star. Init is
  // called after the list is changed and before the level is built.
  game->ThemeConfig.ItemSprites = {{"gem", "coin"}, {"pipe", "star"}, {"pipe", "pipe_segment"}};
  game->ThemeConfig.Init();
  json floating = Obj(1, "Float", "House", 100, 1000, 200, 200,
                      {Prop("waterToPutOutFire", "int", 5), Prop("isFloatingHouse", "bool", true)});
  json deco = Obj(2, "Deco", "Decoration", 300, 900, 0, 0, {Prop("sprite", "string", "gem")});
  deco["point"] = true;
  json wet = Obj(3, "Wet", "Decoration", 400, 900, 0, 0, {Prop("sprite", "string", "gem")});
  wet["point"] = true;
  json pipe = Obj(4, "WaterPipe_1", "WaterPipe", 540, 300, 0, 0);
  pipe["point"] = true;
  auto templ = LevelMap::Build(Map({floating, deco, wet, pipe, Polygon(5, "Dirt", 0, 600)}), "t.tmj", "t");
  // Wet asks for the same picture as Deco but is put on another layer, so it keeps gem while Deco
  // turns into coin. The layer is set on the template so that the copy already has it when its art
  // is chosen.
  templ->Find("Wet")->SetLayer(4);
  LayerPrefab* level = Prefab::Instantiate(*templ, nullptr)->GetComponent<LayerPrefab>();
  SceneObject* root = level->Object();

  // The name is made of the floating kind, the group letter b and the chosen house skin 2.
  EXPECT_EQ(root->GetComponentInChildren<OnFireFinish>()->HouseSpriteRenderer->SpriteName, "house_float_b_2");
  EXPECT_EQ(root->Find("Deco")->GetComponent<SpriteRenderer>()->SpriteName, "coin");
  EXPECT_EQ(root->Find("Wet")->GetComponent<SpriteRenderer>()->SpriteName, "gem");
  EXPECT_EQ(root->Find("WaterPipe_1/Sprite")->GetComponent<SpriteRenderer>()->SpriteName, "pipe_segment");
  EXPECT_EQ(root->GetComponentInChildren<DestructibleSprite>()->TextureName, "dirt_b");

  // A skin index past the list keeps the level's own picture instead of reading past it.
  Game::SkinManager().CurrentHouse.SetValue(40);
  level->ResetTheme();
  EXPECT_EQ(root->GetComponentInChildren<OnFireFinish>()->HouseSpriteRenderer->SpriteName, "house_float_b_2");
}

}  // namespace

/*
 * Builds level maps from Tiled JSON held in memory and checks the scene tree that comes out, or
 * the message when a map is refused. GoodMap is the common starting point: the refusal test
 * damages a new copy for each case, the placement test reads its pieces back from the built tree,
 * and the clipping test stretches its ground far beyond the level. Map coordinates are pixels from
 * the top left with y down, while the world has its origin at the centre, y up and 100 pixels to a
 * unit, so expected positions are converted by hand.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "LevelPieces.h"
#include "gameplay/Hint.h"
#include "gameplay/InteractableButton.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/LevelMap.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PipeEnterPoint.h"
#include "gameplay/PipeExitPoint.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/WaterPipe.h"
#include "platform/SceneObject.h"
#include "platform/anim/PathFollower.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/water/WaterSpawner.h"

using nlohmann::json;

namespace {

using pieces::Prop;

// Properties as a vector: a braced list of one json stays a list of one on every compiler.
json Object(int id, const char* name, const char* type, float x, float y, float w, float h,
            std::vector<json> props = {}) {
  json o = {{"id", id}, {"name", name}, {"type", type}, {"x", x}, {"y", y}, {"width", w}, {"height", h},
            {"rotation", 0}, {"visible", true}};
  // An object without properties gets no "properties" key at all, which is how the tower without a
  // pipe reaches the "missing" check.
  if (!props.empty()) o["properties"] = props;
  return o;
}

// The points are offsets from the object's own x and y: (1080, 200) on an object at (0, 400) means
// map point (1080, 600).
json Points(std::initializer_list<std::pair<float, float>> pts) {
  json a = json::array();
  for (auto& p : pts) a.push_back({{"x", p.first}, {"y", p.second}});
  return a;
}

// A small level with one of each piece the first levels use.
json GoodMap() {
  // Each id is the object's place in the list plus one, and the refusal cases count on it: they
  // edit index 2 and expect "object 3". Keep the order of the objects, and of the properties
  // within them, when adding to this map.
  json dirt = Object(1, "Dirt", "Dirt", 0, 400, 0, 0);
  dirt["polygon"] = Points({{0, 0}, {1080, 0}, {1080, 200}, {0, 200}});
  json rock = Object(2, "Floor", "Rock", 0, 1500, 0, 0);
  rock["polygon"] = Points({{0, 0}, {1080, 0}, {1080, 100}});
  json house = Object(3, "House_1", "House", 440, 1300, 200, 200,
                      {Prop("waterToPutOutFire", "int", 12), Prop("isFloatingHouse", "bool", true)});
  // Refusal cases replace these properties by index: 0 is the spawn rule, 1 the life time and 2
  // the count.
  json pipe = Object(4, "WaterPipe_1", "WaterPipe", 540, 300, 0, 0,
                     {Prop("inputSpawnType", "string", "Button"), Prop("LifeTime", "float", 7), Prop("Count", "int", 40)});
  pipe["point"] = true;
  json exit = Object(5, "Out", "PipeExit", 900, 700, 0, 0);
  exit["point"] = true;
  // An entrance refers to its exits by object name, in a list split at commas, whereas the button
  // below refers to its target by object id.
  json entrance = Object(6, "In", "PipeEntrance", 100, 900, 200, 60, {Prop("exitPipes", "string", "Out")});
  json button = Object(7, "Button_1", "LevelButton", 700, 1200, 100, 40, {Prop("interactableObj", "object", 4)});
  json hint = Object(8, "Hint_1", "Hint", 540, 420, 0, 0, {Prop("Num", "int", 3)});
  hint["polyline"] = Points({{0, 0}, {0, 880}});
  // 27 x 40 = 1080 and 48 x 40 = 1920 pixels, the only size a level may have; a height of 40 tiles
  // gives 1600 and is refused.
  return {{"type", "map"}, {"orientation", "orthogonal"}, {"infinite", false}, {"width", 27}, {"height", 48},
          {"tilewidth", 40}, {"tileheight", 40},
          {"layers", {{{"type", "objectgroup"}, {"name", "pieces"},
                       {"objects", {dirt, rock, house, pipe, exit, entrance, button, hint}}}}}};
}

// Returns the message of a refused map, or an empty string when it builds. Only ResourceLoadError
// is caught, so an error thrown by the JSON library itself has to be turned into one by Build, or
// the test fails on the stray exception.
std::string BuildError(const json& map) {
  try {
    LevelMap::Build(map, "Resources/Level/Maps/bad.tmj", "bad");
  } catch (const ResourceLoadError& e) {
    return e.what();
  }
  return "";
}

// Hands out a reference into the map, so an assignment through it changes the map in place. Adding
// objects to the list may move them and leave such a reference dangling.
json& ObjectAt(json& map, int index) { return map["layers"][0]["objects"][size_t(index)]; }
json& Objects(json& map) { return map["layers"][0]["objects"]; }

TEST(LevelMapTest, BrokenMapsAreRefusedNamingTheFileTheObjectAndTheProperty) {
  using Edit = std::function<void(json&)>;
  struct Case {
    const char* what;
    Edit edit;
    const char* expected;
  } cases[] = {
      {"unknown type", [](json& m) { ObjectAt(m, 2)["type"] = "Hose"; }, "object 3 \"House_1\": unknown type \"Hose\""},
      {"missing property", [](json& m) { ObjectAt(m, 2)["properties"].erase(0); },
       "object 3 \"House_1\": property \"waterToPutOutFire\": missing"},
      {"ill-typed property", [](json& m) { ObjectAt(m, 2)["properties"][0] = Prop("waterToPutOutFire", "string", "ten"); },
       "object 3 \"House_1\": property \"waterToPutOutFire\": expected int"},
      {"unknown property", [](json& m) { ObjectAt(m, 2)["properties"].push_back(Prop("water", "int", 3)); },
       "object 3 \"House_1\": property \"water\": a House has no such property"},
      {"unknown spawn rule", [](json& m) { ObjectAt(m, 3)["properties"][0] = Prop("inputSpawnType", "string", "Normal"); },
       "object 4 \"WaterPipe_1\": property \"inputSpawnType\": expected Cut, Tap"},
      {"exit name of nothing", [](json& m) { ObjectAt(m, 5)["properties"][0] = Prop("exitPipes", "string", "Out, Nowhere"); },
       "object 6 \"In\": property \"exitPipes\": no object named \"Nowhere\""},
      {"exit that is no exit", [](json& m) { ObjectAt(m, 5)["properties"][0] = Prop("exitPipes", "string", "House_1"); },
       "object 6 \"In\": property \"exitPipes\": object 3 \"House_1\" is a House, not a PipeExit"},
      {"reference to a missing id", [](json& m) { ObjectAt(m, 6)["properties"][0] = Prop("interactableObj", "object", 99); },
       "object 7 \"Button_1\": property \"interactableObj\": no object with id 99"},
      {"button on a house", [](json& m) { ObjectAt(m, 6)["properties"][0] = Prop("interactableObj", "object", 3); },
       "object 7 \"Button_1\": property \"interactableObj\": object 3 \"House_1\" is a House"},
      {"house as a point", [](json& m) { ObjectAt(m, 2)["point"] = true; }, "object 3 \"House_1\": a House is a rectangle, not a point"},
      {"two-point polygon", [](json& m) { ObjectAt(m, 0)["polygon"] = Points({{0, 0}, {10, 0}}); },
       "object 1 \"Dirt\": a polygon needs at least 3 points"},
      {"negative life", [](json& m) { ObjectAt(m, 3)["properties"][1] = Prop("LifeTime", "float", -1); },
       "object 4 \"WaterPipe_1\": property \"LifeTime\": must be more than 0"},
      {"map of another size", [](json& m) { m["height"] = 40; }, "the map is 1080 x 1600 pixels; a level is 1080 x 1920"},
      {"tile layer", [](json& m) { m["layers"].push_back({{"type", "tilelayer"}, {"name", "tiles"}}); },
       "layer \"tiles\" is a tilelayer layer"},
      {"tower on a house",
       [](json& m) { Objects(m).push_back(Object(20, "Tower", "WaterTower", 0, 600, 100, 200, {Prop("pipe", "object", 3)})); },
       "object 20 \"Tower\": property \"pipe\": must name one WaterPipe object"},
      {"tower without a pipe", [](json& m) { Objects(m).push_back(Object(20, "Tower", "WaterTower", 0, 600, 100, 200)); },
       "object 20 \"Tower\": property \"pipe\": missing"},
      {"animated platform that does not move",
       [](json& m) { Objects(m).push_back(Object(20, "Lift", "AnimPlatform", 0, 600, 100, 40, {Prop("animTime", "float", 2)})); },
       "object 20 \"Lift\": an AnimPlatform needs moveX, moveY, turn or clip"},
      {"animated platform with a missing clip",
       [](json& m) { Objects(m).push_back(Object(20, "Lift", "AnimPlatform", 0, 600, 100, 40, {Prop("clip", "string", "Anim/NoSuchClip")})); },
       "object 20 \"Lift\": property \"clip\":"},
      // Numbers beyond a float, or so large the physics would lose its precision, never reach it.
      {"house of 1e39 width", [](json& m) { ObjectAt(m, 2)["width"] = 1e39; }, "object 3 \"House_1\": \"width\" is 1e+39; it must be from"},
      {"house turned by 1e39", [](json& m) { ObjectAt(m, 2)["rotation"] = 1e39; }, "object 3 \"House_1\": \"rotation\" is 1e+39"},
      {"platform at y 1e10",
       [](json& m) { Objects(m).push_back(Object(20, "Lift", "AnimPlatform", 0, 1e10f, 100, 40, {Prop("moveX", "float", 50)})); },
       "object 20 \"Lift\": \"y\" is"},
      {"dirt point at x 1e39", [](json& m) { ObjectAt(m, 0)["polygon"][1]["x"] = 1e39; }, "object 1 \"Dirt\": \"x\" is 1e+39"},
      {"map of 1e300 tiles", [](json& m) { m["width"] = 1e300; }, "\"width\" is 1e+300"},
      {"life time beyond a float", [](json& m) { ObjectAt(m, 3)["properties"][1] = Prop("LifeTime", "float", 1e39); },
       "property \"LifeTime\": expected a float from"},
      {"count beyond 32 bits", [](json& m) { ObjectAt(m, 3)["properties"][2] = Prop("Count", "int", 99999999999LL); },
       "property \"Count\": expected int, got int 99999999999"},
      {"object id beyond 32 bits", [](json& m) { ObjectAt(m, 2)["id"] = 4294967299LL; }, "an object id of 4294967299"},
      // A deeply nested value is quoted cut, not dumped whole (which overflowed the stack).
      {"deeply nested value",
       [](json& m) {
         // The declared type stays "int" and only the value is wrong, hence the odd-looking
         // "expected int, got int" in the message.
         json* deep = &ObjectAt(m, 2)["properties"][0]["value"];  // built in place: a copy would recurse too
         // Each turn replaces the innermost array with [[]] and steps into its empty inner array,
         // so the depth grows by one a turn and ends at 100001.
         for (int i = 0; i < 100000; i++) deep = &(*deep = json::array({json::array()}))[0];
       },
       "property \"waterToPutOutFire\": expected int, got int [[[...]]]"},
      // A value of the wrong JSON type read anywhere still names the file.
      {"layer name of the wrong kind", [](json& m) { m["layers"][0]["name"] = 5; }, "type must be string, but is number"},
  };
  for (auto& c : cases) {
    // A fresh map for each case keeps one edit from causing the refusal expected of the next.
    json map = GoodMap();
    c.edit(map);
    std::string err = BuildError(map);
    // Searching backwards from position 0 can match only at the very start, so this demands that
    // the message begins with the file path.
    EXPECT_EQ(err.rfind("Resources/Level/Maps/bad.tmj: ", 0), 0u) << c.what << ": " << err;
    EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    // The message must stay on one line, even where it quotes a value from the map.
    EXPECT_EQ(err.find('\n'), std::string::npos) << c.what;
  }
  // The undamaged map has to build; otherwise the refusals above could come from the base map and
  // not from the edits.
  EXPECT_EQ(BuildError(GoodMap()), "");
}

TEST(LevelMapTest, PiecesLandInTheWorldWithTheirProperties) {
  // The returned pointer owns the whole tree, so the component pointers taken below are good only
  // while root lives.
  auto root = LevelMap::Build(GoodMap(), "good.tmj", "good");
  EXPECT_EQ(root->Name(), "good");
  ASSERT_NE(root->GetComponent<LayerPrefab>(), nullptr);

  // Passing true includes pieces on inactive objects. The pieces come in the order of the map's
  // objects, the Dirt before the Rock.
  auto grounds = root->GetComponentsInChildren<DestructibleSprite>(true);
  ASSERT_EQ(grounds.size(), 2u);
  EXPECT_FALSE(grounds[0]->Indestructible);
  EXPECT_TRUE(grounds[1]->Indestructible);
  // Map (0, 400) is the world's left edge, 5.6 units above the centre; map y runs down.
  Vec3 at = grounds[0]->Object()->LocalPosition();
  // (0 - 540) / 100 = -5.4 across, and (960 - 400) / 100 = 5.6 up.
  EXPECT_NEAR(at.x, -5.4f, 1e-4);
  EXPECT_NEAR(at.y, 5.6f, 1e-4);
  // Polygon points stay relative to their object and only change scale and the sign of y: (1080,
  // 200) becomes (10.8, -2.0).
  EXPECT_NEAR(grounds[0]->Points[2].x, 10.8f, 1e-4);
  EXPECT_NEAR(grounds[0]->Points[2].y, -2.0f, 1e-4);

  auto* house = root->GetComponentInChildren<OnFireFinish>(true);
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->waterToPutOutFire, 12);
  EXPECT_TRUE(house->isFloatingHouse);
  EXPECT_NEAR(house->Object()->LocalPosition().x, 0.0f, 1e-4);  // the rectangle's centre
  // The rectangle runs from y 1300 to 1500, so its centre is at 1400 and (960 - 1400) / 100 =
  // -4.4.
  EXPECT_NEAR(house->Object()->LocalPosition().y, -4.4f, 1e-4);

  auto* pipe = root->GetComponentInChildren<WaterPipe>(true);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->SpawnerSettings->inputSpawnType, SpawnType::Button);
  EXPECT_FLOAT_EQ(pipe->LifeTime, 7);
  // The map's Count does not stay on the pipe but becomes the default count of its water spawner.
  EXPECT_EQ(pipe->WaterSpawner->DefaultCount, 40);

  auto* entrance = root->GetComponentInChildren<PipeEnterPoint>(true);
  ASSERT_EQ(entrance->exitPipes.size(), 1u);
  EXPECT_EQ(entrance->exitPipes[0]->Object()->Name(), "Out");
  auto* button = root->GetComponentInChildren<InteractableButton>(true);
  // The map names the pipe by id 4, but the button is tied to that pipe's spawner settings and not
  // to the WaterPipe component.
  EXPECT_EQ(button->interactableObj.Get(), pipe->SpawnerSettings.Get());

  auto* hint = root->GetComponentInChildren<Hint>(true);
  EXPECT_EQ(hint->Num, 3);
  ASSERT_EQ(hint->Follower->Points.size(), 2u);
  // Hint points, unlike ground points, are not relative to their object: 420 + 880 = 1300 pixels
  // lie 13 units below the top edge at 9.6, which gives -3.4.
  EXPECT_NEAR(hint->Follower->Points[1].y, 9.6f - 13.0f, 1e-4);
}

}  // namespace

TEST(LevelMapTest, GroundIsCutToTheLevelsArea) {
  // Far-off points (but finite and within the map's range) would otherwise make a mask of gigabytes.
  json map = GoodMap();
  // With the object at y 400 this band spans 28000 pixels across, but only map y 100 to 600 down,
  // so it is the sides that must be cut.
  ObjectAt(map, 0)["polygon"] = Points({{-9000, -300}, {19000, -300}, {19000, 200}, {-9000, 200}});
  // A turned piece shows that the cut is made against the level's upright area and not in the
  // polygon's own axes.
  ObjectAt(map, 1)["rotation"] = 30;
  ObjectAt(map, 1)["polygon"] = Points({{0, 0}, {19000, 0}, {19000, 15000}});
  auto root = LevelMap::Build(map, "good.tmj", "good");
  auto grounds = root->GetComponentsInChildren<DestructibleSprite>(true);
  ASSERT_EQ(grounds.size(), 2u);
  for (DestructibleSprite* g : grounds) {
    SCOPED_TRACE(g->Object()->Name());
    Vec3 at = g->Object()->LocalPosition();
    // The object's rotation is in degrees, while the sine and cosine below take radians.
    float turn = g->Object()->LocalRotation() * 3.14159265f / 180;
    for (Vec2 p : g->Points) {
      // Turns the point by the object's rotation and then adds its position, since the limits
      // below hold for world coordinates and the stored points are local.
      Vec2 w{at.x + p.x * std::cos(turn) - p.y * std::sin(turn), at.y + p.x * std::sin(turn) + p.y * std::cos(turn)};
      // The level is 10.8 x 19.2 units round the origin; ground may reach half a screen beyond it.
      EXPECT_LE(std::fabs(w.x), 5.4f + 5.4f + 1e-3f);
      // The margin is half the level's width on every side, so the limits are 10.8 across and 15.0
      // up or down; the last term allows for float rounding.
      EXPECT_LE(std::fabs(w.y), 9.6f + 5.4f + 1e-3f);
    }
  }
  // Ground wholly outside the level is refused.
  ObjectAt(map, 0)["polygon"] = Points({{5000, 0}, {6000, 0}, {6000, 100}});
  // Ground may reach 1080 pixels past the centre line at 540, so to map x 1620 at most; this
  // triangle starts at 5000. The still oversized Rock is no ground for refusal, as it can be cut.
  EXPECT_NE(BuildError(map).find("object 1 \"Dirt\": the polygon lies wholly outside the level"), std::string::npos);
}

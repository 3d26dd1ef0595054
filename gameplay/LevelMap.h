// Level templates from maps drawn in Tiled (JSON maps, .tmj, as Tiled 1.8 writes them), kept under
// Resources/Level/Maps/. A map is 1080 x 1920 pixels, the reference screen; 100 map pixels are one world
// unit, map y runs down and world y up, and the map's centre is the world origin.
//
// Every object of every object layer is one piece of the level, by its type (Tiled's "Class"):
//   Dirt, Rock      polygon: diggable ground, undiggable ground
//   House           rectangle: waterToPutOutFire (int, required), isFloatingHouse (bool)
//   WaterPipe       point or rectangle, pouring along its local down (rotate it in Tiled to aim):
//                   inputSpawnType (text Cut|Tap|Hold|AutoHold|AutoOnPlay|Button, or the int 0..5;
//                   default Tap), initSpeed (float, 3), LifeTime (float, 5), Count (int, 100),
//                   EmitInterval (float, 0.02)
//   PipeEntrance    rectangle: exitPipes (the names of its PipeExit objects, comma-separated text, or
//                   one object reference; required)
//   PipeExit        point or rectangle, water leaving along its local down: exitVelocity (float, 4)
//   LevelButton     rectangle, pushed by water landing on its top: interactableObj (object reference
//                   or object name: a WaterPipe or a Platform; may be left out)
//   Platform        rectangle: path (object reference or name of a Path; required), animTime (float, 1)
//   Path            polyline: a platform's path; the platform slides to its last point
//   Gem             rectangle, ellipse or point: Coins (int, 10)
//   Decoration      rectangle or point: sprite (text, required), sortingOrder (int, 1)
//   Hint            polyline: one stroke of the solution: Num (int, required), speed (float, 6)
//   DigGuide        polyline: a dotted guide with a finger sliding along it, shown until the player
//                   first digs: speed (float, 4)
// An unknown type or property, a property of the wrong type, a missing required property, a wrong shape
// or a reference to no object refuses the whole map with one line naming the file, the object (id and
// name) and the property.
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Math.h"

class SceneObject;

class LevelMap {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;
  static constexpr int kWidth = 1080, kHeight = 1920;

  // A map point (pixels, y down, top-left origin) in the world.
  static Vec2 MapToWorld(Vec2 px);

  // The template of the map at a resource path ("Level/Maps/level_1"), built once and kept for the run.
  // Throws ResourceLoadError.
  static SceneObject* Load(const std::string& resourcePath);
  // A detached template built from a parsed map; `source` names the file in errors, `name` the root.
  static std::unique_ptr<SceneObject> Build(const nlohmann::json& map, const std::string& source,
                                            const std::string& name);
  static void ClearCache();
};

#include "gameplay/LevelMap.h"

#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "gameplay/GameplayPrefabs.h"
#include "gameplay/Gem.h"
#include "gameplay/DigGuide.h"
#include "gameplay/Hint.h"
#include "gameplay/InterButtonTrigger.h"
#include "gameplay/InteractAnimPlatform.h"
#include "gameplay/InteractPlatform.h"
#include "gameplay/InteractableButton.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PieceSupports.h"
#include "gameplay/PipeEnterPoint.h"
#include "gameplay/PipeExitPoint.h"
#include "gameplay/PipeSpawnerSettings.h"
#include "gameplay/Spline.h"
#include "gameplay/WaterPipe.h"
#include "gameplay/WaterTowerSpawnButton.h"
#include "platform/Format.h"
#include "platform/Prefab.h"
#include "platform/Quote.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Clip.h"
#include "platform/anim/PathFollower.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/MoveSound.h"
#include "platform/audio/PourSound.h"
#include "platform/audio/SoundOnEvent.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/PressedLook.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/water/WaterSpawner.h"

using nlohmann::json;

namespace {
// Drawing order of the pieces; dirt (2) and rock (3) are set by the level itself. A platform's rail lies
// under them, in the supports' order (PieceSupports::kRunOrder): where it runs through rock it goes behind it.
constexpr int kHouseOrder = 4, kPipeOrder = 6, kBarOrder = 8, kHintOrder = 20;
// A platform that slides is drawn with the dirt (2), after it, as the ground's pictures are queued before the
// sprites, and so under the rock (3): where its path runs into rock it slides in behind the rock as into a
// slot in it, instead of across its face; a platform that only turns stays with the pipes.
constexpr int kSlideOrder = 2;
// An entrance is drawn over the exits and pipes: an exit's elbow held by the ledge an entrance stands on goes
// behind the entrance's outlet instead of across it.
constexpr int kEntranceOrder = kPipeOrder + 1;
// A house's fire bar: how far over its rectangle the bar's middle sits, and how far the bar (its flame icon
// on the left) reaches to either side of the house's middle.
constexpr float kBarLift = 0.35f, kBarLeft = 1.12f, kBarRight = 0.8f;
// The dig guide lies on the dirt (2), under every piece.
constexpr int kGuideOrder = 3;
constexpr float kGuideDotSpacing = 0.32f, kGuideDotSize = 0.13f, kGuideFingerSize = 1.1f;
constexpr int kGuideMaxDots = 400;
constexpr float kPipeLookHeight = 0.78f;  // the "pipe" picture from its pivot (the mouth) to its top

enum class Shape { Rectangle, Point, Ellipse, Polygon, Polyline };

const char* ShapeName(Shape s) {
  switch (s) {
    case Shape::Rectangle: return "rectangle";
    case Shape::Point: return "point";
    case Shape::Ellipse: return "ellipse";
    case Shape::Polygon: return "polygon";
    case Shape::Polyline: return "polyline";
  }
  return "shape";
}

enum class Kind { Int, Float, Bool, Text, SpawnRule, ObjectRef, NameList };

struct PropRule {
  const char* name;
  Kind kind;
  bool required;
};

struct MapObject;
class Builder;

// How one object type is read and built: its shapes, its properties, the builder that makes its scene
// object and the linker that resolves its references once every object is built (either may be empty).
struct TypeRule {
  const char* type;
  std::vector<Shape> shapes;
  std::vector<PropRule> props;
  void (Builder::*build)(const MapObject&, SceneObject*, Vec2 size);
  void (Builder::*link)(MapObject&);
};

// Every number a map places something with must be finite and within this many pixels of the origin
// (ten screens); beyond it the physics loses its precision and a float cannot hold it at all.
constexpr double kMaxPixels = 10.0 * LevelMap::kHeight;
// Rotations are Tiled's degrees.
constexpr double kMaxDegrees = 360;
// Dirt and rock are cut to the level's area grown by this margin (map pixels) on every side: ground
// beyond it is never seen nor reached by water, and would only cost memory.
constexpr float kGroundMargin = LevelMap::kWidth / 2.0f;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ResourceLoadError(ResourceError{where + ": " + what});
}

Vec2 Rotate(Vec2 v, float degrees) {
  float r = degrees * 3.14159265358979f / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// One map object as read from the file.
struct MapObject {
  const json* data = nullptr;
  int id = 0;
  std::string name, type, where;
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;
  bool visible = true;
  Shape shape = Shape::Rectangle;
  std::vector<Vec2> points;  // map pixels, relative to x, y
  std::map<std::string, const json*> props;
  const TypeRule* rule = nullptr;
  SceneObject* built = nullptr;

  // World placement: the anchor (x, y) and Tiled's clockwise rotation as a world rotation.
  Vec2 Anchor() const { return LevelMap::MapToWorld({x, y}); }
  float WorldRotation() const { return -rotation; }
  Vec2 Center() const {
    if (shape == Shape::Point) return Anchor();
    return Anchor() + Rotate({width / 2 / LevelMap::kPixelsPerUnit, -height / 2 / LevelMap::kPixelsPerUnit}, WorldRotation());
  }
  Vec2 Size() const { return {width / LevelMap::kPixelsPerUnit, height / LevelMap::kPixelsPerUnit}; }
  // Polygon or polyline points in the object's own space.
  std::vector<Vec2> LocalPoints() const {
    std::vector<Vec2> out;
    for (Vec2 p : points) out.push_back({p.x / LevelMap::kPixelsPerUnit, -p.y / LevelMap::kPixelsPerUnit});
    return out;
  }
  std::vector<Vec2> WorldPoints() const {
    std::vector<Vec2> out;
    for (Vec2 p : LocalPoints()) out.push_back(Anchor() + Rotate(p, WorldRotation()));
    return out;
  }
};

// A number of the map checked against [-limit, limit] as read, before it is narrowed to a float.
float Number(const json& j, const char* field, const std::string& where, double limit = kMaxPixels) {
  auto it = j.find(field);
  if (it == j.end() || !it->is_number()) Fail(where, Format("\"{0}\" is not a number", field));
  double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > limit)
    Fail(where, Format("\"{0}\" is {1}; it must be from {2} to {3}", field, Quote::Json(*it), -limit, limit));
  return float(v);
}

std::string Describe(const json& v) { return Quote::Json(v, 40); }

class Builder {
 public:
  Builder(const json& map, std::string source) : m_map(map), m_source(std::move(source)) {}

  static const std::vector<TypeRule>& Types();

  std::unique_ptr<SceneObject> Run(const std::string& name) {
    // A value of the wrong JSON type read anywhere below still names the file.
    return Resources::Reading(m_source, [&] { return BuildAll(name); });
  }

  // The type builders and linkers, one per object type (see Types()).
  void BuildGround(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildHouse(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildWaterPipe(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildPipeEntrance(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildPipeExit(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildLevelButton(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildPlatform(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildAnimPlatform(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildWaterTower(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildGem(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildDecoration(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildHint(const MapObject& o, SceneObject* s, Vec2 size);
  void BuildDigGuide(const MapObject& o, SceneObject* s, Vec2 size);
  void LinkPipeEntrance(MapObject& o);
  void LinkLevelButton(MapObject& o);
  void LinkPlatform(MapObject& o);
  void LinkWaterTower(MapObject& o);

 private:
  void Rail(const MapObject& o, const std::vector<Vec2>& nodes);
  static void MarkPair(SceneObject* button, size_t pair, SceneObject* pipe);
  static bool DressTower(SceneObject* tower, SceneObject* pipe);
  void DressPipes();
  void FitFireBars();
  std::unique_ptr<SceneObject> BuildAll(const std::string& name) {
    CheckMap();
    auto layers = m_map.find("layers");
    if (layers == m_map.end() || !layers->is_array()) Fail(m_source, "the map has no \"layers\" list");
    ReadLayers(*layers);
    auto root = SceneObject::CreateDetached(name);
    root->AddComponent<LayerPrefab>();
    for (auto& o : m_objects) BuildObject(o, *root);
    for (auto& o : m_objects)
      if (o.rule->link) (this->*o.rule->link)(o);
    DressPipes();
    FitFireBars();
    return root;
  }

  void CheckMap() {
    if (!m_map.is_object() || m_map.value("type", "") != "map") Fail(m_source, "not a Tiled map (\"type\" is not \"map\")");
    if (m_map.value("orientation", "") != "orthogonal") Fail(m_source, "the map is not orthogonal");
    if (m_map.value("infinite", false)) Fail(m_source, "the map is infinite; levels are fixed-size maps");
    double w = double(Number(m_map, "width", m_source)) * Number(m_map, "tilewidth", m_source);
    double h = double(Number(m_map, "height", m_source)) * Number(m_map, "tileheight", m_source);
    if (w != LevelMap::kWidth || h != LevelMap::kHeight)
      Fail(m_source, Format("the map is {0} x {1} pixels; a level is {2} x {3}", w, h, LevelMap::kWidth, LevelMap::kHeight));
  }

  void ReadLayers(const json& layers) {
    for (const json& layer : layers) {
      std::string type = layer.value("type", "");
      std::string lname = layer.value("name", "");
      if (type == "group") {
        if (layer.contains("layers") && layer["layers"].is_array()) ReadLayers(layer["layers"]);
        continue;
      }
      if (type != "objectgroup")
        Fail(m_source, Format("layer \"{0}\" is a {1} layer; levels use object layers only", lname, type));
      auto objects = layer.find("objects");
      if (objects == layer.end() || !objects->is_array()) Fail(m_source, Format("layer \"{0}\" has no objects list", lname));
      bool layerVisible = layer.value("visible", true);
      for (const json& j : *objects) ReadObject(j, layerVisible);
    }
  }

  void ReadObject(const json& j, bool layerVisible) {
    MapObject o;
    o.data = &j;
    if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) Fail(m_source, "an object without an id");
    if (!FitsInt(j["id"])) Fail(m_source, Format("an object id of {0}", Describe(j["id"])));
    o.id = j["id"].get<int>();
    o.name = j.value("name", "");
    o.where = Format("{0}: object {1} \"{2}\"", m_source, o.id, o.name);
    if (j.contains("template")) Fail(o.where, "object templates are not used in levels; detach it in Tiled");
    if (j.contains("gid")) Fail(o.where, "tile objects are not used in levels");
    o.type = j.value("type", "");
    if (o.type.empty()) o.type = j.value("class", "");
    for (auto& t : Types())
      if (o.type == t.type) o.rule = &t;
    if (!o.rule) Fail(o.where, o.type.empty() ? "no type" : Format("unknown type \"{0}\"", o.type));
    o.x = Number(j, "x", o.where);
    o.y = Number(j, "y", o.where);
    o.width = j.contains("width") ? Number(j, "width", o.where) : 0;
    o.height = j.contains("height") ? Number(j, "height", o.where) : 0;
    o.rotation = j.contains("rotation") ? Number(j, "rotation", o.where, kMaxDegrees) : 0;
    o.visible = layerVisible && j.value("visible", true);
    ReadShape(o, j);
    ReadProperties(o, j);
    m_byId[o.id] = m_objects.size();
    if (!o.name.empty()) m_byName[o.name].push_back(m_objects.size());
    m_objects.push_back(std::move(o));
  }

  void ReadShape(MapObject& o, const json& j) {
    const char* list = nullptr;
    if (j.value("point", false)) o.shape = Shape::Point;
    else if (j.value("ellipse", false)) o.shape = Shape::Ellipse;
    else if (j.contains("polygon")) o.shape = Shape::Polygon, list = "polygon";
    else if (j.contains("polyline")) o.shape = Shape::Polyline, list = "polyline";
    else o.shape = Shape::Rectangle;
    if (list) {
      const json& pts = j[list];
      if (!pts.is_array()) Fail(o.where, Format("\"{0}\" is not a list of points", list));
      for (const json& p : pts) {
        if (!p.is_object()) Fail(o.where, Format("\"{0}\" is not a list of points", list));
        o.points.push_back({Number(p, "x", o.where), Number(p, "y", o.where)});
      }
    }
    bool allowed = false;
    for (Shape s : o.rule->shapes) allowed |= s == o.shape;
    if (!allowed) {
      std::string want;
      for (Shape s : o.rule->shapes) want += (want.empty() ? "" : " or ") + std::string(ShapeName(s));
      Fail(o.where, Format("a {0} is a {1}, not a {2}", o.type, want, ShapeName(o.shape)));
    }
    if (o.shape == Shape::Polygon && o.points.size() < 3) Fail(o.where, "a polygon needs at least 3 points");
    if (o.shape == Shape::Polyline && o.points.size() < 2) Fail(o.where, "a polyline needs at least 2 points");
    if ((o.shape == Shape::Rectangle || o.shape == Shape::Ellipse) && (o.width <= 0 || o.height <= 0))
      Fail(o.where, Format("the {0} has no size", ShapeName(o.shape)));
  }

  void ReadProperties(MapObject& o, const json& j) {
    if (j.contains("properties")) {
      if (!j["properties"].is_array()) Fail(o.where, "\"properties\" is not a list");
      for (const json& p : j["properties"]) {
        std::string pname = p.is_object() ? p.value("name", "") : "";
        if (pname.empty() || !p.contains("type") || !p.contains("value")) Fail(o.where, "a property without name, type or value");
        const PropRule* rule = FindProp(o, pname);
        if (!rule) Fail(o.where, Format("property \"{0}\": a {1} has no such property", pname, o.type));
        CheckKind(o, *rule, p);
        o.props[pname] = &p;
      }
    }
    for (auto& rule : o.rule->props)
      if (rule.required && !o.props.count(rule.name)) Fail(o.where, Format("property \"{0}\": missing", rule.name));
  }

  static const PropRule* FindProp(const MapObject& o, const std::string& name) {
    for (auto& s : o.rule->props)
      if (name == s.name) return &s;
    return nullptr;
  }

  void CheckKind(const MapObject& o, const PropRule& rule, const json& p) {
    std::string type = p["type"].is_string() ? p["type"].get<std::string>() : "";
    const json& v = p["value"];
    auto bad = [&](const char* want) {
      Fail(o.where, Format("property \"{0}\": expected {1}, got {2} {3}", rule.name, want, type, Describe(v)));
    };
    switch (rule.kind) {
      case Kind::Int:
        if (type != "int" || !v.is_number_integer() || !FitsInt(v)) bad("int");
        break;
      case Kind::Float:
        if ((type != "float" && type != "int") || !v.is_number()) bad("float");
        if (!std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > kMaxPixels)
          bad(Format("a float from {0} to {1}", -kMaxPixels, kMaxPixels).c_str());
        break;
      case Kind::Bool:
        if (type != "bool" || !v.is_boolean()) bad("bool");
        break;
      case Kind::Text:
        if (type != "string" || !v.is_string() || v.get<std::string>().empty()) bad("a non-empty string");
        break;
      case Kind::SpawnRule:
        if (type == "string" && v.is_string() && SpawnTypeFromName(v.get<std::string>())) break;
        if (type == "int" && v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 5) break;
        bad("Cut, Tap, Hold, AutoHold, AutoOnPlay or Button (or 0 to 5)");
        break;
      case Kind::ObjectRef:
      case Kind::NameList:
        if (type == "object" && v.is_number_integer() && FitsInt(v)) break;
        if (type == "string" && v.is_string()) break;
        bad(rule.kind == Kind::ObjectRef ? "an object or an object name" : "object names separated by commas");
        break;
    }
  }

  static bool FitsInt(const json& v) {
    if (v.is_number_unsigned()) return v.get<json::number_unsigned_t>() <= json::number_unsigned_t(INT_MAX);
    if (!v.is_number_integer()) return false;
    json::number_integer_t n = v.get<json::number_integer_t>();
    return n >= INT_MIN && n <= INT_MAX;
  }

  // Property values, after CheckKind.
  static int Int(const MapObject& o, const char* name, int def) {
    auto it = o.props.find(name);
    return it == o.props.end() ? def : (*it->second)["value"].get<int>();
  }
  static float Float(const MapObject& o, const char* name, float def) {
    auto it = o.props.find(name);
    return it == o.props.end() ? def : (*it->second)["value"].get<float>();
  }
  static bool Bool(const MapObject& o, const char* name, bool def) {
    auto it = o.props.find(name);
    return it == o.props.end() ? def : (*it->second)["value"].get<bool>();
  }
  static std::string Text(const MapObject& o, const char* name, const std::string& def) {
    auto it = o.props.find(name);
    return it == o.props.end() ? def : (*it->second)["value"].get<std::string>();
  }

  void CheckPositive(const MapObject& o, const char* name, float v, bool zeroOk = false) {
    if (v < 0 || (!zeroOk && v == 0)) Fail(o.where, Format("property \"{0}\": must be {1}", name, zeroOk ? "0 or more" : "more than 0"));
  }

  // The objects a reference property names: an object id, or names separated by commas.
  std::vector<MapObject*> Targets(const MapObject& o, const char* name) {
    std::vector<MapObject*> out;
    auto it = o.props.find(name);
    if (it == o.props.end()) return out;
    const json& v = (*it->second)["value"];
    if (v.is_number_integer()) {
      int id = v.get<int>();
      if (id == 0) return out;
      auto t = m_byId.find(id);
      if (t == m_byId.end()) Fail(o.where, Format("property \"{0}\": no object with id {1}", name, id));
      out.push_back(&m_objects[t->second]);
      return out;
    }
    std::stringstream ss(v.get<std::string>());
    for (std::string part; std::getline(ss, part, ',');) {
      size_t b = part.find_first_not_of(" \t"), e = part.find_last_not_of(" \t");
      if (b == std::string::npos) continue;
      part = part.substr(b, e - b + 1);
      auto t = m_byName.find(part);
      if (t == m_byName.end()) Fail(o.where, Format("property \"{0}\": no object named \"{1}\"", name, part));
      if (t->second.size() > 1) Fail(o.where, Format("property \"{0}\": more than one object is named \"{1}\"", name, part));
      out.push_back(&m_objects[t->second.front()]);
    }
    return out;
  }

  static SceneObject* Child(SceneObject& parent, const std::string& name) {
    return parent.AppendDetachedChild(SceneObject::CreateDetached(name));
  }

  static SpriteRenderer* Sprite(SceneObject* o, const std::string& sprite, Vec2 size, int order) {
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SpriteName = sprite;
    r->Size = size;
    r->SortingOrder = order;
    return r;
  }

  static BoxCollider2D* Box(SceneObject* o, Vec2 size, bool trigger = false) {
    auto* c = o->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return c;
  }

  static void SoundOn(SceneObject* s, const char* event, const char* clip, float volume) {
    auto* sound = s->AddComponent<SoundOnEvent>();
    sound->Event = event;
    sound->Clip = std::string(AudioClips::kPrefix) + clip;
    sound->Volume = volume;
  }

  void BuildObject(MapObject& o, SceneObject& root) {
    if (!o.rule->build) return;  // a Path is read by its platform
    std::string name = o.name.empty() ? Format("{0}_{1}", o.type, o.id) : o.name;
    SceneObject* s = Child(root, name);
    o.built = s;
    bool polygonal = o.shape == Shape::Polygon || o.shape == Shape::Polyline;
    Vec2 at = polygonal ? o.Anchor() : o.Center();
    s->SetLocalPosition({at.x, at.y, 0});
    s->SetLocalRotation(o.WorldRotation());
    (this->*o.rule->build)(o, s, o.Size());
    if (!o.visible) s->SetActive(false);
  }

  const json& m_map;
  std::string m_source;
  std::vector<MapObject> m_objects;
  int m_buttonPairs = 0;  // Button pipes marked so far, one badge each
  std::set<const SceneObject*> m_toweredPipes;  // pipes a Hold tower stands on
  std::vector<SceneObject*> m_towersOnPipes;     // and those towers
  std::map<int, size_t> m_byId;
  std::map<std::string, std::vector<size_t>> m_byName;
};

const std::vector<TypeRule>& Builder::Types() {
  static const std::vector<TypeRule> types = {
      {"Dirt", {Shape::Polygon}, {}, &Builder::BuildGround, nullptr},
      {"Rock", {Shape::Polygon}, {}, &Builder::BuildGround, nullptr},
      {"House",
       {Shape::Rectangle},
       {{"waterToPutOutFire", Kind::Int, true}, {"isFloatingHouse", Kind::Bool, false}},
       &Builder::BuildHouse,
       nullptr},
      {"WaterPipe",
       {Shape::Point, Shape::Rectangle},
       {{"inputSpawnType", Kind::SpawnRule, false},
        {"initSpeed", Kind::Float, false},
        {"LifeTime", Kind::Float, false},
        {"Count", Kind::Int, false},
        {"EmitInterval", Kind::Float, false}},
       &Builder::BuildWaterPipe,
       nullptr},
      {"PipeEntrance",
       {Shape::Rectangle, Shape::Point},
       {{"exitPipes", Kind::NameList, true}},
       &Builder::BuildPipeEntrance,
       &Builder::LinkPipeEntrance},
      {"PipeExit", {Shape::Point, Shape::Rectangle}, {{"exitVelocity", Kind::Float, false}}, &Builder::BuildPipeExit, nullptr},
      {"LevelButton",
       {Shape::Rectangle},
       {{"interactableObj", Kind::ObjectRef, false}},
       &Builder::BuildLevelButton,
       &Builder::LinkLevelButton},
      {"Platform",
       {Shape::Rectangle},
       {{"path", Kind::ObjectRef, true}, {"animTime", Kind::Float, false}},
       &Builder::BuildPlatform,
       &Builder::LinkPlatform},
      {"AnimPlatform",
       {Shape::Rectangle},
       {{"moveX", Kind::Float, false},
        {"moveY", Kind::Float, false},
        {"turn", Kind::Float, false},
        {"animTime", Kind::Float, false},
        {"clip", Kind::Text, false}},
       &Builder::BuildAnimPlatform,
       nullptr},
      {"WaterTower", {Shape::Rectangle}, {{"pipe", Kind::ObjectRef, true}}, &Builder::BuildWaterTower, &Builder::LinkWaterTower},
      {"Path", {Shape::Polyline}, {}, nullptr, nullptr},
      {"Gem", {Shape::Rectangle, Shape::Ellipse, Shape::Point}, {{"Coins", Kind::Int, false}}, &Builder::BuildGem, nullptr},
      {"Decoration",
       {Shape::Rectangle, Shape::Point},
       {{"sprite", Kind::Text, true}, {"sortingOrder", Kind::Int, false}},
       &Builder::BuildDecoration,
       nullptr},
      {"Hint", {Shape::Polyline}, {{"Num", Kind::Int, true}, {"speed", Kind::Float, false}}, &Builder::BuildHint, nullptr},
      {"DigGuide", {Shape::Polyline}, {{"speed", Kind::Float, false}}, &Builder::BuildDigGuide, nullptr},
  };
  return types;
}

// The polygon cut to the rectangle lo..hi (Sutherland-Hodgman, one edge of the rectangle at a time).
// A concave polygon may come out with edges running along the rectangle, which the even-odd fill of the
// ground takes as it should.
std::vector<Vec2> ClipToRect(std::vector<Vec2> poly, Vec2 lo, Vec2 hi) {
  auto clip = [&](auto inside, auto cross) {
    std::vector<Vec2> out;
    for (size_t i = 0; i < poly.size(); i++) {
      Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      bool ina = inside(a), inb = inside(b);
      if (ina) out.push_back(a);
      if (ina != inb) out.push_back(cross(a, b));
    }
    poly = std::move(out);
  };
  auto at = [](Vec2 a, Vec2 b, float t) { return Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
  clip([&](Vec2 p) { return p.x >= lo.x; }, [&](Vec2 a, Vec2 b) { return at(a, b, (lo.x - a.x) / (b.x - a.x)); });
  clip([&](Vec2 p) { return p.x <= hi.x; }, [&](Vec2 a, Vec2 b) { return at(a, b, (hi.x - a.x) / (b.x - a.x)); });
  clip([&](Vec2 p) { return p.y >= lo.y; }, [&](Vec2 a, Vec2 b) { return at(a, b, (lo.y - a.y) / (b.y - a.y)); });
  clip([&](Vec2 p) { return p.y <= hi.y; }, [&](Vec2 a, Vec2 b) { return at(a, b, (hi.y - a.y) / (b.y - a.y)); });
  return poly;
}

void Builder::BuildGround(const MapObject& o, SceneObject* s, Vec2) {
  auto* ground = s->AddComponent<DestructibleSprite>();
  // Cut to the level's area in the world, then back into the object's own (turned) space.
  float margin = kGroundMargin / LevelMap::kPixelsPerUnit;
  Vec2 lo = LevelMap::MapToWorld({0, float(LevelMap::kHeight)}) - Vec2{margin, margin};
  Vec2 hi = LevelMap::MapToWorld({float(LevelMap::kWidth), 0}) + Vec2{margin, margin};
  std::vector<Vec2> points;
  for (Vec2 p : ClipToRect(o.WorldPoints(), lo, hi)) points.push_back(Rotate(p - o.Anchor(), -o.WorldRotation()));
  if (points.size() < 3) Fail(o.where, "the polygon lies wholly outside the level");
  ground->Points = std::move(points);
  ground->Indestructible = o.type == "Rock";
  ground->TextureName = ground->Indestructible ? "rock_b" : "dirt_b";
}

void Builder::BuildHouse(const MapObject& o, SceneObject* s, Vec2 size) {
  auto* house = s->AddComponent<OnFireFinish>();
  house->waterToPutOutFire = Int(o, "waterToPutOutFire", 0);
  if (house->waterToPutOutFire < 0) Fail(o.where, "property \"waterToPutOutFire\": must be 0 or more");
  house->isFloatingHouse = Bool(o, "isFloatingHouse", false);
  Box(s, size);
  // A house's picture stands on its base (its pivot), so it goes at the foot of the rectangle; a floating
  // house's, on its cloud, is centred.
  SceneObject* look = Child(*s, "Sprite");
  if (!house->isFloatingHouse) look->SetLocalPosition({0, -size.y / 2, 0});
  house->HouseSpriteRenderer = Sprite(look, house->isFloatingHouse ? "house_float_b_0" : "house_b_0", size, kHouseOrder);
  house->HouseSpriteRenderer->Color =
      ::Color(GameplayPrefabs::kScorched, GameplayPrefabs::kScorched, GameplayPrefabs::kScorched, 1);
  auto* putOut = s->AddComponent<Animation>();
  putOut->PlayAutomatically = false;
  putOut->AddClip(GameplayPrefabs::HousePutOutClip());
  house->housePutOutFireAnim = putOut;
  SceneObject* bar = Child(*s, "FireBar");
  bar->SetLocalPosition({0, size.y / 2 + kBarLift, 0});
  Sprite(bar, "ui_fire_bar_bg", {}, kBarOrder);
  SceneObject* flame = Child(*bar, "Icon");
  flame->SetLocalPosition({-0.86f, 0, 0});
  Sprite(flame, "ui_fire_bar_icon", {0.52f, 0.52f}, kBarOrder + 2);
  SceneObject* fill = Child(*bar, "Fill");
  fill->SetLocalPosition({-0.8f, 0, 0});  // the fill's left end, where it drains to
  Sprite(fill, "ui_fire_bar_fill", {}, kBarOrder + 1);
  house->fillContainer = bar;
  house->fillObject = fill;
  SoundOn(s, GameplayPrefabs::kPutOutEvent, "fire_out", 0.8f);
  house->firePsPref = GameplayPrefabs::Fire();
  house->smokePsPref = GameplayPrefabs::Smoke();
}

void Builder::BuildWaterPipe(const MapObject& o, SceneObject* s, Vec2) {
  auto* settings = s->AddComponent<PipeSpawnerSettings>();
  auto* spawner = s->AddComponent<WaterSpawner>();
  auto* pipe = s->AddComponent<WaterPipe>();
  auto rule = o.props.find("inputSpawnType");
  if (rule != o.props.end()) {
    const json& v = (*rule->second)["value"];
    settings->inputSpawnType = v.is_string() ? *SpawnTypeFromName(v.get<std::string>()) : SpawnType(v.get<int>());
  }
  settings->initSpeed = Float(o, "initSpeed", 3.0f);
  CheckPositive(o, "initSpeed", settings->initSpeed, true);
  pipe->LifeTime = Float(o, "LifeTime", 5.0f);
  CheckPositive(o, "LifeTime", pipe->LifeTime);
  spawner->DefaultCount = Int(o, "Count", 100);
  CheckPositive(o, "Count", float(spawner->DefaultCount));
  spawner->EmitInterval = Float(o, "EmitInterval", 0.02f);
  CheckPositive(o, "EmitInterval", spawner->EmitInterval, true);
  spawner->InitSpeed = settings->initSpeed;
  spawner->LifeTime = pipe->LifeTime;
  s->AddComponent<PourSound>()->Spawner = spawner;
  pipe->SpawnerSettings = settings;
  pipe->WaterSpawner = spawner;
  SceneObject* look = Child(*s, "Sprite");
  look->SetLocalPosition({0, 0.3f, 0});
  Sprite(look, "pipe", {}, kPipeOrder);
}

void Builder::BuildPipeEntrance(const MapObject& o, SceneObject* s, Vec2 size) {
  Vec2 box = o.shape == Shape::Point ? Vec2{1.0f, 0.6f} : size;
  Box(s, box);
  s->AddComponent<PipeEnterPoint>();
  Sprite(Child(*s, "Sprite"), "pipe_entrance", box, kEntranceOrder);
}

void Builder::BuildPipeExit(const MapObject& o, SceneObject* s, Vec2) {
  auto* exit = s->AddComponent<PipeExitPoint>();
  exit->exitVelocity = Float(o, "exitVelocity", 4.0f);
  CheckPositive(o, "exitVelocity", exit->exitVelocity, true);
  SceneObject* look = Child(*s, "Sprite");
  look->SetLocalPosition({0, 0.3f, 0});
  Sprite(look, "pipe_exit", {}, kPipeOrder);
}

void Builder::BuildLevelButton(const MapObject&, SceneObject* s, Vec2 size) {
  Box(s, size);
  s->AddComponent<InteractableButton>();
  Sprite(Child(*s, "Sprite"), "button_base", size, kPipeOrder);
  SceneObject* cap = Child(*s, "Cap");
  cap->SetLocalPosition({0, size.y / 2, 0});
  Sprite(cap, "button_cap", {size.x * 0.7f, std::max(0.12f, size.y * 0.6f)}, kPipeOrder + 1);
  s->AddComponent<Animator>()->SetController(GameplayPrefabs::ButtonController());
  SoundOn(s, GameplayPrefabs::kClickEvent, "level_button", 0.9f);
  SceneObject* area = Child(*s, "Trigger");
  area->SetLocalPosition({0, size.y / 2 + 0.1f, 0});
  Box(area, {size.x, 0.2f}, true);
  area->AddComponent<InterButtonTrigger>();
}

void Builder::BuildPlatform(const MapObject& o, SceneObject* s, Vec2 size) {
  Box(s, size);
  auto* platform = s->AddComponent<InteractPlatform>();
  platform->animTime = Float(o, "animTime", 1.0f);
  CheckPositive(o, "animTime", platform->animTime, true);
  platform->spline = s->AddComponent<Spline>();
  SceneObject* look = Child(*s, "Sprite");
  Sprite(look, "platform", size, kSlideOrder);
  platform->visual = look;
  s->AddComponent<MoveSound>();
}

void Builder::BuildWaterTower(const MapObject&, SceneObject* s, Vec2 size) {
  Box(s, size);
  s->AddComponent<WaterTowerSpawnButton>();
  Sprite(Child(*s, "Sprite"), "pipe_tower", size, kPipeOrder);
}

void Builder::BuildGem(const MapObject& o, SceneObject* s, Vec2 size) {
  auto* gem = s->AddComponent<Gem>();
  gem->Coins = Int(o, "Coins", 10);
  auto* c = s->AddComponent<CircleCollider2D>();
  c->SetRadius(o.shape == Shape::Point ? 0.3f : std::max(size.x, size.y) / 2);
  c->SetTrigger(true);
  Sprite(Child(*s, "Sprite"), "gem", o.shape == Shape::Point ? Vec2{} : size, kPipeOrder);
  auto* sparkle = Child(*s, "Sparkle")->AddComponent<ParticleSystem>();
  ParticlePresets::Sparkle(*sparkle);
  sparkle->ShapeRadius = c->Radius();
  sparkle->SortingOrder = kPipeOrder + 1;
  SceneObject* fx = s->AppendDetachedChild(Prefab::Copy(*GameplayPrefabs::GemGetFx()));
  gem->GetFxs.push_back(fx->GetComponent<ParticleSystem>());
  auto* anim = s->AddComponent<Animator>();
  anim->SetController(GameplayPrefabs::GemController());
  gem->Anim = anim;
  SoundOn(s, GameplayPrefabs::kChimeEvent, "gem_chime", 0.8f);
}

void Builder::BuildDecoration(const MapObject& o, SceneObject* s, Vec2 size) {
  Sprite(s, Text(o, "sprite", ""), o.shape == Shape::Point ? Vec2{} : size, Int(o, "sortingOrder", 1));
}

void Builder::BuildHint(const MapObject& o, SceneObject* s, Vec2) {
  // The stroke runs through the drawn points in the level's space, starting at the first.
  std::vector<Vec2> path = o.WorldPoints();
  s->SetLocalPosition({path.front().x, path.front().y, 0});
  s->SetLocalRotation(0);
  auto* hint = s->AddComponent<Hint>();
  hint->Num = Int(o, "Num", 0);
  auto* follower = s->AddComponent<PathFollower>();
  follower->Points = path;
  follower->Mode = PathMode::Linear;
  follower->Speed = Float(o, "speed", 6.0f);
  CheckPositive(o, "speed", follower->Speed);
  auto* trail = s->AddComponent<TrailRenderer>();
  trail->Time = 30.0f;  // the whole stroke stays drawn
  trail->Width = 0.22f;
  trail->EndWidth = 0.22f;
  trail->Color = ::Color(1, 1, 1, 0.85f);
  trail->EndColor = ::Color(1, 1, 1, 0.85f);
  trail->SortingOrder = kHintOrder;
  SceneObject* label = Child(*s, "Num");
  label->SetLocalPosition({0.35f, 0.35f, 0});
  auto* text = label->AddComponent<WorldText>();
  text->Size = 0.45f;
  text->SortingOrder = kHintOrder + 1;
  hint->Trail = trail;
  hint->Follower = follower;
  hint->NumText = text;
}

void Builder::BuildDigGuide(const MapObject& o, SceneObject* s, Vec2) {
  // Everything in the guide's own space, which starts at the stroke's first point.
  std::vector<Vec2> path = o.WorldPoints();
  const Vec2 start = path.front();
  for (Vec2& p : path) p = p - start;
  s->SetLocalPosition({start.x, start.y, 0});
  s->SetLocalRotation(0);
  auto* guide = s->AddComponent<DigGuide>();
  float length = 0;
  for (size_t i = 1; i < path.size(); i++) length += Vec2::Distance(path[i - 1], path[i]);
  // Dots evenly along the stroke, from its start to its end; a very long stroke gets them further apart.
  const int gaps = std::clamp(int(std::round(length / kGuideDotSpacing)), 1, kGuideMaxDots);
  const float step = length / float(gaps);
  size_t segment = 1;
  float before = 0;  // length of the path up to the start of `segment`
  for (int i = 0; i <= gaps && path.size() > 1; i++) {
    const float at = step * float(i);
    while (segment + 1 < path.size() && before + Vec2::Distance(path[segment - 1], path[segment]) < at) {
      before += Vec2::Distance(path[segment - 1], path[segment]);
      segment++;
    }
    const Vec2 a = path[segment - 1], b = path[segment];
    const float seg = Vec2::Distance(a, b);
    const float u = seg > 0 ? std::clamp((at - before) / seg, 0.0f, 1.0f) : 0.0f;
    SceneObject* dot = Child(*s, "Dot");
    dot->SetLocalPosition({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, 0});
    Sprite(dot, "ui_circle", {kGuideDotSize, kGuideDotSize}, kGuideOrder)->Color = ::Color(1, 1, 1, 0.85f);
  }
  SceneObject* finger = Child(*s, "Finger");
  Sprite(finger, "ui_hand", {kGuideFingerSize, kGuideFingerSize}, kGuideOrder);
  auto* follower = finger->AddComponent<PathFollower>();
  follower->Points = path;
  follower->Mode = PathMode::Linear;
  follower->Speed = Float(o, "speed", 4.0f);
  CheckPositive(o, "speed", follower->Speed);
  guide->Finger = follower;
}

void Builder::LinkPipeEntrance(MapObject& o) {
  auto* entrance = o.built->GetComponent<PipeEnterPoint>();
  for (MapObject* t : Targets(o, "exitPipes")) {
    if (t->type != "PipeExit")
      Fail(o.where, Format("property \"exitPipes\": object {0} \"{1}\" is a {2}, not a PipeExit", t->id, t->name, t->type));
    entrance->exitPipes.push_back(t->built->GetComponent<PipeExitPoint>());
  }
  if (entrance->exitPipes.empty()) Fail(o.where, "property \"exitPipes\": names no exit");
}

void Builder::LinkLevelButton(MapObject& o) {
  auto targets = Targets(o, "interactableObj");
  if (targets.size() > 1) Fail(o.where, "property \"interactableObj\": names more than one object");
  if (targets.empty()) return;
  MapObject* t = targets.front();
  InteractableObject* target = t->built ? t->built->GetComponent<InteractableObject>() : nullptr;
  if (!target)
    Fail(o.where, Format("property \"interactableObj\": object {0} \"{1}\" is a {2}, not a WaterPipe, Platform or AnimPlatform",
                         t->id, t->name, t->type));
  o.built->GetComponent<InteractableButton>()->interactableObj = target;
  if (auto* pipe = dynamic_cast<PipeSpawnerSettings*>(target); pipe && pipe->inputSpawnType == SpawnType::Button)
    MarkPair(o.built, size_t(m_buttonPairs++), t->built);
}

void Builder::LinkPlatform(MapObject& o) {
  auto targets = Targets(o, "path");
  if (targets.size() != 1 || targets.front()->type != "Path") Fail(o.where, "property \"path\": must name one Path object");
  std::vector<Vec2> nodes = targets.front()->WorldPoints();
  o.built->GetComponent<Spline>()->nodes = nodes;
  Rail(o, nodes);
}

void Builder::LinkWaterTower(MapObject& o) {
  auto targets = Targets(o, "pipe");
  if (targets.size() != 1 || targets.front()->type != "WaterPipe")
    Fail(o.where, "property \"pipe\": must name one WaterPipe object");
  auto* button = o.built->GetComponent<WaterTowerSpawnButton>();
  SceneObject* pipe = targets.front()->built;
  button->WaterPipe = pipe->GetComponent<WaterPipe>();
  button->tower = pipe->GetComponent<PipeSpawnerSettings>();
  if (DressTower(o.built, pipe)) {
    m_toweredPipes.insert(pipe);
    m_towersOnPipes.push_back(o.built);
  }
}

// Every pour pipe but one a tower stands on gets a run of pipe back to the ground or the edge of the
// level, every exit one to the ground nearest its elbow, every entrance in the air one from its outlet (or
// stays over it), every platform that turns on the spot a hub and an arm, and every tower on its pipe
// stilts down to the ground, and every standing house over a slope a plinth: pictures only, built from the
// map's ground.
void Builder::DressPipes() {
  std::vector<PieceSupports::Outline> ground;
  std::vector<bool> rock;
  for (const MapObject& o : m_objects)
    if (o.type == "Dirt" || o.type == "Rock") {
      ground.push_back(o.WorldPoints());
      rock.push_back(o.type == "Rock");
    }
  // The pieces an entrance's run keeps clear of, by the boxes round their rectangles (a point, 0.6 wide).
  std::vector<Rect> pieces;
  for (const MapObject& o : m_objects) {
    static const std::set<std::string> kept = {"House", "Gem", "LevelButton", "Platform", "AnimPlatform", "WaterTower", "PipeExit"};
    if (!kept.count(o.type)) continue;
    // Turned, a rectangle's box is the box round its turned corners.
    const float turn = o.WorldRotation() * 3.14159265358979f / 180, cs = std::fabs(std::cos(turn)), sn = std::fabs(std::sin(turn));
    const Vec2 size{o.Size().x * cs + o.Size().y * sn, o.Size().x * sn + o.Size().y * cs};
    const Vec2 half{std::max(size.x / 2, 0.3f), std::max(size.y / 2, 0.3f)}, c = o.Center();
    pieces.push_back({c.x - half.x, c.y - half.y, half.x * 2, half.y * 2});
  }
  const PieceSupports supports(std::move(ground), LevelMap::MapToWorld({0, float(LevelMap::kHeight)}),
                               LevelMap::MapToWorld({float(LevelMap::kWidth), 0}), std::move(pieces), std::move(rock));
  for (MapObject& o : m_objects) {
    if (o.type == "WaterPipe" && !m_toweredPipes.count(o.built)) supports.FeedPipe(*o.built);
    if (o.type == "PipeExit") supports.HoldExit(*o.built);
    if (o.type == "PipeEntrance") supports.HoldEntrance(*o.built);
    if (o.type == "AnimPlatform" && Text(o, "clip", "").empty()) {
      // One that slides runs on a rail as a Platform does; one that only turns swings on a hub.
      const Vec2 move{Float(o, "moveX", 0) / LevelMap::kPixelsPerUnit, -Float(o, "moveY", 0) / LevelMap::kPixelsPerUnit};
      const Vec2 at = o.built->Position().XY();
      if (move.x == 0 && move.y == 0) {
        supports.HoldPivot(*o.built, *o.built->Parent());
      } else {
        Rail(o, {at, at + move});
        supports.HoldRail(*o.built, *o.built->Parent(), {at, at + move});
      }
    }
    if (o.type == "Platform") supports.HoldRail(*o.built, *o.built->Parent(), o.built->GetComponent<Spline>()->nodes);
    if (o.type == "House" && !Bool(o, "isFloatingHouse", false)) supports.StandHouse(*o.built, o.Size());
  }
  for (SceneObject* tower : m_towersOnPipes) supports.StandTower(*tower);
}

// A house stacked under another has its fire bar in the gap between the two, so that the bar does not cover
// the upper house's picture: its middle goes halfway up the gap when the gap is lower than twice the lift.
void Builder::FitFireBars() {
  for (const MapObject& lower : m_objects) {
    if (lower.type != "House" || lower.rotation != 0) continue;
    const Vec2 c = lower.Center(), half = lower.Size() / 2;
    float lift = kBarLift;
    for (const MapObject& upper : m_objects) {
      if (&upper == &lower || upper.type != "House" || upper.rotation != 0) continue;
      const Vec2 uc = upper.Center(), uh = upper.Size() / 2;
      const float gap = (uc.y - uh.y) - (c.y + half.y);
      const bool over = uc.x - uh.x < c.x + kBarRight && c.x - kBarLeft < uc.x + uh.x;
      if (over && gap > 0 && gap < 2 * lift) lift = gap / 2;
    }
    if (SceneObject* bar = lower.built ? lower.built->Find("FireBar") : nullptr) bar->SetLocalPosition({0, half.y + lift, 0});
  }
}

// A Button pipe and the level button that starts it wear the same badge: a colour and a mark per pair.
void Builder::MarkPair(SceneObject* button, size_t pair, SceneObject* pipe) {
  static const ::Color kColours[] = {::Color::Hex(0xffb020), ::Color::Hex(0xb070ff), ::Color::Hex(0x40d080),
                                     ::Color::Hex(0xff6fb0)};
  const ::Color colour = kColours[pair % 4];
  const std::string mark = Format("pipe_mark_{0}", pair % 4);
  SceneObject* onButton = Child(*button, "Mark");
  onButton->SetLocalPosition({0, -0.05f, 0});
  Sprite(onButton, mark, {0.56f, 0.56f}, kPipeOrder + 2)->Color = colour;
  if (SceneObject* look = pipe->Find("Sprite")) {
    SceneObject* onPipe = Child(*pipe, "Mark");
    onPipe->SetLocalPosition({look->LocalPosition().x - 0.02f, look->LocalPosition().y + 0.42f, 0});
    Sprite(onPipe, mark, {0.44f, 0.44f}, kPipeOrder + 2)->Color = colour;
  }
  // The button's cap takes the pair's colour too.
  if (SceneObject* cap = button->Find("Cap"))
    if (auto* r = cap->GetComponent<SpriteRenderer>()) r->Color = ::Color::Lerp(::Color::White(), colour, 0.6f);
}

// A Hold tower stands on the pipe it feeds: its spout (the picture's pivot) meets the top of the pipe's
// picture. A lever handle on its side turns down and the tower sinks a little while it is held. True when
// the tower was moved onto its pipe.
bool Builder::DressTower(SceneObject* tower, SceneObject* pipe) {
  SceneObject* look = tower->Find("Sprite");
  SceneObject* pipeLook = pipe->Find("Sprite");
  if (!look) return false;
  bool onPipe = false;
  if (pipeLook) {
    const Vec2 top = pipeLook->Position().XY() + Vec2{0, kPipeLookHeight};
    const Vec2 at = top - tower->Position().XY();
    if (std::fabs(at.x) < 1.5f && at.y < 0.5f) {
      look->SetLocalPosition({at.x, at.y, 0});
      onPipe = true;
    }
  }
  SceneObject* handle = Child(*look, "Handle");
  handle->SetLocalPosition({0.62f, 1.05f, 0});
  Sprite(handle, "tower_handle", {0.7f, 0.7f}, kPipeOrder + 1);
  auto* pressed = tower->AddComponent<PressedLook>();
  pressed->Spawner = pipe->GetComponent<WaterSpawner>();
  pressed->Look = look;
  pressed->Handle = handle;
  return onPipe;
}

// The rail a platform slides on, one stretched piece per leg of its path, fixed in the level.
void Builder::Rail(const MapObject& o, const std::vector<Vec2>& nodes) {
  SceneObject* level = o.built->Parent();
  for (size_t i = 1; i < nodes.size(); i++) {
    Vec2 a = nodes[i - 1], b = nodes[i], d = b - a;
    float len = d.Length();
    if (len <= 0) continue;
    SceneObject* piece = Child(*level, Format("{0}_Rail_{1}", o.built->Name(), i));
    Vec2 mid = (a + b) * 0.5f;
    piece->SetLocalPosition({mid.x, mid.y, 0});
    piece->SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f);
    Sprite(piece, "platform_rail", {len, 0.22f}, PieceSupports::kRunOrder);
  }
}

// A platform moved by its own clip: from where it is drawn, by moveX, moveY (map pixels) and turn
// (degrees clockwise, as Tiled turns) over animTime seconds; or by a clip resource named by clip.
void Builder::BuildAnimPlatform(const MapObject& o, SceneObject* s, Vec2 size) {
  Box(s, size);
  SceneObject* look = Child(*s, "Sprite");
  Sprite(look, "platform", size, kPipeOrder);
  auto* platform = s->AddComponent<InteractAnimPlatform>();
  s->AddComponent<MoveSound>();
  auto* anim = s->AddComponent<Animation>();
  anim->PlayAutomatically = false;
  platform->anim = anim;
  std::string clip = Text(o, "clip", "");
  if (!clip.empty()) {
    try {
      Clip::Get(clip);
    } catch (const std::exception& e) {
      Fail(o.where, Format("property \"clip\": {0}", e.what()));
    }
    anim->Clips.push_back(clip);
    return;
  }
  float time = Float(o, "animTime", 1.0f);
  CheckPositive(o, "animTime", time);
  float dx = Float(o, "moveX", 0) / LevelMap::kPixelsPerUnit, dy = -Float(o, "moveY", 0) / LevelMap::kPixelsPerUnit;
  float turn = -Float(o, "turn", 0);
  if (dx == 0 && dy == 0 && turn == 0) Fail(o.where, "an AnimPlatform needs moveX, moveY, turn or clip");
  if (dx != 0 || dy != 0) look->GetComponent<SpriteRenderer>()->SortingOrder = kSlideOrder;
  Vec3 p = s->LocalPosition();
  float r = s->LocalRotation();
  auto c = std::make_shared<Clip>(Format("{0}#{1}", m_source, o.id), time);
  c->Key("", "position.x", 0, p.x, KeyInterp::EaseInOut).Key("", "position.x", time, p.x + dx);
  c->Key("", "position.y", 0, p.y, KeyInterp::EaseInOut).Key("", "position.y", time, p.y + dy);
  c->Key("", "rotation", 0, r, KeyInterp::EaseInOut).Key("", "rotation", time, r + turn);
  anim->AddClip(c);
}

std::map<std::string, std::unique_ptr<SceneObject>>& Cache() {
  static std::map<std::string, std::unique_ptr<SceneObject>> cache;
  return cache;
}
}  // namespace

Vec2 LevelMap::MapToWorld(Vec2 px) {
  return {(px.x - kWidth / 2.0f) / kPixelsPerUnit, (kHeight / 2.0f - px.y) / kPixelsPerUnit};
}

SceneObject* LevelMap::Load(const std::string& resourcePath) {
  std::string file = Resources::NameOf(resourcePath);
  auto it = Cache().find(file);
  if (it != Cache().end()) return it->second.get();
  json map = Resources::LoadJson(resourcePath);
  std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
  if (size_t dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
  auto templ = Build(map, file, name);
  SceneObject* raw = templ.get();
  Cache()[file] = std::move(templ);
  return raw;
}

std::unique_ptr<SceneObject> LevelMap::Build(const json& map, const std::string& source, const std::string& name) {
  return Builder(map, source).Run(name);
}

void LevelMap::ClearCache() { Cache().clear(); }

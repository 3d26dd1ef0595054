// An animation clip: keyed scalar tracks on objects below the animated one, and named events at times.
//
// Data under Resources/Anim/ (e.g. "Anim/PopupOpen"):
//   {"name": "PopupOpen", "length": 0.5, "loop": false,
//    "tracks": [{"path": "Panel", "property": "scale", "keys": [[0, 0.2], [0.3, 1.1, "easeInOut"], [0.5, 1]]},
//               {"path": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.2, "value": 1}]}],
//    "events": [{"time": 0.5, "name": "OnOpened"}]}
// A key is [time, value] or [time, value, interp] or an object; interp ("linear", "easeInOut" or
// "constant") shapes the way from that key to the next. "path" is relative to the animated object ("" or
// "." for itself). "scale" keys both scale.x and scale.y; other property names are AnimProperty's.
// Without "length" the clip lasts until its last key or event.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class SceneObject;
struct AnimPropertyBinding;

enum class KeyInterp { Linear, EaseInOut, Constant };

struct Keyframe {
  float Time = 0;
  float Value = 0;
  KeyInterp Interp = KeyInterp::Linear;  // from this key to the next
};

struct ClipTrack {
  std::string Path;
  std::string Property;
  std::vector<Keyframe> Keys;  // by time

  float Evaluate(float time) const;  // held at the first and last key outside them
  // Keeps Keys ordered by time.
  ClipTrack& Key(float time, float value, KeyInterp interp = KeyInterp::Linear);
};

struct ClipEvent {
  float Time = 0;
  std::string Name;
};

class Clip {
 public:
  std::string Name;
  float Length = 0;
  bool Loop = false;
  std::vector<ClipTrack> Tracks;
  std::vector<ClipEvent> Events;  // by time

  Clip() = default;
  Clip(std::string name, float length, bool loop = false) : Name(std::move(name)), Length(length), Loop(loop) {}

  // The track for (path, property), made when missing; "scale" is not expanded here.
  ClipTrack& Track(const std::string& path, const std::string& property);
  // Keys `value` at `time` on (path, property); lengthens the clip to reach it.
  Clip& Key(const std::string& path, const std::string& property, float time, float value,
            KeyInterp interp = KeyInterp::Linear);
  Clip& Event(float time, const std::string& name);

  // Puts every track's value at `time` (clamped to 0..Length) on the objects below `root`. Tracks whose
  // object or property is missing are skipped.
  void Sample(SceneObject* root, float time) const;
  // Raises on `root` the events with from < time <= to (from <= time when includeFrom), both in clip time.
  void RaiseEvents(SceneObject* root, float from, float to, bool includeFrom) const;

  // Throws std::runtime_error("<source>: ...") on bad data.
  static std::shared_ptr<Clip> FromJson(const nlohmann::json& data, const std::string& source);
  // A clip by name: one made in code and kept with Add, else loaded from Resources (the path as given, then
  // "Anim/<name>") and kept. Throws ResourceLoadError naming the file.
  static std::shared_ptr<const Clip> Get(const std::string& nameOrPath);
  static std::shared_ptr<const Clip> Add(std::shared_ptr<const Clip> clip);  // under its Name
  static void ClearCache();

 private:
  const AnimPropertyBinding* Binding(size_t track) const;
  mutable std::vector<const AnimPropertyBinding*> m_bindings;  // per track, looked up on first sample
  mutable std::vector<bool> m_warned;
};

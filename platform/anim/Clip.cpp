/*
 * Holds keyed values and named events in time order and applies them to a tree of scene objects.
 * FromJson builds a clip through Track, Key and Event, whose sorted inserts let Evaluate use a
 * binary search. Sample takes each track's setter from Binding, finds the object by path and
 * writes the evaluated value. RaiseEvents is separate, so a pose can be shown without firing
 * anything. Get and Add share one cache of clips.
 */
#include "platform/anim/Clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/anim/AnimEvents.h"
#include "platform/anim/AnimProperty.h"

namespace {
std::unordered_map<std::string, std::shared_ptr<const Clip>>& ClipCache() {
  static std::unordered_map<std::string, std::shared_ptr<const Clip>> cache;
  return cache;
}

KeyInterp ParseInterp(const nlohmann::json& j, const std::string& where) {
  std::string s = j.get<std::string>();
  if (s == "linear") return KeyInterp::Linear;
  if (s == "easeInOut" || s == "ease") return KeyInterp::EaseInOut;
  if (s == "constant" || s == "step") return KeyInterp::Constant;
  throw std::runtime_error(where + ": unknown interpolation \"" + s + "\" (linear, easeInOut, constant)");
}

// A value of the wrong JSON type throws the library's own exception here, which FromJson turns
// into a runtime_error.
Keyframe ParseKey(const nlohmann::json& k, const std::string& where) {
  Keyframe key;
  if (k.is_array()) {
    if (k.size() < 2 || k.size() > 3) throw std::runtime_error(where + ": a key is [time, value] or [time, value, interp]");
    key.Time = k[0].get<float>();
    key.Value = k[1].get<float>();
    if (k.size() == 3) key.Interp = ParseInterp(k[2], where);
  } else if (k.is_object()) {
    if (!k.contains("time") || !k.contains("value")) throw std::runtime_error(where + ": a key needs time and value");
    key.Time = k["time"].get<float>();
    key.Value = k["value"].get<float>();
    if (k.contains("interp")) key.Interp = ParseInterp(k["interp"], where);
  } else {
    throw std::runtime_error(where + ": a key is an array or an object");
  }
  return key;
}

SceneObject* Resolve(SceneObject* root, const std::string& path) {
  if (path.empty() || path == ".") return root;
  return root->Find(path);
}
}  // namespace

float ClipTrack::Evaluate(float time) const {
  if (Keys.empty()) return 0;
  if (time <= Keys.front().Time) return Keys.front().Value;
  if (time >= Keys.back().Time) return Keys.back().Value;
  // The two returns above leave `time` strictly between the first and last key, so `next` is
  // neither begin nor end and both neighbours exist. Where inner keys share a time, `a` is the
  // last of them, which makes the value jump there.
  auto next = std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  float span = b.Time - a.Time;
  float u = span > 0 ? (time - a.Time) / span : 1;
  switch (a.Interp) {
    case KeyInterp::Constant: return a.Value;
    // Smoothstep, flat at both ends. With keys [0.3, 1.1, easeInOut] and [0.5, 1] at time 0.35, u
    // is 0.25 and becomes 0.15625, giving about 1.084.
    case KeyInterp::EaseInOut: u = u * u * (3 - 2 * u); break;
    case KeyInterp::Linear: break;
  }
  return a.Value + (b.Value - a.Value) * u;
}

ClipTrack& ClipTrack::Key(float time, float value, KeyInterp interp) {
  Keyframe k{time, value, interp};
  // upper_bound places a key after those with the same time, so equal times keep the order they
  // were added in and no key is replaced.
  auto at = std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const Keyframe& x) { return t < x.Time; });
  Keys.insert(at, k);
  return *this;
}

// The returned reference points into Tracks, so it lasts only until another track is added. Adding
// one also drops the bindings, which are matched to tracks by index.
ClipTrack& Clip::Track(const std::string& path, const std::string& property) {
  for (auto& t : Tracks)
    if (t.Path == path && t.Property == property) return t;
  Tracks.push_back({path, property, {}});
  m_bindings.clear();
  return Tracks.back();
}

Clip& Clip::Key(const std::string& path, const std::string& property, float time, float value, KeyInterp interp) {
  Track(path, property).Key(time, value, interp);
  // Length only grows here; a clip made longer than its keys keeps its length.
  Length = std::max(Length, time);
  return *this;
}

Clip& Clip::Event(float time, const std::string& name) {
  auto at = std::upper_bound(Events.begin(), Events.end(), time, [](float t, const ClipEvent& e) { return t < e.Time; });
  Events.insert(at, {time, name});
  Length = std::max(Length, time);
  return *this;
}

// The setters are looked up again when their number differs from the number of tracks. An unknown
// property is logged once per lookup, not on every sample, and gives null.
const AnimPropertyBinding* Clip::Binding(size_t track) const {
  if (m_bindings.size() != Tracks.size()) {
    m_bindings.assign(Tracks.size(), nullptr);
    m_warned.assign(Tracks.size(), false);
    for (size_t i = 0; i < Tracks.size(); i++) m_bindings[i] = AnimProperty::Find(Tracks[i].Property);
  }
  if (!m_bindings[track] && !m_warned[track]) {
    m_warned[track] = true;
    Log::Warning("clip " + Name + ": unknown property \"" + Tracks[track].Property + "\"");
  }
  return m_bindings[track];
}

// Length must not be negative, or the clamp has no valid range. A track without keys is skipped,
// so the 0 that Evaluate returns for it is never written.
void Clip::Sample(SceneObject* root, float time) const {
  if (!root) return;
  time = std::clamp(time, 0.0f, Length);
  for (size_t i = 0; i < Tracks.size(); i++) {
    const ClipTrack& track = Tracks[i];
    const AnimPropertyBinding* b = Binding(i);
    if (!b || track.Keys.empty()) continue;
    if (SceneObject* o = Resolve(root, track.Path)) b->Set(o, track.Evaluate(time));
  }
}

// The half-open window lets steps join up: 0 to 0.5 and then 0.5 to 1 raise an event at 0.5 once.
// A handler may destroy `root`, so it is checked after each event. The caller must keep the clip
// itself alive during the loop.
void Clip::RaiseEvents(SceneObject* root, float from, float to, bool includeFrom) const {
  if (!root) return;
  Ref<SceneObject> alive = root;
  for (const ClipEvent& e : Events) {
    bool after = includeFrom ? e.Time >= from : e.Time > from;
    if (after && e.Time <= to) AnimEvents::Raise(root, e.Name);
    if (!alive) return;
  }
}

std::shared_ptr<Clip> Clip::FromJson(const nlohmann::json& j, const std::string& source) {
  if (!j.is_object()) throw std::runtime_error(source + ": a clip is a JSON object");
  auto clip = std::make_shared<Clip>();
  try {
    clip->Name = j.value("name", source);
    clip->Loop = j.value("loop", false);
    // Kept apart from Length, which Event stretches as it goes, so that a given "length" can still
    // be shorter than the last event.
    float longest = 0;
    if (j.contains("tracks")) {
      int n = 0;
      for (auto& t : j["tracks"]) {
        std::string where = source + ": tracks[" + std::to_string(n++) + "]";
        if (!t.contains("property")) throw std::runtime_error(where + ": no property");
        std::string path = t.value("path", "");
        std::string prop = t["property"].get<std::string>();
        // Both axes get their own track with the same keys, so sampling needs no special case for
        // "scale".
        std::vector<std::string> props = prop == "scale" ? std::vector<std::string>{"scale.x", "scale.y"}
                                                         : std::vector<std::string>{prop};
        for (auto& p : props) {
          // Bad data fails at load, whereas a track added in code with an unknown property only
          // causes a warning when sampled.
          if (!AnimProperty::Find(p)) throw std::runtime_error(where + ": unknown property \"" + p + "\"");
          ClipTrack& track = clip->Track(path, p);
          for (auto& k : t.value("keys", nlohmann::json::array())) {
            Keyframe key = ParseKey(k, where);
            track.Key(key.Time, key.Value, key.Interp);
            longest = std::max(longest, key.Time);
          }
        }
      }
    }
    if (j.contains("events"))
      for (auto& e : j["events"]) {
        if (!e.contains("time") || !e.contains("name")) throw std::runtime_error(source + ": an event needs time and name");
        clip->Event(e["time"].get<float>(), e["name"].get<std::string>());
        longest = std::max(longest, e["time"].get<float>());
      }
    clip->Length = j.contains("length") ? j["length"].get<float>() : longest;
    if (clip->Length < 0) throw std::runtime_error(source + ": negative length");
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(source + ": " + e.what());
  }
  return clip;
}

// The path as given wins over the one under "Anim/". A clip is cached under the requested string,
// and only once it has parsed.
std::shared_ptr<const Clip> Clip::Get(const std::string& nameOrPath) {
  auto& cache = ClipCache();
  if (auto it = cache.find(nameOrPath); it != cache.end()) return it->second;
  std::string path = nameOrPath;
  if (!Resources::Exists(path) && Resources::Exists("Anim/" + nameOrPath)) path = "Anim/" + nameOrPath;
  nlohmann::json data = Resources::LoadJson(path);  // throws, naming the file
  std::shared_ptr<const Clip> clip;
  try {
    clip = FromJson(data, "Resources/" + path);
  } catch (const std::runtime_error& e) {
    throw ResourceLoadError({e.what()});
  }
  cache[nameOrPath] = clip;
  return clip;
}

// The clip must not be null. It takes over its Name in the cache, so later Get calls return it
// without looking at Resources.
std::shared_ptr<const Clip> Clip::Add(std::shared_ptr<const Clip> clip) {
  ClipCache()[clip->Name] = clip;
  return clip;
}

// Clips still held by a state or a playback live on; only later Get calls are affected.
void Clip::ClearCache() { ClipCache().clear(); }

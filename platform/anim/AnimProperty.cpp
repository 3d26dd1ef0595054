/*
 * Maps property names to pairs of functions that read and write one float on a scene object. The
 * table is process-wide, gets its built-ins on first use and takes Register calls on top. Colour,
 * alpha and anchored position are looked up through AnimTargets at each call, so without a target
 * the getter gives nullopt and the setter does nothing.
 */
#include "platform/anim/AnimProperty.h"

#include <unordered_map>

#include "platform/SceneObject.h"
#include "platform/anim/AnimTargets.h"

namespace {
std::unordered_map<std::string, AnimPropertyBinding>& Bindings();

using Get = std::optional<float> (*)(SceneObject*);
using Set = void (*)(SceneObject*, float);

void AddBuiltIns(std::unordered_map<std::string, AnimPropertyBinding>& map) {
  auto put = [&](const char* name, Get get, Set set) { map[name] = {name, get, set}; };
  // Vector setters read the whole value, change one part and write it back, so the other parts
  // survive: (3, 4, 0) with x driven to 7 becomes (7, 4, 0).
  put("position.x", [](SceneObject* o) -> std::optional<float> { return o->LocalPosition().x; },
      [](SceneObject* o, float v) { Vec3 p = o->LocalPosition(); p.x = v; o->SetLocalPosition(p); });
  put("position.y", [](SceneObject* o) -> std::optional<float> { return o->LocalPosition().y; },
      [](SceneObject* o, float v) { Vec3 p = o->LocalPosition(); p.y = v; o->SetLocalPosition(p); });
  put("scale.x", [](SceneObject* o) -> std::optional<float> { return o->LocalScale().x; },
      [](SceneObject* o, float v) { Vec3 s = o->LocalScale(); s.x = v; o->SetLocalScale(s); });
  put("scale.y", [](SceneObject* o) -> std::optional<float> { return o->LocalScale().y; },
      [](SceneObject* o, float v) { Vec3 s = o->LocalScale(); s.y = v; o->SetLocalScale(s); });
  put("rotation", [](SceneObject* o) -> std::optional<float> { return o->LocalRotation(); },
      [](SceneObject* o, float v) { o->SetLocalRotation(v); });
  // The flag travels as a float with its threshold at 0.5, so 0.49 is off and 0.5 is on. SetActive
  // is called only on a change, so a track that holds its value does not call it every frame.
  put("active", [](SceneObject* o) -> std::optional<float> { return o->ActiveSelf() ? 1.0f : 0.0f; },
      [](SceneObject* o, float v) { if (o->ActiveSelf() != (v >= 0.5f)) o->SetActive(v >= 0.5f); });
  put("alpha",
      [](SceneObject* o) -> std::optional<float> {
        if (auto a = AnimTargets::FindAlpha(o)) return a->Get();
        return std::nullopt;
      },
      [](SceneObject* o, float v) { if (auto a = AnimTargets::FindAlpha(o)) a->Set(v); });
  put("anchoredPosition.x",
      [](SceneObject* o) -> std::optional<float> {
        if (auto a = AnimTargets::FindAnchored(o)) return a->Get().x;
        return std::nullopt;
      },
      [](SceneObject* o, float v) {
        if (auto a = AnimTargets::FindAnchored(o)) { Vec2 p = a->Get(); p.x = v; a->Set(p); }
      });
  put("anchoredPosition.y",
      [](SceneObject* o) -> std::optional<float> {
        if (auto a = AnimTargets::FindAnchored(o)) return a->Get().y;
        return std::nullopt;
      },
      [](SceneObject* o, float v) {
        if (auto a = AnimTargets::FindAnchored(o)) { Vec2 p = a->Get(); p.y = v; a->Set(p); }
      });
  // One entry per colour channel; the pointer-to-member picks it.
  struct Channel { const char* name; float Color::*member; };
  static const Channel kChannels[] = {{"color.r", &Color::r}, {"color.g", &Color::g}, {"color.b", &Color::b},
                                      {"color.a", &Color::a}};
  for (const Channel& ch : kChannels) {
    // Captured by value, so each stored function keeps its own channel after the loop has moved
    // on.
    float Color::*m = ch.member;
    map[ch.name] = {ch.name,
                    [m](SceneObject* o) -> std::optional<float> {
                      if (auto c = AnimTargets::FindColor(o)) return c->Get().*m;
                      return std::nullopt;
                    },
                    [m](SceneObject* o, float v) {
                      if (auto c = AnimTargets::FindColor(o)) {
                        Color col = c->Get();
                        col.*m = v;
                        c->Set(col);
                      }
                    }};
  }
}

std::unordered_map<std::string, AnimPropertyBinding>& Bindings() {
  static std::unordered_map<std::string, AnimPropertyBinding> map = [] {
    std::unordered_map<std::string, AnimPropertyBinding> m;
    // Fills the local map directly, because calling Bindings() here would re-enter the
    // initialisation of its own static.
    AddBuiltIns(m);
    return m;
  }();
  return map;
}
}  // namespace

void AnimProperty::Register(const std::string& name, std::function<std::optional<float>(SceneObject*)> get,
                            std::function<void(SceneObject*, float)> set) {
  // Replaces an entry of the same name, built-ins included. Assigning in place, and unordered_map
  // keeping its elements where they are on a rehash, leave pointers from Find valid.
  Bindings()[name] = {name, std::move(get), std::move(set)};
}

const AnimPropertyBinding* AnimProperty::Find(const std::string& name) {
  auto& map = Bindings();
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

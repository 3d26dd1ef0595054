// Finds what animation drives on an object: its colour, its subtree alpha, its anchored position.
//
// A component takes part either by implementing IColorTarget / IAlphaTarget / IAnchoredTarget, or through
// an adapter registered for its type (so types that know nothing of animation can still be driven):
//   AnimTargets::AdaptColor<SpriteRenderer>([](const SpriteRenderer& s) { return s.Color; },
//                                           [](SpriteRenderer& s, Color c) { s.Color = c; });
// Interfaces win over adapters; among several candidates the first component in order wins.
#pragma once
#include <functional>
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/anim/AlphaTarget.h"
#include "platform/anim/AnchoredTarget.h"
#include "platform/anim/ColorTarget.h"

class SceneObject;

template <class V>
struct AnimAccess {
  Ref<Component> Owner;   // the component behind the access, when it is one
  bool HasOwner = false;  // false: a target outside the scene, kept alive by whoever made it
  std::function<V()> Get;
  std::function<void(V)> Set;
  bool Alive() const { return !HasOwner || Owner.Get() != nullptr; }
};

class AnimTargets {
 public:
  using ColorAccess = AnimAccess<Color>;
  using AlphaAccess = AnimAccess<float>;
  using AnchoredAccess = AnimAccess<Vec2>;

  static std::optional<ColorAccess> FindColor(SceneObject* o);
  // A subtree alpha when the object has one, else the alpha of its colour.
  static std::optional<AlphaAccess> FindAlpha(SceneObject* o);
  static std::optional<AnchoredAccess> FindAnchored(SceneObject* o);

  // Access through the component itself when it implements the interface.
  static ColorAccess Of(IColorTarget* t);
  static AlphaAccess Of(IAlphaTarget* t);
  static AlphaAccess AlphaOf(IColorTarget* t);
  static AnchoredAccess Of(IAnchoredTarget* t);

  template <class T>
  static void AdaptColor(std::function<Color(const T&)> get, std::function<void(T&, Color)> set) {
    AddColorAdapter(Erase<T, Color>(std::move(get), std::move(set)));
  }
  template <class T>
  static void AdaptAlpha(std::function<float(const T&)> get, std::function<void(T&, float)> set) {
    AddAlphaAdapter(Erase<T, float>(std::move(get), std::move(set)));
  }
  template <class T>
  static void AdaptAnchored(std::function<Vec2(const T&)> get, std::function<void(T&, Vec2)> set) {
    AddAnchoredAdapter(Erase<T, Vec2>(std::move(get), std::move(set)));
  }

  // An adapter: access for the component when it is of the adapted type.
  template <class V>
  using Adapter = std::function<std::optional<AnimAccess<V>>(Component*)>;

 private:
  template <class T, class V>
  static Adapter<V> Erase(std::function<V(const T&)> get, std::function<void(T&, V)> set) {
    return [get, set](Component* c) -> std::optional<AnimAccess<V>> {
      T* t = dynamic_cast<T*>(c);
      if (!t) return std::nullopt;
      AnimAccess<V> a;
      a.Owner = c;
      a.HasOwner = true;
      a.Get = [t, get] { return get(*t); };
      a.Set = [t, set](V v) { set(*t, v); };
      return a;
    };
  }
  static void AddColorAdapter(Adapter<Color> a);
  static void AddAlphaAdapter(Adapter<float> a);
  static void AddAnchoredAdapter(Adapter<Vec2> a);
};

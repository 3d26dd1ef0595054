/*
 * Finds what can be driven on an object for a colour, an alpha or an anchored position, and wraps
 * it in an AnimAccess with get and set functions. Components that implement the interface are
 * tried first, then the adapters registered for that value type. Alpha falls back to the alpha of
 * the colour.
 */
#include "platform/anim/AnimTargets.h"

#include <vector>

#include "platform/SceneObject.h"

namespace {
template <class V>
std::vector<AnimTargets::Adapter<V>>& Adapters() {
  // One list per value type, made on first use, so adapters registered during another file's
  // static initialisation find it ready.
  static std::vector<AnimTargets::Adapter<V>> list;
  return list;
}

template <class V, class I>
AnimAccess<V> Through(I* target, std::function<V()> get, std::function<void(V)> set) {
  AnimAccess<V> a;
  // A target need not be a component. One that is not leaves HasOwner false, so Alive() cannot
  // notice its end. The get and set functions hold the raw pointer, so they must not be called
  // once the target is gone.
  if (auto* c = dynamic_cast<Component*>(target)) {
    a.Owner = c;
    a.HasOwner = true;
  }
  a.Get = std::move(get);
  a.Set = std::move(set);
  return a;
}

// The first component implementing the interface, else the first one an adapter knows.
template <class V, class I>
std::optional<AnimAccess<V>> Find(SceneObject* o, AnimAccess<V> (*of)(I*)) {
  if (!o) return std::nullopt;
  if (I* i = o->GetComponent<I>()) return of(i);
  for (auto& c : o->Components()) {
    if (c->DestroyPending()) continue;
    // Component order decides first; adapter order matters only within one component.
    for (auto& adapter : Adapters<V>())
      if (auto a = adapter(c.get())) return a;
  }
  return std::nullopt;
}
}  // namespace

AnimTargets::ColorAccess AnimTargets::Of(IColorTarget* t) {
  return Through<Color>(t, [t] { return t->GetColor(); }, [t](Color c) { t->SetColor(c); });
}

AnimTargets::AlphaAccess AnimTargets::Of(IAlphaTarget* t) {
  return Through<float>(t, [t] { return t->GetAlpha(); }, [t](float a) { t->SetAlpha(a); });
}

AnimTargets::AlphaAccess AnimTargets::AlphaOf(IColorTarget* t) {
  return Through<float>(t, [t] { return t->GetColor().a; }, [t](float a) { t->SetColor(t->GetColor().WithAlpha(a)); });
}

AnimTargets::AnchoredAccess AnimTargets::Of(IAnchoredTarget* t) {
  return Through<Vec2>(t, [t] { return t->GetAnchoredPosition(); }, [t](Vec2 p) { t->SetAnchoredPosition(p); });
}

std::optional<AnimTargets::ColorAccess> AnimTargets::FindColor(SceneObject* o) {
  return Find<Color, IColorTarget>(o, &AnimTargets::Of);
}

std::optional<AnimTargets::AlphaAccess> AnimTargets::FindAlpha(SceneObject* o) {
  if (auto a = Find<float, IAlphaTarget>(o, &AnimTargets::Of)) return a;
  auto color = FindColor(o);
  if (!color) return std::nullopt;
  AlphaAccess a;
  a.Owner = color->Owner;
  a.HasOwner = color->HasOwner;
  a.Get = [get = color->Get] { return get().a; };
  // Reads the colour afresh at each write, so changes made to its other channels in the meantime
  // are kept.
  a.Set = [get = color->Get, set = color->Set](float alpha) { set(get().WithAlpha(alpha)); };
  return a;
}

std::optional<AnimTargets::AnchoredAccess> AnimTargets::FindAnchored(SceneObject* o) {
  return Find<Vec2, IAnchoredTarget>(o, &AnimTargets::Of);
}

void AnimTargets::AddColorAdapter(Adapter<Color> a) { Adapters<Color>().push_back(std::move(a)); }
void AnimTargets::AddAlphaAdapter(Adapter<float> a) { Adapters<float>().push_back(std::move(a)); }
void AnimTargets::AddAnchoredAdapter(Adapter<Vec2> a) { Adapters<Vec2>().push_back(std::move(a)); }

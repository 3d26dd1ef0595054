// One description per component type: how to make it and which fields it carries.
// It serves loading templates from data, copying live objects, and the debug console's fields.
//
//   DOUSE_COMPONENT(House) {
//     t.Field("waterToPutOutFire", &House::waterToPutOutFire);
//     t.Field("fireBar", &House::fireBar);          // a Ref<...>: remapped when a tree is copied
//   }
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

// The answers TypeBuilder::KindOf can give for a member's type. References to a SceneObject are
// told apart from references to a component, singly and in lists; a member type that fits none of
// these kinds stops the build.
enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, ObjectRefList,
                       ComponentRefList, IntList, FloatList, StringList, Vec2List, Json };

// Maps objects and components of a source tree to their copies, and resolves paths in a template.
struct RefContext {
  // Keys are source objects, values their copies. Whatever is not a key counts as outside the
  // copied tree.
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  SceneObject* root = nullptr;  // paths in template data are relative to this
  std::string source;           // for error messages
  // An object without a copy comes back unchanged, so a reference that leads out of the copied
  // tree keeps its target. Null passes through the same way as long as it is not a key.
  SceneObject* MapObject(SceneObject* o) const {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* MapComponent(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
  // FromJson takes a null result as a missing object and throws with the path in the message.
  SceneObject* ResolvePath(const std::string& path) const;
};

// Type-erased access to one field. The functions cast the Component to the class that registered
// the field, without a check, so hand them only components of that class or one derived from it.
struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::string category;     // the debug console groups by it
  std::string displayName;
  std::function<nlohmann::json(const Component&)> get;
  std::function<void(Component&, const nlohmann::json&, const RefContext&)> set;  // throws on a bad value
  // Carries the value straight from src to dst without a detour through JSON; both must be of the
  // registering class.
  std::function<void(Component& dst, const Component& src, const RefContext&)> copy;
};

// A public operation of a component without arguments (the debug console shows it as a button).
struct OperationInfo {
  std::string name;
  std::string category;
  std::string displayName;
  std::function<void(Component&)> run;
};

// Filled by TypeRegistry::Add and the describe function it runs; fields and operations stand in
// the order in which that function registered them.
struct ComponentType {
  std::string name;
  // type_index has no default constructor, so void holds the place until Add sets the real type.
  std::type_index type = typeid(void);
  // Stays empty when the class has no default constructor, so test it before the call: calling an
  // empty std::function throws.
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Compares the registered name, not the display name; the first match wins, and null means no
  // such field. The pointer leads into the fields vector and goes stale if a field is added later.
  const FieldInfo* FindField(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

// Target exists just in the Ref specialisation, so code may name it solely inside a branch that
// has already tested value.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
// Separate from IsVector because a list of references must be remapped element by element in Copy,
// while other lists can be assigned whole.
template <class T> struct IsRefList : std::false_type {};
template <class T> struct IsRefList<std::vector<Ref<T>>> : std::true_type {};

namespace FieldJson {
nlohmann::json FromVec2(Vec2 v);
Vec2 ToVec2(const nlohmann::json& j);
nlohmann::json FromVec3(Vec3 v);
Vec3 ToVec3(const nlohmann::json& j);
nlohmann::json FromColor(Color c);
Color ToColor(const nlohmann::json& j);   // [r,g,b,a] in 0..1 or "#RRGGBB[AA]"
std::string RefPath(const SceneObject* o);  // the path written for a reference (the object's scene path)
}  // namespace FieldJson

// Fills one ComponentType during its describe function. The calls return the builder so they can
// be chained. The stored functions capture member pointers or accessors, never the builder, so it
// may go away once describe returns.
template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : m_type(t) {}

  // Registers a member field; its kind follows from the member's type.
  template <class V>
  TypeBuilder& Field(const std::string& name, V C::*member, const std::string& category = "",
                     const std::string& displayName = "") {
    // Without a display name the registered one is shown: Field("fireBar", &House::fireBar) is
    // labelled "fireBar".
    FieldInfo f;
    f.name = name;
    f.category = category;
    f.displayName = displayName.empty() ? name : displayName;
    f.kind = KindOf<V>();
    // The member pointer is captured by value, so one FieldInfo serves all instances of C.
    f.get = [member](const Component& c) { return ToJson(static_cast<const C&>(c).*member); };
    f.set = [member](Component& c, const nlohmann::json& j, const RefContext& ctx) {
      FromJson(static_cast<C&>(c).*member, j, ctx);
    };
    f.copy = [member](Component& dst, const Component& src, const RefContext& ctx) {
      Copy(static_cast<C&>(dst).*member, static_cast<const C&>(src).*member, ctx);
    };
    m_type.fields.push_back(std::move(f));
    return *this;
  }

  // A property reached through a getter and a setter (for the debug console and templates).
  template <class V>
  TypeBuilder& Property(const std::string& name, std::function<V(const C&)> get, std::function<void(C&, V)> set,
                        const std::string& category = "", const std::string& displayName = "") {
    // V cannot be deduced from a lambda, so a caller passing lambdas has to name it, as in
    // Property<float>(...).
    FieldInfo f;
    f.name = name;
    f.category = category;
    f.displayName = displayName.empty() ? name : displayName;
    f.kind = KindOf<V>();
    f.get = [get](const Component& c) { return ToJson(get(static_cast<const C&>(c))); };
    f.set = [set](Component& c, const nlohmann::json& j, const RefContext& ctx) {
      // The value is parsed into a local first; a bad one throws before the setter runs, and the
      // component is not touched.
      V v{};
      FromJson(v, j, ctx);
      set(static_cast<C&>(c), v);
    };
    f.copy = [get, set](Component& dst, const Component& src, const RefContext&) {
      set(static_cast<C&>(dst), get(static_cast<const C&>(src)));
    };
    m_type.fields.push_back(std::move(f));
    return *this;
  }

  // A method without arguments that tools may call (its result, if any, is dropped).
  template <class R>
  TypeBuilder& Operation(const std::string& name, R (C::*method)(), const std::string& category = "",
                         const std::string& displayName = "") {
    OperationInfo op;
    op.name = name;
    op.category = category;
    op.displayName = displayName.empty() ? name : displayName;
    // The cast relies on the caller passing a component of class C, as with the field functions.
    op.run = [method](Component& c) { (static_cast<C&>(c).*method)(); };
    m_type.operations.push_back(std::move(op));
    return *this;
  }

 private:
  // Chosen at compile time, and the order matters: bool also counts as an integral type, so it
  // must be tested before Int. The static_asserts depend on the template argument, so they fire
  // only when an unsupported type is really used.
  template <class V>
  static constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_enum_v<V>) return FieldKind::Enum;
    else if constexpr (std::is_integral_v<V>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<V>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
    else if constexpr (std::is_same_v<V, Vec2>) return FieldKind::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>) return FieldKind::Vec3;
    else if constexpr (std::is_same_v<V, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<V, nlohmann::json>) return FieldKind::Json;
    else if constexpr (IsRef<V>::value) {
      if constexpr (std::is_same_v<typename IsRef<V>::Target, SceneObject>) return FieldKind::ObjectRef;
      else return FieldKind::ComponentRef;
    } else if constexpr (IsVector<V>::value) {
      using E = typename IsVector<V>::Element;
      if constexpr (std::is_same_v<E, int>) return FieldKind::IntList;
      else if constexpr (std::is_same_v<E, float>) return FieldKind::FloatList;
      else if constexpr (std::is_same_v<E, std::string>) return FieldKind::StringList;
      else if constexpr (std::is_same_v<E, Vec2>) return FieldKind::Vec2List;
      else if constexpr (IsRef<E>::value) {
        if constexpr (std::is_same_v<typename IsRef<E>::Target, SceneObject>) return FieldKind::ObjectRefList;
        else return FieldKind::ComponentRefList;
      } else static_assert(sizeof(E) == 0, "unsupported list field type");
    } else static_assert(sizeof(V) == 0, "unsupported field type");
  }

  // A component reference is written as the path of the object that holds it, with no trace of the
  // component's type; FromJson gets the type back from the member's declaration. Lists recurse, so
  // a list of references becomes a list of paths, with null for the empty ones.
  template <class V>
  static nlohmann::json ToJson(const V& v) {
    if constexpr (std::is_enum_v<V>) return int(v);
    else if constexpr (std::is_same_v<V, Vec2>) return FieldJson::FromVec2(v);
    else if constexpr (std::is_same_v<V, Vec3>) return FieldJson::FromVec3(v);
    else if constexpr (std::is_same_v<V, Color>) return FieldJson::FromColor(v);
    else if constexpr (IsRef<V>::value) {
      if constexpr (std::is_same_v<typename IsRef<V>::Target, SceneObject>)
        return v ? nlohmann::json(FieldJson::RefPath(v.Get())) : nlohmann::json(nullptr);
      else
        return v ? nlohmann::json(FieldJson::RefPath(v->Object())) : nlohmann::json(nullptr);
    } else if constexpr (IsVector<V>::value) {
      // Made an array explicitly: a default json value is null, and an empty list would otherwise
      // be written as null instead of [].
      nlohmann::json a = nlohmann::json::array();
      for (auto& e : v) a.push_back(ToJson(e));
      return a;
    } else return nlohmann::json(v);
  }

  // The reverse of ToJson. A value of the wrong JSON type throws from get, and a path that leads
  // nowhere throws here.
  template <class V>
  static void FromJson(V& v, const nlohmann::json& j, const RefContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) v = j.get<bool>();
    else if constexpr (std::is_enum_v<V>) v = V(j.get<int>());
    else if constexpr (std::is_same_v<V, Vec2>) v = FieldJson::ToVec2(j);
    else if constexpr (std::is_same_v<V, Vec3>) v = FieldJson::ToVec3(j);
    else if constexpr (std::is_same_v<V, Color>) v = FieldJson::ToColor(j);
    else if constexpr (IsRef<V>::value) {
      using T = typename IsRef<V>::Target;
      // Null is a valid value and clears the reference; a missing object, by contrast, is an
      // error.
      if (j.is_null()) { v = nullptr; return; }
      SceneObject* o = ctx.ResolvePath(j.get<std::string>());
      if (!o) throw std::runtime_error("no object at path \"" + j.get<std::string>() + "\"");
      if constexpr (std::is_same_v<T, SceneObject>) v = o;
      else {
        // The path names just the object; which of its components is meant follows from the
        // member's type T.
        T* t = o->GetComponent<T>();
        if (!t) throw std::runtime_error("object \"" + j.get<std::string>() + "\" has no such component");
        v = t;
      }
    } else if constexpr (IsVector<V>::value) {
      // Replaces the old contents rather than adding to them. If an element throws, those read
      // before it stay: [1, 2, "x"] read into a list of int throws at "x" and leaves 1 and 2.
      v.clear();
      // Iterating a json value that is no container gives the value itself, so a bare 5 reads as a
      // list with one element, and null reads as an empty list.
      for (auto& e : j) {
        typename IsVector<V>::Element x{};
        FromJson(x, e, ctx);
        v.push_back(std::move(x));
      }
    } else v = j.get<V>();
  }

  // References go through the context so that a copied tree points at its own parts; everything
  // else is a plain assignment. The cast to T* holds because the components map is expected to
  // pair a component with a copy of the same class.
  template <class V>
  static void Copy(V& dst, const V& src, const RefContext& ctx) {
    if constexpr (IsRef<V>::value) {
      using T = typename IsRef<V>::Target;
      if constexpr (std::is_same_v<T, SceneObject>) dst = ctx.MapObject(src.Get());
      else dst = static_cast<T*>(ctx.MapComponent(src.Get()));
    } else if constexpr (IsRefList<V>::value) {
      dst.clear();
      for (auto& e : src) {
        // Recursing with a single Ref reuses the remapping branch above, so lists and single
        // references follow the same rule.
        typename IsVector<V>::Element x;
        Copy(x, e, ctx);
        dst.push_back(x);
      }
    } else dst = src;
  }

  // Not owned; the description lives in the registry's map.
  ComponentType& m_type;
};

class TypeRegistry {
 public:
  // Creates the entry for the name, sets its type and factory, and lets describe append the fields
  // and operations.
  template <class C>
  static ComponentType& Add(const std::string& name, void (*describe)(TypeBuilder<C>&)) {
    ComponentType& t = Types()[name];
    t.name = name;
    t.type = typeid(C);
    // The test is made at compile time, since make_unique<C>() would not build for a class without
    // a default constructor.
    if constexpr (std::is_default_constructible_v<C>) t.create = [] { return std::make_unique<C>(); };
    // An unordered_map keeps its elements in place when it grows, so this pointer stays valid as
    // more types are registered.
    ByType()[typeid(C)] = &t;
    TypeBuilder<C> b(t);
    describe(b);
    return t;
  }
  static const ComponentType* Find(const std::string& name);
  static const ComponentType* Of(const Component& c);
  static std::vector<std::string> Names();

 private:
  // Owns the descriptions, by registered name; ByType points into it by C++ type.
  static std::unordered_map<std::string, ComponentType>& Types();
  static std::unordered_map<std::type_index, ComponentType*>& ByType();
};

// Registers during static initialization, through the initializer of an unused bool. The describe
// function is declared first because the initializer needs its address, and the braces after the
// macro become its body. Name is pasted into identifiers as well as quoted, so it must be a plain
// identifier without "::".
#define DOUSE_COMPONENT_AS(Type, Name)                                                        \
  static void DouseDescribe_##Name(TypeBuilder<Type>& t);                                   \
  [[maybe_unused]] static const bool kDouseRegistered_##Name =                              \
      (TypeRegistry::Add<Type>(#Name, &DouseDescribe_##Name), true);                        \
  static void DouseDescribe_##Name([[maybe_unused]] TypeBuilder<Type>& t)
// The type doubles as the name, so a qualified type needs DOUSE_COMPONENT_AS with a name of its
// own.
#define DOUSE_COMPONENT(Type) DOUSE_COMPONENT_AS(Type, Type)

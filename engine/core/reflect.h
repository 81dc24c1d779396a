// Vaulter engine — component reflection: type names, serialised fields, JSON codecs.
//
// Each component type registers its name and its serialised fields once, in its .cpp, inside its namespace:
//
//   REFLECT(MainPanel, playBtn, coins, levelButtons)          // base: Component
//   REFLECT_DERIVED(WinPanel, BasePanel, nextBtn, homeBtn)    // inherits BasePanel's fields
//
// Fields must be public data members. Supported field types: bool, integers, float, double, std::string, enums
// (stored as int), Vector2/3/4, Quaternion (Euler degrees), Color ([r,g,b,a] or "#rrggbb[aa]"), Rect,
// Ref<GameObject>, Ref<Transform>, Ref<AnyComponent> (an object path from the file's root, "." for the root itself,
// null for none), PrefabRef (a resource path), std::vector of any of these, structs declared with REFLECT_STRUCT,
// and any type that specialises engine::FieldCodec (sprites, clips and materials do, in their modules).
//
// Plain structs used as field values (a list of level settings, say) are declared next to the struct:
//   struct Reward { int coins = 0; float weight = 1; };
//   REFLECT_STRUCT(Reward, coins, weight)
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

using Json = nlohmann::json;

class Prefab;

/// Thrown while reading a scene or prefab file; the message names the file and the path inside it.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// State of one instantiation: the file, where in it we are, and the object references waiting for the whole tree.
struct LoadContext {
  std::string file;      // "assets/UI/MainPanel.json"
  std::string where;     // "Form/Buttons/Play · Button.onClick" — for messages
  /// Resolves an object path of the file (set by the instantiator).
  std::function<GameObject*(const std::string& path)> resolve;
  /// Work that must wait until every object of the file exists (object references).
  std::vector<std::function<void()>> fixups;
  [[noreturn]] void Fail(const std::string& what) const;
};

/// State of writing live objects back to JSON (cloning): how to name an object relative to the cloned root.
struct SaveContext {
  /// Path of `obj` relative to the root being written, or empty when it lies outside (written as a live link).
  std::function<std::string(const GameObject* obj)> pathOf;
  /// Objects outside the written tree are kept by reference: clones share them.
  std::vector<ObjectTable::Id> external;
};

/// Reads, writes and checks one field type. Check returns an empty string when the JSON is acceptable.
template <class T, class Enable = void>
struct FieldCodec;

// ---- Field and type tables ------------------------------------------------------------------------------------
struct FieldInfo {
  std::string name;
  std::function<void(void* obj, const Json& value, LoadContext& ctx)> read;
  std::function<Json(const void* obj, SaveContext& ctx)> write;
  std::function<std::string(const Json& value)> check;
};

struct TypeInfo {
  std::string name;
  std::string baseName;  // empty: derives from Component directly
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  /// The field by name, searching base types too; nullptr when unknown.
  const FieldInfo* FindField(const std::string& fieldName) const;
  /// All fields, base types first.
  std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
 public:
  template <class T>
  static bool Register(const char* name, const char* base, std::vector<FieldInfo> fields) {
    TypeInfo info;
    info.name = name;
    info.baseName = base ? base : "";
    info.type = typeid(T);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.create = [] { return std::unique_ptr<Component>(ComponentHooks::Mark(new T())); };
    info.fields = std::move(fields);
    Add(std::move(info));
    return true;
  }
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  /// Registered name of T ("MainPanel"); aborts with a message when T was never registered.
  template <class T>
  static const std::string& NameOf() {
    const TypeInfo* t = Find(typeid(T));
    if (!t) Unregistered(typeid(T).name());
    return t->name;
  }
  static std::vector<std::string> Names();

 private:
  static void Add(TypeInfo info);
  [[noreturn]] static void Unregistered(const char* mangled);
};

// ---- Codecs for the basic types ---------------------------------------------------------------------------------
namespace detail {
std::string JsonTypeName(const Json& j);
template <size_t N>
std::string CheckFloatArray(const Json& j) {
  if (!j.is_array() || j.size() != N) return "expected an array of " + std::to_string(N) + " numbers, got " + JsonTypeName(j);
  for (auto& e : j)
    if (!e.is_number()) return "expected numbers in the array, got " + JsonTypeName(e);
  return {};
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static std::string Check(const Json& j) { return j.is_boolean() ? "" : "expected true/false, got " + detail::JsonTypeName(j); }
  static void Read(const Json& j, bool& v, LoadContext&) { v = j.get<bool>(); }
  static Json Write(const bool& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Check(const Json& j) {
    if (j.is_number_integer()) return {};
    if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))) return {};
    return "expected an integer, got " + detail::JsonTypeName(j);
  }
  static void Read(const Json& j, T& v, LoadContext&) { v = static_cast<T>(j.get<long long>()); }
  static Json Write(const T& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Check(const Json& j) { return j.is_number() ? "" : "expected a number, got " + detail::JsonTypeName(j); }
  static void Read(const Json& j, T& v, LoadContext&) { v = j.get<T>(); }
  static Json Write(const T& v, SaveContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static std::string Check(const Json& j) { return j.is_number_integer() ? "" : "expected an integer (enumeration), got " + detail::JsonTypeName(j); }
  static void Read(const Json& j, T& v, LoadContext&) { v = static_cast<T>(j.get<int>()); }
  static Json Write(const T& v, SaveContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<std::string> {
  static std::string Check(const Json& j) { return j.is_string() ? "" : "expected a string, got " + detail::JsonTypeName(j); }
  static void Read(const Json& j, std::string& v, LoadContext&) { v = j.get<std::string>(); }
  static Json Write(const std::string& v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static std::string Check(const Json& j) { return detail::CheckFloatArray<2>(j); }
  static void Read(const Json& j, Vector2& v, LoadContext&) { v = {j[0].get<float>(), j[1].get<float>()}; }
  static Json Write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
  static std::string Check(const Json& j) { return detail::CheckFloatArray<3>(j); }
  static void Read(const Json& j, Vector3& v, LoadContext&) { v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
  static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
  static std::string Check(const Json& j) { return detail::CheckFloatArray<4>(j); }
  static void Read(const Json& j, Vector4& v, LoadContext&) {
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  }
  static Json Write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
template <>
struct FieldCodec<Quaternion> {
  static std::string Check(const Json& j) { return detail::CheckFloatArray<3>(j); }
  static void Read(const Json& j, Quaternion& v, LoadContext&) {
    v = Quaternion::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  }
  static Json Write(const Quaternion& v, SaveContext&) {
    Vector3 e = v.eulerAngles();
    return Json::array({e.x, e.y, e.z});
  }
};
template <>
struct FieldCodec<Color> {
  static std::string Check(const Json& j);
  static void Read(const Json& j, Color& v, LoadContext&);
  static Json Write(const Color& v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct FieldCodec<Rect> {
  static std::string Check(const Json& j) { return detail::CheckFloatArray<4>(j); }
  static void Read(const Json& j, Rect& v, LoadContext&) {
    v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  }
  static Json Write(const Rect& v, SaveContext&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Check(const Json& j) {
    if (!j.is_array()) return "expected an array, got " + detail::JsonTypeName(j);
    for (size_t i = 0; i < j.size(); ++i)
      if (auto e = FieldCodec<T>::Check(j[i]); !e.empty()) return "[" + std::to_string(i) + "]: " + e;
    return {};
  }
  static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
    v.clear();
    v.resize(j.size());
    // Element references resolve later: keep each element addressable via the vector, which is not resized again.
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], v[i], ctx);
  }
  static Json Write(const std::vector<T>& v, SaveContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

namespace detail {
/// Resolves a component of type T on the object at `path` (used by Ref fields after the tree is built).
GameObject* ResolvePath(LoadContext& ctx, const std::string& path);
std::string WriteObjectLink(const GameObject* g, SaveContext& ctx);
GameObject* ReadObjectLink(const std::string& s);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Check(const Json& j) {
    return (j.is_null() || j.is_string()) ? "" : "expected an object path (string) or null, got " + detail::JsonTypeName(j);
  }
  static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return;
    std::string path = j.get<std::string>();
    std::string where = ctx.where;
    Ref<T>* slot = &v;
    ctx.fixups.push_back([slot, path, where, &ctx] {
      GameObject* g = (path.rfind("@live:", 0) == 0) ? detail::ReadObjectLink(path) : detail::ResolvePath(ctx, path);
      if (!g) {
        LoadContext c = ctx;
        c.where = where;
        c.Fail("the path \"" + path + "\" names no object");
      }
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = Ref<T>(g);
      } else if constexpr (std::is_same_v<T, Transform>) {
        *slot = Ref<T>(&g->transform());
      } else if constexpr (std::is_base_of_v<RectTransform, T>) {
        *slot = Ref<T>(dynamic_cast<T*>(&g->transform()));
      } else {
        T* c = g->GetComponent<T>();
        if (!c) {
          LoadContext cc = ctx;
          cc.where = where;
          cc.Fail("the object \"" + path + "\" has no component of the field's type");
        }
        *slot = Ref<T>(c);
      }
    });
  }
  static Json Write(const Ref<T>& v, SaveContext& ctx) {
    T* t = v.get();
    if (!t) return nullptr;
    const GameObject* g;
    if constexpr (std::is_same_v<T, GameObject>) g = t;
    else g = &t->gameObject();
    return detail::WriteObjectLink(g, ctx);
  }
};

/// A reference to a prefab resource ("Cars/Car1"), loaded when the field is read.
struct PrefabRef {
  std::string path;
  std::shared_ptr<const Prefab> prefab;
  explicit operator bool() const { return static_cast<bool>(prefab); }
};
template <>
struct FieldCodec<PrefabRef> {
  static std::string Check(const Json& j) {
    return (j.is_null() || j.is_string()) ? "" : "expected a resource path (string) or null, got " + detail::JsonTypeName(j);
  }
  static void Read(const Json& j, PrefabRef& v, LoadContext& ctx);
  static Json Write(const PrefabRef& v, SaveContext&) { return v.path.empty() ? Json(nullptr) : Json(v.path); }
};

// ---- Structs ------------------------------------------------------------------------------------------------------
template <class S>
concept ReflectedStruct = requires(const S* s) { vlt_struct_fields(s); };

template <ReflectedStruct S>
struct FieldCodec<S> {
  static std::string Check(const Json& j) {
    if (!j.is_object()) return "expected an object, got " + detail::JsonTypeName(j);
    const auto& fields = vlt_struct_fields(static_cast<const S*>(nullptr));
    for (auto it = j.begin(); it != j.end(); ++it) {
      const FieldInfo* f = nullptr;
      for (auto& fi : fields)
        if (fi.name == it.key()) f = &fi;
      if (!f) return "unknown field \"" + it.key() + "\"";
      if (auto e = f->check(it.value()); !e.empty()) return it.key() + ": " + e;
    }
    return {};
  }
  static void Read(const Json& j, S& v, LoadContext& ctx) {
    for (auto& fi : vlt_struct_fields(static_cast<const S*>(nullptr)))
      if (auto it = j.find(fi.name); it != j.end()) fi.read(&v, *it, ctx);
  }
  static Json Write(const S& v, SaveContext& ctx) {
    Json o = Json::object();
    for (auto& fi : vlt_struct_fields(static_cast<const S*>(nullptr))) o[fi.name] = fi.write(&v, ctx);
    return o;
  }
};

template <class Owner, class M>
FieldInfo MakeField(const char* name, M Owner::*member) {
  FieldInfo f;
  f.name = name;
  f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
    FieldCodec<M>::Read(j, static_cast<Owner*>(obj)->*member, ctx);
  };
  f.write = [member](const void* obj, SaveContext& ctx) -> Json {
    return FieldCodec<M>::Write(static_cast<const Owner*>(obj)->*member, ctx);
  };
  f.check = [](const Json& j) { return FieldCodec<M>::Check(j); };
  return f;
}

// ---- Macros -------------------------------------------------------------------------------------------------------
#define VLT_PARENS ()
#define VLT_EXPAND(...) VLT_EXPAND4(VLT_EXPAND4(VLT_EXPAND4(VLT_EXPAND4(__VA_ARGS__))))
#define VLT_EXPAND4(...) VLT_EXPAND3(VLT_EXPAND3(VLT_EXPAND3(VLT_EXPAND3(__VA_ARGS__))))
#define VLT_EXPAND3(...) VLT_EXPAND2(VLT_EXPAND2(VLT_EXPAND2(VLT_EXPAND2(__VA_ARGS__))))
#define VLT_EXPAND2(...) VLT_EXPAND1(VLT_EXPAND1(VLT_EXPAND1(VLT_EXPAND1(__VA_ARGS__))))
#define VLT_EXPAND1(...) __VA_ARGS__
#define VLT_FOR_EACH(macro, T, ...) __VA_OPT__(VLT_EXPAND(VLT_FOR_EACH_HELPER(macro, T, __VA_ARGS__)))
#define VLT_FOR_EACH_HELPER(macro, T, a1, ...) macro(T, a1) __VA_OPT__(VLT_FOR_EACH_AGAIN VLT_PARENS(macro, T, __VA_ARGS__))
#define VLT_FOR_EACH_AGAIN() VLT_FOR_EACH_HELPER
#define VLT_FIELD(T, f) ::engine::MakeField(#f, &T::f),

/// Registers component type `Type` (deriving from Component) with its serialised fields.
#define REFLECT(Type, ...)                                                                            \
  [[maybe_unused]] static const bool vlt_registered_##Type = ::engine::TypeRegistry::Register<Type>( \
      #Type, "", std::vector<::engine::FieldInfo>{VLT_FOR_EACH(VLT_FIELD, Type, __VA_ARGS__)})
/// Registers `Type` deriving from the registered type `Base`; Base's fields are inherited.
#define REFLECT_DERIVED(Type, Base, ...)                                                              \
  [[maybe_unused]] static const bool vlt_registered_##Type = ::engine::TypeRegistry::Register<Type>( \
      #Type, #Base, std::vector<::engine::FieldInfo>{VLT_FOR_EACH(VLT_FIELD, Type, __VA_ARGS__)})
/// Declares the fields of a plain struct used as a field value (put it in the header, after the struct).
#define REFLECT_STRUCT(Type, ...)                                                               \
  inline const std::vector<::engine::FieldInfo>& vlt_struct_fields(const Type*) {              \
    static const std::vector<::engine::FieldInfo> fields{VLT_FOR_EACH(VLT_FIELD, Type, __VA_ARGS__)}; \
    return fields;                                                                              \
  }

}  // namespace engine

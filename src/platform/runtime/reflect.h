#pragma once
// Reflection: each component type lists its fields and callable methods once,
// in its static reflect(TypeBuilder<T>&) function. Scene loading, copying,
// deferred calls, button bindings, the simulator and dumps all go through it.
//
// Supported field types: bool, int32_t, float, std::string, vec2/vec3/vec4,
// quat (as Euler degrees), ObjectRef, Ref<SomeComponent>, AssetRef<K>,
// enums with an EnumNames specialisation, std::vector of any of these, and
// records (structs with their own static reflect).

#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/assets.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/math.h"

namespace pq {

using Json = nlohmann::json;
struct TypeInfo;

// ---------------------------------------------------------------------------
// Contexts the codecs work in

// Resolves references met while reading a scene file. While validating it
// checks only; while applying it also returns the target.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // `value` is an object path text or {"prefab": "Name"}. Returns false and
  // sets `error` when the reference is dangling.
  virtual bool object(const Json& value, GameObject** out, std::string& error) = 0;
  virtual bool component(const Json& value, const TypeInfo& type, Component** out,
                         std::string& error) = 0;
  virtual bool asset(AssetKind kind, const std::string& name, std::string& error) = 0;
};

class ReadContext {
 public:
  explicit ReadContext(RefResolver* refs) : refs_(refs) {}

  // Records the first problem at the current JSON path; always returns false.
  bool fail(const std::string& problem);
  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }
  RefResolver* refs() const { return refs_; }
  const std::string& pointer() const { return pointer_; }

  // Extends the JSON path for the scope's lifetime.
  class Scope {
   public:
    Scope(ReadContext& c, std::string_view key) : c_(c), size_(c.pointer_.size()) {
      c.pointer_ += '/';
      c.pointer_ += key;
    }
    Scope(ReadContext& c, size_t index) : Scope(c, std::to_string(index)) {}
    ~Scope() { c_.pointer_.resize(size_); }

   private:
    ReadContext& c_;
    size_t size_;
  };

 private:
  RefResolver* refs_;
  std::string pointer_;
  std::string error_;
};

// Turns references into their dump form (object paths).
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json object(Handle h) const = 0;
  virtual Json component(Handle h) const = 0;
};

// Maps handles of copied objects and components to their copies.
class Remap {
 public:
  virtual ~Remap() = default;
  virtual Handle object(Handle h) const = 0;
  virtual Handle component(Handle h) const = 0;
};

// ---------------------------------------------------------------------------
// Fields, records, methods, types

struct FieldInfo {
  std::string name;
  std::string kind;  // readable kind, for messages and docs
  std::function<Json(const void* self, const WriteContext&)> write;
  std::function<bool(void* self, const Json&, ReadContext&)> read;
  std::function<void(void* dst, const void* src)> copy;
  std::function<void(void* self, const Remap&)> remap;
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;

  const FieldInfo* find_field(std::string_view field) const;
  Json write(const void* self, const WriteContext& w) const;
  // Reads a JSON object of field values; unknown fields are errors.
  bool read(void* self, const Json& value, ReadContext& c) const;
  void copy(void* dst, const void* src) const;
  void remap(void* self, const Remap& r) const;
};

using MethodArg = std::variant<std::monostate, int32_t, float, std::string, ObjectRef>;
enum class ArgKind { None, Int, Float, Text, Object };
std::string_view arg_kind_name(ArgKind kind);

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // Meant to be called by a scene button or binding (content checks look for one).
  bool bound = false;
  // Calls the method; a missing or mismatched argument is converted or
  // defaulted (0, 0.0, empty, none).
  std::function<void(Component&, const MethodArg&)> call;
};

// Parses a method argument given as JSON (scene files) for `kind`.
bool read_method_arg(ArgKind kind, const Json& value, MethodArg& out, ReadContext& c);

struct TypeInfo : RecordInfo {
  // Which per-frame hooks the type overrides: the world runs only those.
  struct Hooks {
    bool fixed_update = false, update = false, late_update = false;
    // The contact hooks, a bit each: an object keeps which of them its
    // components' types override, and physics calls only those.
    enum Contact : uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4, kCollisionEnter = 8 };
    uint8_t contacts = 0;
  };
  Hooks hooks;
  uint32_t id = 0;  // dense, from 1 in the order types are first used
  std::function<std::unique_ptr<Component>()> create;
  std::vector<MethodInfo> methods;
  void* (*self)(Component*) = nullptr;
  const void* (*const_self)(const Component*) = nullptr;

  const MethodInfo* find_method(std::string_view method) const;
};

// ---------------------------------------------------------------------------
// Codecs: how one field type reads, writes, copies and remaps

template <class E>
struct EnumNames;  // specialise: static constexpr std::pair<E, const char*> values[] = {...};

template <class T, class = void>
struct Codec;

template <class T>
concept HasEnumNames = requires { EnumNames<T>::values; };

// A JSON number as a float: beyond float range is an error, not an infinity.
inline bool read_float(float& v, const Json& j, ReadContext& c) {
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return c.fail("number out of float range");
  v = static_cast<float>(d);
  return true;
}

template <>
struct Codec<bool> {
  static constexpr const char* kind = "bool";
  static Json write(const bool& v, const WriteContext&) { return v; }
  static bool read(bool& v, const Json& j, ReadContext& c) {
    if (!j.is_boolean()) return c.fail("expected true or false");
    v = j.get<bool>();
    return true;
  }
  static void remap(bool&, const Remap&) {}
};

template <>
struct Codec<int32_t> {
  static constexpr const char* kind = "int";
  static Json write(const int32_t& v, const WriteContext&) { return v; }
  static bool read(int32_t& v, const Json& j, ReadContext& c) {
    if (!j.is_number_integer()) return c.fail("expected an integer");
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return c.fail("integer out of 32-bit range");
    int64_t x = j.get<int64_t>();
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
      return c.fail("integer out of 32-bit range");
    v = static_cast<int32_t>(x);
    return true;
  }
  static void remap(int32_t&, const Remap&) {}
};

template <>
struct Codec<float> {
  static constexpr const char* kind = "float";
  static Json write(const float& v, const WriteContext&) { return std::isfinite(v) ? Json(v) : Json(); }
  static bool read(float& v, const Json& j, ReadContext& c) {
    if (!j.is_number()) return c.fail("expected a number");
    return read_float(v, j, c);
  }
  static void remap(float&, const Remap&) {}
};

template <>
struct Codec<std::string> {
  static constexpr const char* kind = "text";
  static Json write(const std::string& v, const WriteContext&) { return v; }
  static bool read(std::string& v, const Json& j, ReadContext& c) {
    if (!j.is_string()) return c.fail("expected a text");
    v = j.get<std::string>();
    return true;
  }
  static void remap(std::string&, const Remap&) {}
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static Json write(const V& v, const WriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(std::isfinite(v[i]) ? Json(v[i]) : Json());
    return a;
  }
  static bool read(V& v, const Json& j, ReadContext& c) {
    if (!j.is_array() || j.size() != N)
      return c.fail("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return c.fail("expected an array of " + std::to_string(N) + " numbers");
      if (!read_float(v[i], j[i], c)) return false;
    }
    return true;
  }
  static void remap(V&, const Remap&) {}
};
template <>
struct Codec<vec2> : VecCodec<2> {
  static constexpr const char* kind = "vec2";
};
template <>
struct Codec<vec3> : VecCodec<3> {
  static constexpr const char* kind = "vec3";
};
template <>
struct Codec<vec4> : VecCodec<4> {
  static constexpr const char* kind = "vec4";
};

template <>
struct Codec<quat> {
  static constexpr const char* kind = "rotation (Euler degrees)";
  static Json write(const quat& q, const WriteContext& w) {
    return Codec<vec3>::write(to_euler_degrees(q), w);
  }
  static bool read(quat& q, const Json& j, ReadContext& c) {
    vec3 e{};
    if (!Codec<vec3>::read(e, j, c)) return false;
    q = euler_degrees(e);
    return true;
  }
  static void remap(quat&, const Remap&) {}
};

template <>
struct Codec<ObjectRef> {
  static constexpr const char* kind = "object reference";
  static Json write(const ObjectRef& r, const WriteContext& w) { return w.object(r.handle()); }
  static bool read(ObjectRef& r, const Json& j, ReadContext& c) {
    if (j.is_null()) {
      r = nullptr;
      return true;
    }
    GameObject* target = nullptr;
    std::string error;
    if (!c.refs()->object(j, &target, error)) return c.fail(error);
    r = ObjectRef(target);
    return true;
  }
  static void remap(ObjectRef& r, const Remap& m) { r = ObjectRef::from_handle(m.object(r.handle())); }
};

template <class T>
const TypeInfo& type_of();

template <class T>
struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* kind = "component reference";
  static Json write(const Ref<T>& r, const WriteContext& w) { return w.component(r.handle()); }
  static bool read(Ref<T>& r, const Json& j, ReadContext& c) {
    if (j.is_null()) {
      r = nullptr;
      return true;
    }
    Component* target = nullptr;
    std::string error;
    if (!c.refs()->component(j, type_of<T>(), &target, error)) return c.fail(error);
    r = Ref<T>(static_cast<T*>(target));
    return true;
  }
  static void remap(Ref<T>& r, const Remap& m) { r = Ref<T>::from_handle(m.component(r.handle())); }
};

template <AssetKind K>
struct Codec<AssetRef<K>> {
  static constexpr const char* kind = "asset name";
  static Json write(const AssetRef<K>& a, const WriteContext&) {
    return a.name.empty() ? Json() : Json(a.name);
  }
  static bool read(AssetRef<K>& a, const Json& j, ReadContext& c) {
    if (j.is_null()) {
      a.name.clear();
      return true;
    }
    if (!j.is_string()) return c.fail("expected an asset name");
    std::string error;
    if (!c.refs()->asset(K, j.get<std::string>(), error)) return c.fail(error);
    a.name = j.get<std::string>();
    return true;
  }
  static void remap(AssetRef<K>&, const Remap&) {}
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E> && HasEnumNames<E>>> {
  static constexpr const char* kind = "choice";
  static Json write(const E& v, const WriteContext&) {
    for (auto& [value, name] : EnumNames<E>::values)
      if (value == v) return name;
    return Json();
  }
  static bool read(E& v, const Json& j, ReadContext& c) {
    std::string choices;
    if (j.is_string()) {
      for (auto& [value, name] : EnumNames<E>::values)
        if (j.get<std::string>() == name) {
          v = value;
          return true;
        }
    }
    for (auto& [value, name] : EnumNames<E>::values) choices += std::string(choices.empty() ? "" : ", ") + name;
    return c.fail("expected one of: " + choices);
  }
  static void remap(E&, const Remap&) {}
};

template <class E, class A>
struct Codec<std::vector<E, A>> {
  static constexpr const char* kind = "list";
  static Json write(const std::vector<E, A>& v, const WriteContext& w) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(Codec<E>::write(e, w));
    return a;
  }
  static bool read(std::vector<E, A>& v, const Json& j, ReadContext& c) {
    if (!j.is_array()) return c.fail("expected a list");
    std::vector<E, A> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(c, i);
      if (!Codec<E>::read(out[i], j[i], c)) return false;
    }
    v = std::move(out);
    return true;
  }
  static void remap(std::vector<E, A>& v, const Remap& m) {
    for (auto& e : v) Codec<E>::remap(e, m);
  }
};

template <class T>
class TypeBuilder;

template <class R>
const RecordInfo& record_of() {
  static const RecordInfo info = [] {
    RecordInfo r;
    TypeBuilder<R> b(r);
    R::reflect(b);
    return r;
  }();
  return info;
}

template <class R>
struct Codec<R, std::enable_if_t<std::is_class_v<R> && !std::is_base_of_v<Component, R> &&
                                 requires(TypeBuilder<R>& b) { R::reflect(b); }>> {
  static constexpr const char* kind = "record";
  static Json write(const R& v, const WriteContext& w) { return record_of<R>().write(&v, w); }
  static bool read(R& v, const Json& j, ReadContext& c) { return record_of<R>().read(&v, j, c); }
  static void remap(R& v, const Remap& m) { record_of<R>().remap(&v, m); }
};

// ---------------------------------------------------------------------------
// The builder a type's reflect() receives

namespace detail {
template <class A>
ArgKind arg_kind_of() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int32_t>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::Text;
  else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
  else static_assert(sizeof(D) == 0, "method arguments are int32_t, float, text or GameObject*");
}

template <class A>
std::decay_t<A> arg_value(const MethodArg& a) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int32_t>) {
    if (auto* i = std::get_if<int32_t>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int32_t>(*f);
    return 0;
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int32_t>(&a)) return static_cast<float>(*i);
    return 0.0f;
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    return {};
  } else {
    if (auto* o = std::get_if<ObjectRef>(&a)) return o->get();
    return nullptr;
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(RecordInfo& record, TypeInfo* type = nullptr) : record_(record), type_(type) {}

  template <class M>
  TypeBuilder& field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Codec<M>::kind;
    f.write = [member](const void* self, const WriteContext& w) {
      return Codec<M>::write(static_cast<const T*>(self)->*member, w);
    };
    f.read = [member](void* self, const Json& j, ReadContext& c) {
      return Codec<M>::read(static_cast<T*>(self)->*member, j, c);
    };
    f.copy = [member](void* dst, const void* src) {
      static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
    };
    f.remap = [member](void* self, const Remap& m) { Codec<M>::remap(static_cast<T*>(self)->*member, m); };
    record_.fields.push_back(std::move(f));
    return *this;
  }

  template <class... A>
  TypeBuilder& method(std::string name, void (T::*fn)(A...)) {
    static_assert(std::is_base_of_v<Component, T>, "only components have callable methods");
    static_assert(sizeof...(A) <= 1, "callable methods take at most one argument");
    MethodInfo m;
    m.name = std::move(name);
    if constexpr (sizeof...(A) == 0) {
      m.arg = ArgKind::None;
      m.call = [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); };
    } else {
      m.arg = detail::arg_kind_of<A...>();
      m.call = [fn](Component& c, const MethodArg& a) {
        (static_cast<T&>(c).*fn)(detail::arg_value<A...>(a));
      };
    }
    type_->methods.push_back(std::move(m));
    return *this;
  }

  // Marks registered methods as the ones scene buttons or bindings call. A name
  // that was not registered first is a programming error.
  TypeBuilder& bound(std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
      MethodInfo* found = nullptr;
      for (auto& m : type_->methods)
        if (m.name == n) found = &m;
      assert(found && "bound() names a method that is not registered");
      if (found) found->bound = true;
    }
    return *this;
  }

 private:
  RecordInfo& record_;
  TypeInfo* type_;
};

namespace detail {
uint32_t next_type_id();
}

// The reflected description of component type T (built once, on first use).
template <class T>
const TypeInfo& type_of() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = T::kTypeName;
    t.id = detail::next_type_id();
    if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    t.const_self = [](const Component* c) -> const void* { return static_cast<const T*>(c); };
    // A hook named through T has Component as its class unless T or a base between overrides it.
    using Hook = void (Component::*)();
    t.hooks.fixed_update = !std::is_same_v<decltype(&T::fixed_update), Hook>;
    t.hooks.update = !std::is_same_v<decltype(&T::update), Hook>;
    t.hooks.late_update = !std::is_same_v<decltype(&T::late_update), Hook>;
    using Contact = void (Component::*)(GameObject&);
    using H = TypeInfo::Hooks;
    auto bit = [](bool overridden, uint8_t b) { return overridden ? b : uint8_t{0}; };
    t.hooks.contacts = bit(!std::is_same_v<decltype(&T::on_trigger_enter), Contact>, H::kTriggerEnter) |
                       bit(!std::is_same_v<decltype(&T::on_trigger_stay), Contact>, H::kTriggerStay) |
                       bit(!std::is_same_v<decltype(&T::on_trigger_exit), Contact>, H::kTriggerExit) |
                       bit(!std::is_same_v<decltype(&T::on_collision_enter), Contact>, H::kCollisionEnter);
    TypeBuilder<T> b(t, &t);
    T::reflect(b);
    return t;
  }();
  return info;
}

// Registered component types by name.
class TypeRegistry {
 public:
  template <class T>
  void add() {
    add(type_of<T>());
  }
  void add(const TypeInfo& type) { types_[type.name] = &type; }
  const TypeInfo* find(std::string_view name) const;
  const std::map<std::string, const TypeInfo*, std::less<>>& all() const { return types_; }

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

TypeRegistry& types();

// Declares the type's name and its reflected description. Put it first in the class.
#define PQ_COMPONENT(Type)                                              \
 public:                                                                \
  static constexpr const char* kTypeName = #Type;                       \
  const ::pq::TypeInfo& type_info() const override { return ::pq::type_of<Type>(); }

}  // namespace pq

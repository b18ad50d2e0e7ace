/*
 * Handles whole records by walking the field list that reflect() filled and calling each field's
 * stored closures. Reading instead walks the JSON keys and looks up a field for each, so fields
 * absent from the JSON keep their current values. Failures travel up as false while the message
 * stays in the ReadContext.
 */
#include "platform/runtime/reflect.h"

#include "platform/runtime/object.h"

namespace pq {

// Increments before returning, so 0 is never the first id and stays the mark of a TypeInfo without
// one.
uint32_t detail::next_type_id() {
  static uint32_t last = 0;
  return ++last;
}

// Later failures leave the first message in place. A bad third element of a field "points" gives
// "/points/2: expected a number".
bool ReadContext::fail(const std::string& problem) {
  if (error_.empty()) error_ = (pointer_.empty() ? std::string("/") : pointer_) + ": " + problem;
  return false;
}

const FieldInfo* RecordInfo::find_field(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

Json RecordInfo::write(const void* self, const WriteContext& w) const {
  Json o = Json::object();
  for (const auto& f : fields) o[f.name] = f.write(self, w);
  return o;
}

// Stops at the first bad key; fields read before it keep their new values.
bool RecordInfo::read(void* self, const Json& value, ReadContext& c) const {
  if (!value.is_object()) return c.fail("expected an object of fields");
  for (auto it = value.begin(); it != value.end(); ++it) {
    // Must precede the lookup so that an unknown field's error carries its own key in the path.
    ReadContext::Scope s(c, it.key());
    const FieldInfo* f = find_field(it.key());
    if (!f) return c.fail("unknown field \"" + it.key() + "\" of " + (name.empty() ? "record" : name));
    if (!f->read(self, it.value(), c)) return false;
  }
  return true;
}

void RecordInfo::copy(void* dst, const void* src) const {
  for (const auto& f : fields) f.copy(dst, src);
}

// After copy(), references still hold the source's handles; this replaces them through r.
void RecordInfo::remap(void* self, const Remap& r) const {
  for (const auto& f : fields) f.remap(self, r);
}

const MethodInfo* TypeInfo::find_method(std::string_view method) const {
  for (const auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

std::string_view arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Text: return "text";
    case ArgKind::Object: return "object";
  }
  return "?";
}

// Sets out only on success. Int rejects 3.5, Float accepts 3, and None ignores the value.
bool read_method_arg(ArgKind kind, const Json& value, MethodArg& out, ReadContext& c) {
  switch (kind) {
    case ArgKind::None:
      out = std::monostate{};
      return true;
    case ArgKind::Int: {
      int32_t v = 0;
      if (!Codec<int32_t>::read(v, value, c)) return false;
      out = v;
      return true;
    }
    case ArgKind::Float: {
      float v = 0;
      if (!Codec<float>::read(v, value, c)) return false;
      out = v;
      return true;
    }
    case ArgKind::Text: {
      std::string v;
      if (!Codec<std::string>::read(v, value, c)) return false;
      out = v;
      return true;
    }
    case ArgKind::Object: {
      ObjectRef v;
      if (!Codec<ObjectRef>::read(v, value, c)) return false;
      out = v;
      return true;
    }
  }
  return false;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

TypeRegistry& types() {
  static TypeRegistry registry;
  return registry;
}

}  // namespace pq

/*
 * Turns scene and prefab JSON into live objects by way of a tree of descriptions. Parser builds
 * the tree, expanding nested prefabs in place and merging overrides; check_fields then reads the
 * component fields into throwaway instances, while CheckingResolver tests references against the
 * tree's paths. make_objects creates the whole tree first and only then reads the fields again
 * through ApplyingResolver, so a reference may point at an object that comes later. Both resolvers
 * need their base, where relative references start, set before each component is read.
 */
#include "platform/runtime/scene_file.h"

#include <map>
#include <set>

#include "platform/runtime/content.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

// Bounds two recursions: prefabs nested as objects, expanded by Parser::object, and prefabs named
// in fields, followed by check_prefab. Parsing starts at depth 0 and each prefab entered adds 1;
// at 16 the parser reports an error, while check_prefab accepts the reference and stops.
constexpr int kMaxPrefabDepth = 16;

// Paths are plain keys, so ".." has no special meaning. With base "Room/Lamp", "Bulb" gives
// "Room/Lamp/Bulb", "/Door" gives "Door", and "." or an empty text gives the base itself.
std::string join_path(const std::string& base, const std::string& rel) {
  if (rel.empty() || rel == ".") return base;
  if (rel[0] == '/') return rel.substr(1);  // absolute from the scene root
  return base.empty() ? rel : base + "/" + rel;
}

// ---------------------------------------------------------------------------
// Reading the document into descriptions

class Parser {
 public:
  Parser(const Content& content, int depth) : content_(content), depth_(depth) {}

  // Scene references start at the scene root; a prefab's start at its root.
  bool in_prefab_file = false;

  std::string error;

  // Keeps only the first message, so a later failure cannot replace it. The constant false lets
  // callers write `return fail(...)`. An empty pointer means the whole document and is shown as
  // "/".
  bool fail(const std::string& file, const std::string& pointer, const std::string& problem) {
    if (error.empty()) error = file + ": " + (pointer.empty() ? "/" : pointer) + ": " + problem;
    return false;
  }

  // `path` is the object's path inside the tree being read; references of its
  // components start there.
  bool object(const Json& j, const std::string& file, const std::string& ptr, const std::string& parent_path,
              ObjectDesc& out) {
    if (!j.is_object()) return fail(file, ptr, "expected an object");
    static const std::set<std::string> kKeys{"name",  "tag",        "active",     "keep_alive", "position",
                                             "rotation", "scale",   "components", "children",   "prefab"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!kKeys.count(it.key())) return fail(file, ptr + "/" + it.key(), "unknown key \"" + it.key() + "\"");

    std::string prefab_root_name;
    if (j.contains("prefab")) {
      const Json& p = j["prefab"];
      if (!p.is_string()) return fail(file, ptr + "/prefab", "expected a prefab name");
      std::string name = p.get<std::string>();
      if (!content_.has_prefab(name)) return fail(file, ptr + "/prefab", "unknown prefab \"" + name + "\"");
      if (depth_ >= kMaxPrefabDepth) return fail(file, ptr + "/prefab", "prefabs nest too deep (a cycle?)");
      // The nested file gets its own parser because in_prefab_file and error belong to one file.
      // The prefab's root is written straight into `out`, and this object's own keys are then
      // applied over it.
      Parser inner(content_, depth_ + 1);
      if (!inner.prefab(name, out)) {
        error = inner.error;
        return false;
      }
      // Taken before "name" below can replace it: the bases inside the prefab still start with
      // this name, and rebase needs it to find them.
      prefab_root_name = out.name;
    } else if (!j.contains("name")) {
      return fail(file, ptr, "missing \"name\"");
    }

    if (j.contains("name")) {
      if (!j["name"].is_string() || j["name"].get<std::string>().empty())
        return fail(file, ptr + "/name", "expected a non-empty text");
      out.name = j["name"].get<std::string>();
      // '/' separates the names in an object path, so a name holding one would look like two
      // levels.
      if (out.name.find('/') != std::string::npos) return fail(file, ptr + "/name", "names cannot contain '/'");
    }
    std::string path = parent_path.empty() ? out.name : parent_path + "/" + out.name;
    // Must run before this object's own components are read: their bases already refer to the
    // current file and must not be moved.
    if (!prefab_root_name.empty()) rebase(out, prefab_root_name, path);

    // No resolver is given, as none of the six values read here holds a reference. A missing key
    // leaves its target alone, so the prefab's value stays, or the ObjectDesc default when there
    // is no prefab.
    ReadContext c(nullptr);
    auto field = [&](const char* key, auto& target) {
      if (!j.contains(key)) return true;
      ReadContext::Scope s(c, key);
      if (Codec<std::decay_t<decltype(target)>>::read(target, j[key], c)) return true;
      if (error.empty()) error = file + ": " + ptr + c.error();
      return false;
    };
    if (!field("tag", out.tag) || !field("active", out.active) || !field("keep_alive", out.keep_alive) ||
        !field("position", out.position) || !field("rotation", out.rotation) || !field("scale", out.scale))
      return false;

    if (j.contains("components")) {
      const Json& list = j["components"];
      if (!list.is_array()) return fail(file, ptr + "/components", "expected a list");
      // Only what came from a prefab can be overridden; two entries of one
      // type written here are two components.
      std::vector<bool> overridable(out.components.size(), true);
      for (size_t i = 0; i < list.size(); ++i) {
        std::string cptr = ptr + "/components/" + std::to_string(i);
        if (!component(list[i], file, cptr, path, out, overridable)) return false;
      }
    }
    if (j.contains("children")) {
      const Json& list = j["children"];
      if (!list.is_array()) return fail(file, ptr + "/children", "expected a list");
      for (size_t i = 0; i < list.size(); ++i) {
        ObjectDesc child;
        if (!object(list[i], file, ptr + "/children/" + std::to_string(i), path, child)) return false;
        // Children listed here follow the prefab's own. One with the same name as a prefab child
        // is a second object, not an override, and references by path find the prefab's.
        out.children.push_back(std::move(child));
      }
    }
    return true;
  }

  bool component(const Json& j, const std::string& file, const std::string& ptr, const std::string& path,
                 ObjectDesc& out, std::vector<bool>& overridable) {
    if (!j.is_object()) return fail(file, ptr, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
        return fail(file, ptr + "/" + it.key(), "unknown key \"" + it.key() + "\"");
    if (!j.contains("type") || !j["type"].is_string()) return fail(file, ptr + "/type", "expected a component type");
    std::string type_name = j["type"].get<std::string>();
    const TypeInfo* type = types().find(type_name);
    if (!type || !type->create) return fail(file, ptr + "/type", "unknown component type \"" + type_name + "\"");
    if (j.contains("enabled") && !j["enabled"].is_boolean())
      return fail(file, ptr + "/enabled", "expected true or false");
    const Json fields = j.contains("fields") ? j["fields"] : Json::object();
    if (!fields.is_object()) return fail(file, ptr + "/fields", "expected an object of fields");

    // A component of a type the prefab has overrides the first such prefab component not yet overridden.
    for (size_t k = 0; k < overridable.size(); ++k) {
      ComponentDesc& existing = out.components[k];
      if (existing.type != type || !overridable[k]) continue;
      // Each prefab component is claimed once: with two of this type, the first entry here
      // overrides the first, the second entry the second, and a third is appended as new.
      overridable[k] = false;
      // Merges by top-level key: {"a": 1, "b": 2} overridden with {"b": 5} becomes {"a": 1, "b":
      // 5}. A value that is itself an object or list is replaced whole.
      for (auto it = fields.begin(); it != fields.end(); ++it) existing.fields[it.key()] = it.value();
      if (j.contains("enabled")) existing.enabled = j["enabled"].get<bool>();
      // Overrides are written in this file, relative to this object.
      existing.file = file;
      existing.pointer = ptr;
      existing.base = in_prefab_file ? path.substr(0, path.find('/')) : std::string();
      return true;
    }
    // Paths in a prefab start with its root's name, so "Lamp/Arm/Bulb" gives "Lamp"; for the root
    // itself find() returns npos and substr keeps the whole name. In a scene the base is empty,
    // which join_path takes as the scene root.
    std::string base = in_prefab_file ? path.substr(0, path.find('/')) : std::string();
    ComponentDesc d;
    d.type = type;
    d.enabled = j.contains("enabled") ? j["enabled"].get<bool>() : true;
    d.fields = fields;
    d.file = file;
    d.pointer = ptr;
    d.base = base;
    out.components.push_back(std::move(d));
    return true;
  }

  // Callers check has_prefab() first.
  bool prefab(const std::string& name, ObjectDesc& out) {
    std::filesystem::path file = content_.prefab_file(name);
    std::string shown = content_.display_name(file);
    std::string read_error;
    auto doc = Content::read_json(file, read_error);
    if (!doc) {
      error = read_error;
      return false;
    }
    if (!doc->is_object() || !doc->contains("object"))
      return fail(shown, "", "expected an object with an \"object\" entry");
    for (auto it = doc->begin(); it != doc->end(); ++it)
      if (it.key() != "object") return fail(shown, "/" + it.key(), "unknown key \"" + it.key() + "\"");
    // Must be set before object() runs, since component() uses it to choose the base. The empty
    // parent path makes the paths begin with the root's name, the prefix that rebase later
    // replaces.
    in_prefab_file = true;
    return object((*doc)["object"], shown, "/object", "", out);
  }

 private:
  // The prefab was read with its root at `from`; it now lives at `to`.
  static void rebase(ObjectDesc& o, const std::string& from, const std::string& to) {
    // With the prefab root "Lamp" placed at "Room/Left", base "Lamp" becomes "Room/Left", and
    // "Lamp/B1", left by a prefab nested inside it, becomes "Room/Left/B1". Matching up to the "/"
    // keeps a name like "Lamp2" from counting as "Lamp".
    for (auto& c : o.components) {
      if (c.base == from) c.base = to;
      else if (c.base.rfind(from + "/", 0) == 0) c.base = to + c.base.substr(from.size());
    }
    for (auto& k : o.children) rebase(k, from, to);
  }

  const Content& content_;
  int depth_;
};

// ---------------------------------------------------------------------------
// References

void index_paths(std::vector<ObjectDesc>& level, const std::string& parent,
                 std::map<std::string, ObjectDesc*>& out) {
  // The map points into these vectors, so they must not grow while it is in use. Parents are
  // entered before their children, in list order, as in make_object, so equal paths lead both
  // passes to the same object.
  for (auto& o : level) {
    std::string p = parent.empty() ? o.name : parent + "/" + o.name;
    out.emplace(p, &o);  // the first of equal paths wins, as find() does
    index_paths(o.children, p, out);
  }
}

bool prefab_ref(const Json& value, std::string& name) {
  // Exactly one key is required: {"prefab": "Lamp", "x": 1} is not a prefab reference and goes on
  // to find(), which rejects it for not being a string. `name` is written only on success.
  if (!value.is_object() || value.size() != 1 || !value.contains("prefab") || !value["prefab"].is_string())
    return false;
  name = value["prefab"].get<std::string>();
  return true;
}

bool check_asset(const Content& content, AssetKind kind, const std::string& name, std::string& error) {
  const AssetEntry* e = content.assets().find(name);
  if (!e) {
    error = "unknown asset \"" + name + "\"";
    return false;
  }
  if (e->kind != kind) {
    error = "asset \"" + name + "\" is a " + std::string(asset_kind_name(e->kind)) + ", expected a " +
            std::string(asset_kind_name(kind));
    return false;
  }
  return true;
}

// Checks references against the descriptions only.
class CheckingResolver : public RefResolver {
 public:
  CheckingResolver(const Content& content, const std::map<std::string, ObjectDesc*>& paths, int depth)
      : content_(content), paths_(paths), depth_(depth) {}
  std::string base;

  bool object(const Json& value, GameObject** out, std::string& error) override {
    *out = nullptr;
    std::string prefab;
    if (prefab_ref(value, prefab)) return check_prefab(prefab, error);
    const ObjectDesc* o = find(value, error);
    return o != nullptr;
  }
  bool component(const Json& value, const TypeInfo& type, Component** out, std::string& error) override {
    *out = nullptr;
    const ObjectDesc* o = find(value, error);
    if (!o) return false;
    // Types are compared by address, so only a component of exactly this type counts. Reading
    // `value` as a string below cannot throw, because find() succeeds for strings only.
    for (auto& c : o->components)
      if (c.type == &type) return true;
    error = "object \"" + value.get<std::string>() + "\" has no " + type.name;
    return false;
  }
  bool asset(AssetKind kind, const std::string& name, std::string& error) override {
    return check_asset(content_, kind, name, error);
  }

 private:
  const ObjectDesc* find(const Json& value, std::string& error) const {
    if (!value.is_string()) {
      error = "expected an object path or {\"prefab\": name}";
      return nullptr;
    }
    std::string full = join_path(base, value.get<std::string>());
    auto it = paths_.find(full);
    if (it == paths_.end()) {
      error = "no object at \"" + value.get<std::string>() + "\"" + (base.empty() ? "" : " (from " + base + ")");
      return nullptr;
    }
    return it->second;
  }
  bool check_prefab(const std::string& name, std::string& error);

  const Content& content_;
  const std::map<std::string, ObjectDesc*>& paths_;
  int depth_;
};

// Declared ahead because the two call each other: check_fields reads through CheckingResolver,
// whose check_prefab runs check_fields on the prefab a field names.
bool check_fields(const Content& content, std::vector<ObjectDesc>& roots, std::string& error, int depth);

// A prefab referenced from a field must itself be valid.
bool CheckingResolver::check_prefab(const std::string& name, std::string& error) {
  if (!content_.has_prefab(name)) {
    error = "unknown prefab \"" + name + "\"";
    return false;
  }
  if (depth_ >= kMaxPrefabDepth) return true;  // a prefab that names itself: checked once already
  Parser p(content_, depth_ + 1);
  // The prefab is checked as a tree of its own, so its references can reach only objects inside
  // it, not those of the scene that names it.
  std::vector<ObjectDesc> roots(1);
  if (!p.prefab(name, roots[0])) {
    error = "in prefab \"" + name + "\": " + p.error;
    return false;
  }
  std::string inner;
  if (!check_fields(content_, roots, inner, depth_ + 1)) {
    error = "in prefab \"" + name + "\": " + inner;
    return false;
  }
  return true;
}

// `ok` carries the first failure through the recursion; after it `fn` is not called again, so the
// message it wrote stays.
void each_component(std::vector<ObjectDesc>& level, const std::function<bool(ComponentDesc&)>& fn, bool& ok) {
  for (auto& o : level) {
    for (auto& c : o.components)
      if (ok && !fn(c)) ok = false;
    if (ok) each_component(o.children, fn, ok);
  }
}

// Reads every component's fields into a throwaway instance: kinds, names and references.
bool check_fields(const Content& content, std::vector<ObjectDesc>& roots, std::string& error, int depth) {
  std::map<std::string, ObjectDesc*> paths;
  index_paths(roots, "", paths);
  CheckingResolver refs(content, paths, depth);
  bool ok = true;
  each_component(
      roots,
      [&](ComponentDesc& d) {
        auto instance = d.type->create();
        refs.base = d.base;
        ReadContext c(&refs);
        ReadContext::Scope s0(c, d.pointer.substr(1));
        ReadContext::Scope s1(c, "fields");
        if (d.type->read(d.type->self(instance.get()), d.fields, c)) return true;
        error = d.file + ": " + c.error();
        return false;
      },
      ok);
  return ok;
}

// ---------------------------------------------------------------------------
// Making objects

class ApplyingResolver : public RefResolver {
 public:
  ApplyingResolver(World& world, const std::map<std::string, GameObject*>& paths) : world_(world), paths_(paths) {}
  std::string base;

  bool object(const Json& value, GameObject** out, std::string& error) override {
    // This local hides the function of the same name, hence the qualified call. That call may load
    // the prefab, which runs another make_objects inside the batch still open here. A null result
    // still returns true, as prefab() has logged the reason.
    std::string prefab;
    if (prefab_ref(value, prefab)) {
      *out = pq::prefab(world_, prefab);
      return true;
    }
    *out = find(value);
    if (!*out) error = "dangling reference";
    return *out != nullptr;
  }
  bool component(const Json& value, const TypeInfo& type, Component** out, std::string& error) override {
    GameObject* o = find(value);
    *out = o ? o->get_component(type) : nullptr;
    if (!*out) error = "dangling reference";
    return *out != nullptr;
  }
  // Names and kinds were already settled by check_asset while the description was checked.
  bool asset(AssetKind, const std::string&, std::string&) override { return true; }

 private:
  GameObject* find(const Json& value) const {
    if (!value.is_string()) return nullptr;
    auto it = paths_.find(join_path(base, value.get<std::string>()));
    return it == paths_.end() ? nullptr : it->second;
  }
  World& world_;
  const std::map<std::string, GameObject*>& paths_;
};

GameObject* make_object(World& world, const ObjectDesc& d, GameObject* parent, const std::string& parent_path,
                        std::map<std::string, GameObject*>& paths,
                        std::vector<std::pair<const ComponentDesc*, Component*>>& made) {
  GameObject* o = world.create_object(d.name, parent);
  o->set_tag(d.tag);
  o->set_active(d.active);
  o->set_keep_alive(d.keep_alive);
  o->set_local_position(d.position);
  o->set_local_rotation(d.rotation);
  o->set_local_scale(d.scale);
  std::string path = parent_path.empty() ? d.name : parent_path + "/" + d.name;
  paths.emplace(path, o);
  for (auto& c : d.components) {
    Component* comp = o->add_component(*c.type);
    comp->set_enabled(c.enabled);
    // Keeps the address of the description's component, so the tree must stay alive and unchanged
    // until make_objects has read the fields.
    made.emplace_back(&c, comp);
  }
  for (auto& k : d.children) make_object(world, k, o, path, paths, made);
  return o;
}

std::vector<GameObject*> make_objects(World& world, const std::vector<ObjectDesc>& roots, bool as_template) {
  // The batch spans both creation and the field reads, which holds awake and on_enable back;
  // ending it sooner would let them see default fields.
  world.begin_batch();
  std::map<std::string, GameObject*> paths;
  std::vector<std::pair<const ComponentDesc*, Component*>> made;
  std::vector<GameObject*> out;
  for (auto& r : roots) out.push_back(make_object(world, r, nullptr, "", paths, made));
  if (as_template)
    for (auto* o : out) world.mark_template(o);
  ApplyingResolver refs(world, paths);
  for (auto& [d, comp] : made) {
    refs.base = d->base;
    ReadContext c(&refs);
    // A failure here does not stop the loop: the other components still get their fields.
    if (!d->type->read(d->type->self(comp), d->fields, c))
      world.log().line(d->file + ": " + d->pointer + ": " + c.error() + " (after checking; a bug)");
  }
  world.end_batch();
  return out;
}

}  // namespace

namespace {

// Every reader checks kinds before it reads; this catches what slips through,
// so no document can end the process.
template <class F>
bool guarded(const std::string& file, std::string& error, F&& read) {
  // Catches only the JSON library's exceptions; others pass through. The place inside the document
  // is not known here, so the message gives "/".
  try {
    return read();
  } catch (const nlohmann::json::exception& e) {
    error = file + ": /: " + e.what();
    return false;
  }
}

bool parse_scene_doc(const Content& content, const Json& doc, const std::string& file, SceneDesc& out,
                     std::string& error) {
  Parser p(content, 0);
  if (!doc.is_object()) {
    p.fail(file, "", "expected an object with an \"objects\" list");
    error = p.error;
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") {
      p.fail(file, "/" + it.key(), "unknown key \"" + it.key() + "\"");
      error = p.error;
      return false;
    }
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    p.fail(file, "/objects", "expected a list of objects");
    error = p.error;
    return false;
  }
  // Built apart from `out`, which is assigned only after check_fields passes, so a failed parse
  // leaves the caller's scene as it was.
  SceneDesc scene;
  const Json& list = doc["objects"];
  for (size_t i = 0; i < list.size(); ++i) {
    ObjectDesc o;
    if (!p.object(list[i], file, "/objects/" + std::to_string(i), "", o)) {
      error = p.error;
      return false;
    }
    scene.roots.push_back(std::move(o));
  }
  // Waits until the whole list is read, because a reference in the first root may name an object
  // in the last.
  if (!check_fields(content, scene.roots, error, 0)) return false;
  out = std::move(scene);
  return true;
}

}  // namespace

bool parse_scene_json(const Content& content, const Json& doc, const std::string& file, SceneDesc& out,
                      std::string& error) {
  return guarded(file, error, [&] { return parse_scene_doc(content, doc, file, out, error); });
}

bool parse_scene(const Content& content, const std::string& name, SceneDesc& out, std::string& error,
                 const std::function<void(float)>& progress) {
  if (!content.has_scene(name)) {
    error = "unknown scene \"" + name + "\"";
    return false;
  }
  std::filesystem::path file = content.scene_file(name);
  auto doc = Content::read_json(file, error);
  if (progress) progress(0.3f);
  if (!doc) return false;
  if (!parse_scene_json(content, *doc, content.display_name(file), out, error)) return false;
  // Set after parsing, because a successful parse replaces all of `out` with a scene whose name is
  // empty.
  out.name = name;
  if (progress) progress(0.9f);
  return true;
}

bool parse_prefab(const Content& content, const std::string& name, ObjectDesc& out, std::string& error) {
  if (!content.has_prefab(name)) {
    error = "unknown prefab \"" + name + "\"";
    return false;
  }
  return guarded(content.display_name(content.prefab_file(name)), error, [&] {
    Parser p(content, 0);
    std::vector<ObjectDesc> roots(1);
    if (!p.prefab(name, roots[0])) {
      error = p.error;
      return false;
    }
    if (!check_fields(content, roots, error, 0)) return false;
    out = std::move(roots[0]);
    return true;
  });
}

std::vector<GameObject*> instantiate_scene(World& world, const SceneDesc& scene) {
  return make_objects(world, scene.roots, false);
}

GameObject* load_prefab_template(World& world, const std::string& name, std::string& error) {
  std::vector<ObjectDesc> roots(1);
  // The vector holds exactly one root, so front() below is valid. Each call makes a new template;
  // reuse is left to prefab().
  if (!parse_prefab(world.content(), name, roots[0], error)) return nullptr;
  return make_objects(world, roots, true).front();
}

namespace {
// The templates a world has loaded, by name.
struct PrefabTemplates {
  std::vector<std::pair<std::string, ObjectRef>> loaded;
};
}  // namespace

GameObject* prefab(World& world, const std::string& name) {
  auto* templates = world.find_service<PrefabTemplates>();
  if (!templates) templates = &world.emplace_service<PrefabTemplates>();
  // A ref whose object is gone gives null and the search goes on. The replacement is appended
  // behind the stale entry, so several entries may share a name and the first live one is
  // returned.
  for (auto& [n, ref] : templates->loaded)
    if (n == name)
      if (GameObject* o = ref.get()) return o;
  std::string error;
  GameObject* root = load_prefab_template(world, name, error);
  if (!root) {
    // Keyed by prefab name, so different prefabs are reported separately. The failure itself is
    // not stored: the next request reads the file again.
    world.log().once("prefab:" + name, error);
    return nullptr;
  }
  templates->loaded.emplace_back(name, ObjectRef(root));
  return root;
}

std::string prefab_name(const World& world, const GameObject* root) {
  // Looks the service up without creating it, so a world that has requested no prefab gives an
  // empty name.
  if (auto* templates = world.find_service<PrefabTemplates>())
    for (auto& [n, ref] : templates->loaded)
      if (ref.get() == root) return n;
  return {};
}

}  // namespace pq

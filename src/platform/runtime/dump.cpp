/*
 * Turns live objects and store entries into JSON. each_object_dump walks the roots depth first and
 * hands out one entry per object, parent before children; dump_objects collects those entries into
 * an array, while dump_object builds a single one. Both routes share object_entry, which writes
 * component fields through reflection, with PathWriter turning handles into readable paths.
 */
#include "platform/runtime/dump.h"

#include "platform/runtime/scene_file.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {

class PathWriter : public WriteContext {
 public:
  // Handle numbers depend on slot reuse, so references are written as paths; one that no longer
  // resolves becomes null.
  Json object(Handle h) const override {
    auto* o = static_cast<GameObject*>(object_slots().get(h));
    if (!o) return Json();
    if (!o->is_template()) return o->path();
    const GameObject* root = o;
    std::string rest;
    // Climbs to the template's root, putting each name in front: Gun under Arm, with a prefab_name
    // of Robot, gives prefab:Robot/Arm/Gun.
    while (root->parent()) {
      rest = "/" + root->name() + rest;
      root = root->parent();
    }
    return "prefab:" + prefab_name(root->world(), root) + rest;
  }
  Json component(Handle h) const override {
    auto* c = static_cast<Component*>(component_slots().get(h));
    if (!c) return Json();
    // Names the owner only, so references to two components of one object read the same.
    return object(c->object().handle());
  }
};

Json object_entry(const GameObject& o, const PathWriter& w) {
  Json entry = Json::object();
  entry["path"] = o.path();
  entry["active_self"] = o.active_self();
  entry["active"] = o.active_in_hierarchy();
  entry["tag"] = o.tag();
  entry["position"] = Codec<vec3>::write(o.position(), w);
  entry["rotation"] = Codec<vec3>::write(o.euler(), w);
  Json comps = Json::array();
  for (size_t i = 0; i < o.component_count(); ++i) {
    const Component* c = o.component(i);
    const TypeInfo& t = c->type_info();
    Json cj = Json::object();
    cj["type"] = t.name;
    cj["enabled"] = c->enabled();
    cj["fields"] = t.write(t.const_self(c), w);
    comps.push_back(std::move(cj));
  }
  entry["components"] = std::move(comps);
  return entry;
}

void dump_tree(const GameObject& o, const PathWriter& w, const std::function<void(const Json&)>& out) {
  out(object_entry(o, w));  // freed before the children are made
  for (auto* k : o.children()) dump_tree(*k, w, out);
}

}  // namespace

Json dump_object(const GameObject& object) { return object_entry(object, PathWriter()); }

void each_object_dump(const World& world, const std::function<void(const Json&)>& entry) {
  PathWriter w;
  for (auto* r : world.roots())
    if (!r->destroy_pending()) dump_tree(*r, w, entry);
}

Json dump_objects(const World& world) {
  Json out = Json::array();
  each_object_dump(world, [&](const Json& entry) { out.push_back(entry); });
  return out;
}

Json dump_store(const Store& store) {
  Json ints = Json::object(), floats = Json::object();
  // The else branch takes the value for a float; std::get would throw on another alternative.
  for (auto& [key, value] : store.entries()) {
    if (auto* i = std::get_if<int32_t>(&value)) ints[key] = *i;
    else floats[key] = std::get<float>(value);
  }
  // "saving" is false while progress is not reaching the disk.
  return Json{{"int", ints}, {"float", floats}, {"saving", store.saving()}};
}

}  // namespace pq

/*
 * Builds materials from their entries in the asset table the first time they are asked for, and
 * keeps them in a library that lives as a service of the world. A bad texture or colour is logged
 * and leaves that field at its default, so only an unknown name or wrong asset kind yields no
 * material.
 */
#include "platform/render/material.h"

#include "platform/base/log.h"
#include "platform/runtime/content.h"
#include "platform/runtime/world.h"

namespace pq {

// Returned pointers stay valid as more materials are added, because a std::map never moves its
// elements. Failures are not stored, so such a name is looked up again on each call.
Material* MaterialLibrary::get(const MaterialRef& ref) {
  if (!ref) return nullptr;
  auto it = materials_.find(ref.name);
  if (it != materials_.end()) return &it->second;
  const AssetEntry* e = content_.assets().find(ref.name);
  if (!e || e->kind != AssetKind::Material) {
    log_.once("material:" + ref.name, "assets.json: no material asset \"" + ref.name + "\"");
    return nullptr;
  }
  Material m;
  m.name = ref.name;
  std::string where = "assets.json: material \"" + ref.name + "\": ";
  if (e->data.contains("main_texture") && !e->data["main_texture"].is_null()) {
    const auto& tex = e->data["main_texture"];
    const AssetEntry* t =
        tex.is_string() ? content_.assets().find(tex.get<std::string>()) : nullptr;
    if (t && t->kind == AssetKind::Texture)
      m.main_texture.name = t->name;
    else
      log_.once("material-texture:" + ref.name,
                where + "/main_texture: expected the name of a texture; using none");
  }
  if (e->data.contains("color")) {
    const auto& c = e->data["color"];
    bool ok = c.is_array() && c.size() == 4;
    // One element that is not a number rejects the whole colour.
    for (size_t i = 0; ok && i < 4; ++i) ok = c[i].is_number();
    if (ok)
      m.color = vec4(c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c[3].get<float>());
    else
      log_.once("material-color:" + ref.name,
                where + "/color: expected an array of 4 numbers; using white");
  }
  return &materials_.emplace(ref.name, std::move(m)).first->second;
}

MaterialLibrary& materials(World& world) {
  if (auto* lib = world.find_service<MaterialLibrary>()) return *lib;
  return world.emplace_service<MaterialLibrary>(world.content(), world.log());
}

nlohmann::json dump_materials(World& world) {
  nlohmann::json out = nlohmann::json::object();
  // Lists just the materials requested so far; one without a texture shows null.
  for (const auto& [name, m] : materials(world).all())
    out[name] = {
        {"main_texture", m.main_texture ? nlohmann::json(m.main_texture.name) : nlohmann::json()},
        {"color", {m.color.r, m.color.g, m.color.b, m.color.a}}};
  return out;
}

}  // namespace pq

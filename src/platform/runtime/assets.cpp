/*
 * Keeps the registry of named assets and converts between asset kinds and their text names. load
 * checks a whole JSON document through load_checked before merging it into the registry, and find
 * then looks entries up by name. Kind-specific fields stay as raw JSON until a reader such as
 * model_part checks and extracts them.
 */
#include "platform/runtime/assets.h"

#include <array>

namespace pq {

namespace {
constexpr std::array<std::pair<AssetKind, std::string_view>, 7> kKindNames{{
    {AssetKind::Sprite, "sprite"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Material, "material"},
    {AssetKind::Mesh, "mesh"},
    {AssetKind::AudioClip, "audio_clip"},
    {AssetKind::AnimationClip, "animation_clip"},
    {AssetKind::Animator, "animator"},
}};
}  // namespace

std::string_view asset_kind_name(AssetKind kind) {
  for (auto& [k, n] : kKindNames)
    if (k == kind) return n;
  // Reached only by a kind absent from kKindNames, so a new kind needs a row there.
  return "?";
}

std::optional<AssetKind> asset_kind_from_name(std::string_view name) {
  for (auto& [k, n] : kKindNames)
    if (n == name) return k;
  return std::nullopt;
}

std::optional<ModelPart> model_part(const AssetEntry& entry, std::string& problem) {
  const char* key = entry.kind == AssetKind::Mesh      ? "node"
                    : entry.kind == AssetKind::Texture ? "image"
                                                       : nullptr;
  if (!key) {
    problem = "asset \"" + entry.name + "\" is a " + std::string(asset_kind_name(entry.kind)) +
              ", not a mesh or texture";
    return std::nullopt;
  }
  // Both fields are checked before the return below reads them, since indexing const JSON by a
  // missing key is not allowed.
  for (const char* field : {"file", key}) {
    auto it = entry.data.find(field);
    if (it == entry.data.end() || !it->is_string() || it->get<std::string>().empty()) {
      problem = "asset \"" + entry.name + "\": \"" + field + "\" expected a non-empty text";
      return std::nullopt;
    }
  }
  return ModelPart{entry.data["file"].get<std::string>(), entry.data[key].get<std::string>()};
}

std::optional<std::string> AssetRegistry::load(const nlohmann::json& doc) {
  try {
    return load_checked(doc);
  } catch (const nlohmann::json::exception& e) {
    // Turns JSON library exceptions into the same kind of problem text the checks return.
    return std::string("/: ") + e.what();
  }
}

std::optional<std::string> AssetRegistry::load_checked(const nlohmann::json& doc) {
  if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array())
    return std::string("/: expected an object with an \"assets\" array");
  // Entries collect here first, so a problem in a later one leaves the registry as it was.
  std::map<std::string, AssetEntry, std::less<>> loaded;
  const auto& list = doc["assets"];
  for (size_t i = 0; i < list.size(); ++i) {
    std::string where = "/assets/" + std::to_string(i);
    const auto& e = list[i];
    if (!e.is_object()) return where + ": expected an object";
    if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
      return where + "/name: expected a non-empty text";
    if (!e.contains("kind") || !e["kind"].is_string()) return where + "/kind: expected a text";
    auto kind = asset_kind_from_name(e["kind"].get<std::string>());
    if (!kind) return where + "/kind: unknown asset kind \"" + e["kind"].get<std::string>() + "\"";
    std::string name = e["name"];
    // Only repeats within one document fail; a name already in the registry is replaced at the
    // merge below.
    if (loaded.count(name)) return where + "/name: duplicate asset \"" + name + "\"";
    nlohmann::json data = e;
    data.erase("name");
    data.erase("kind");
    loaded.emplace(name, AssetEntry{name, *kind, std::move(data)});
  }
  for (auto& [name, entry] : loaded) entries_.insert_or_assign(name, std::move(entry));
  return std::nullopt;
}

void AssetRegistry::add(AssetEntry entry) {
  // Copied out so the key does not depend on the entry being moved from.
  std::string name = entry.name;
  entries_.insert_or_assign(name, std::move(entry));
}

const AssetEntry* AssetRegistry::find(std::string_view name) const {
  auto it = entries_.find(name);
  // Map nodes stay put, so the pointer survives later additions; reloading the same name
  // overwrites the entry it points to.
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace pq

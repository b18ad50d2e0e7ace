#pragma once
// Asset references. Assets are named entries of the content's asset registry
// (content/assets.json); scenes refer to them by name. Their data is loaded by
// the service that uses them; the runtime only knows names and kinds.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pq {

enum class AssetKind { Sprite, Texture, Material, Mesh, AudioClip, AnimationClip, Animator };

std::string_view asset_kind_name(AssetKind kind);
std::optional<AssetKind> asset_kind_from_name(std::string_view name);

template <AssetKind K>
struct AssetRef {
  static constexpr AssetKind kind = K;
  std::string name;  // empty: none

  explicit operator bool() const { return !name.empty(); }
  bool operator==(const AssetRef&) const = default;
};

using SpriteRef = AssetRef<AssetKind::Sprite>;
using TextureRef = AssetRef<AssetKind::Texture>;
using MaterialRef = AssetRef<AssetKind::Material>;
using MeshRef = AssetRef<AssetKind::Mesh>;
using AudioClipRef = AssetRef<AssetKind::AudioClip>;
using AnimationClipRef = AssetRef<AssetKind::AnimationClip>;
using AnimatorRef = AssetRef<AssetKind::Animator>;

struct AssetEntry {
  std::string name;
  AssetKind kind;
  nlohmann::json data;  // everything but name and kind, for the service that loads it
};

// Where a mesh or texture asset's data lives: a named node (meshes) or image
// (textures) of a glTF binary, `file` relative to the content folder. Only the
// client reads the file; headless runs never do.
struct ModelPart {
  std::string file;
  std::string name;
};

// The part a mesh entry ("file", "node") or texture entry ("file", "image")
// names; nullopt with `problem` set when the entry lacks them.
std::optional<ModelPart> model_part(const AssetEntry& entry, std::string& problem);

class AssetRegistry {
 public:
  // Reads a registry document; on failure returns the problem and keeps nothing.
  std::optional<std::string> load(const nlohmann::json& doc);
  void add(AssetEntry entry);

  const AssetEntry* find(std::string_view name) const;
  const std::map<std::string, AssetEntry, std::less<>>& entries() const { return entries_; }

 private:
  std::optional<std::string> load_checked(const nlohmann::json& doc);
  std::map<std::string, AssetEntry, std::less<>> entries_;
};

}  // namespace pq

#pragma once
// The content folder: scenes/NAME.json, prefabs/NAME.json, assets.json and
// config files. Read-only once loaded, so loader threads may use it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/assets.h"

namespace pq {

class Log;

class Content {
 public:
  explicit Content(std::filesystem::path root) : root_(std::move(root)) {}

  // Reads the asset registry. A bad registry is logged and left empty.
  bool load(Log& log);

  const std::filesystem::path& root() const { return root_; }
  const AssetRegistry& assets() const { return assets_; }
  AssetRegistry& assets() { return assets_; }

  // Names are plain file stems: letters, digits, '_', '-', ' ' and '.'
  // (never a separator or "..") so that a name cannot reach outside content.
  static bool valid_name(std::string_view name);
  bool has_scene(std::string_view name) const;
  bool has_prefab(std::string_view name) const;
  std::filesystem::path scene_file(std::string_view name) const;
  std::filesystem::path prefab_file(std::string_view name) const;
  std::vector<std::string> scene_names() const;

  // Reads a JSON file; on failure returns nullopt with a message naming the file.
  static std::optional<nlohmann::json> read_json(const std::filesystem::path& file, std::string& error);
  // Parses JSON text; every error of the JSON library becomes "<file>: /: <problem>".
  // Documents nested deeper than kMaxJsonDepth are refused: their readers recurse.
  static std::optional<nlohmann::json> parse_json(std::string_view text, const std::string& file, std::string& error);
  static constexpr int kMaxJsonDepth = 128;
  // A file's name as messages show it: relative to the content root when inside it.
  std::string display_name(const std::filesystem::path& file) const;

 private:
  std::filesystem::path root_;
  AssetRegistry assets_;
};

}  // namespace pq

/*
 * Maps scene and prefab names to JSON files under one root, and reads JSON text with a depth check
 * before the library parses it. has_scene and has_prefab run valid_name before touching the disk,
 * while scene_file and prefab_file only join strings, so their callers must check an outside name
 * first. read_json and parse_json report failure as nullopt plus a message, which load sends to
 * the log.
 */
#include "platform/runtime/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/log.h"

namespace pq {

bool Content::load(Log& log) {
  std::filesystem::path file = root_ / "assets.json";
  std::error_code ec;
  // Having no registry file is fine: the registry stays as it was and loading succeeds.
  if (!std::filesystem::exists(file, ec)) return true;
  std::string error;
  auto doc = read_json(file, error);
  if (!doc) {
    log.line(error);
    return false;
  }
  if (auto problem = assets_.load(*doc)) {
    log.line(display_name(file) + ": " + *problem);
    return false;
  }
  return true;
}

bool Content::valid_name(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 128) return false;
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '-' || ch == ' ' || ch == '.';
  });
}

std::filesystem::path Content::scene_file(std::string_view name) const {
  return root_ / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path Content::prefab_file(std::string_view name) const {
  return root_ / "prefabs" / (std::string(name) + ".json");
}

bool Content::has_scene(std::string_view name) const {
  std::error_code ec;
  return valid_name(name) && std::filesystem::is_regular_file(scene_file(name), ec);
}

bool Content::has_prefab(std::string_view name) const {
  std::error_code ec;
  return valid_name(name) && std::filesystem::is_regular_file(prefab_file(name), ec);
}

std::vector<std::string> Content::scene_names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec, a missing folder gives an empty range instead of an exception.
  for (auto& e : std::filesystem::directory_iterator(root_ / "scenes", ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory order is unspecified, so sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<nlohmann::json> Content::read_json(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return parse_json(buf.str(), file.string(), error);
}

std::optional<nlohmann::json> Content::parse_json(std::string_view text, const std::string& file, std::string& error) {
  // Counts brackets outside strings in one flat pass: 128 nested arrays pass, the 129th opening
  // bracket is refused.
  int depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (in_string) {
      // A backslash hides the next character, so an escaped quote does not end the string.
      if (ch == '\\') ++i;
      else if (ch == '"') in_string = false;
    } else if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxJsonDepth) {
        error = file + ": /: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
      }
    } else if (ch == ']' || ch == '}') {
      // May drop below zero on stray closers; the parser then rejects the text.
      --depth;
    }
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    error = file + ": /: not valid JSON (" + e.what() + ")";
    return std::nullopt;
  }
}

std::string Content::display_name(const std::filesystem::path& file) const {
  return file.string();
}

}  // namespace pq

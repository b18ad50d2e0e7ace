#pragma once
// Reads a simulator dump in tests. A missing object, component or field reads
// as a null value (copies, so indexing never touches a const document), and a
// test fails on its assertion instead of crashing.

#include <string>

#include <nlohmann/json.hpp>

namespace pq::test {

inline nlohmann::json dump_object(const nlohmann::json& dump, const std::string& path) {
  if (!dump.contains("objects")) return {};
  for (const auto& o : dump["objects"])
    if (o.value("path", "") == path) return o;
  return {};
}

inline nlohmann::json dump_fields(const nlohmann::json& dump, const std::string& path, const std::string& type) {
  nlohmann::json o = dump_object(dump, path);
  if (!o.contains("components")) return {};
  for (const auto& c : o["components"])
    if (c.value("type", "") == type) return c.value("fields", nlohmann::json::object());
  return {};
}

}  // namespace pq::test

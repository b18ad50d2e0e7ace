#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/register_types.h"
#include "platform/runtime/reflect.h"

namespace pq {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Component types the game registers that no shipped scene needs to carry.
// Every type is placed today, so the list is empty; a type that no part of the
// game places in a scene would go here with the reason.
const std::set<std::string> kTypesNotInScenes = {};

// Operations meant for scene buttons that the shipped scenes leave unbound.
const std::set<std::pair<std::string, std::string>> kUnboundOperations = {
    {"InAppPurchase", "Reset"},  // 20,000 coins at a tap: a test aid, not for players
    // Shown at the end of the countdown and of the story; bound by the work on taps (issue 9).
    {"GameManager", "ShowSuccessBox"},
};

// Every scene and prefab file the game ships.
std::vector<Json> shipped_files() {
  std::vector<Json> files;
  for (const char* dir : {"scenes", "prefabs"})
    for (const auto& entry : fs::directory_iterator(fs::path(PQ_CONTENT_DIR) / dir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      files.push_back(Json::parse(in));
    }
  return files;
}

// Calls `visit` for every object of a scene or prefab file, children included.
template <class F>
void each_object(const Json& file, F&& visit) {
  std::vector<const Json*> todo;
  if (file.contains("object")) todo.push_back(&file["object"]);
  if (file.contains("objects"))
    for (const Json& o : file["objects"]) todo.push_back(&o);
  while (!todo.empty()) {
    const Json& o = *todo.back();
    todo.pop_back();
    visit(o);
    if (o.contains("children"))
      for (const Json& c : o["children"]) todo.push_back(&c);
  }
}

template <class F>
void each_component(const std::vector<Json>& files, F&& visit) {
  for (const Json& file : files)
    each_object(file, [&](const Json& o) {
      if (o.contains("components"))
        for (const Json& c : o["components"]) visit(c);
    });
}

// The game's own component types, without the platform's: registered into an
// empty registry, which is then put back as it was.
std::set<std::string> game_component_types() {
  TypeRegistry saved = types();
  types() = TypeRegistry{};
  register_game_components();
  std::set<std::string> names;
  for (const auto& [name, type] : types().all()) names.insert(name);
  types() = std::move(saved);
  return names;
}

TEST(WorldCoverageTest, EveryGameComponentTypeIsInAShippedSceneOrPrefab) {
  std::set<std::string> used;
  each_component(shipped_files(), [&](const Json& c) { used.insert(c["type"].get<std::string>()); });
  const std::set<std::string> game = game_component_types();
  ASSERT_GT(game.size(), 50u);  // the registry was really filled
  for (const std::string& type : game) {
    if (kTypesNotInScenes.count(type)) {
      EXPECT_FALSE(used.count(type)) << type << " is placed now; take it off the exemption list";
      continue;
    }
    EXPECT_TRUE(used.count(type)) << type << " is in no shipped scene or prefab";
  }
}

TEST(WorldCoverageTest, EveryOperationMeantForAButtonIsBoundInAShippedScene) {
  register_game_types();
  // A binding is a record naming a component type and a method, in any field
  // of any component (a button's on_click, or another component's bindings).
  std::set<std::pair<std::string, std::string>> bound;
  std::function<void(const Json&)> collect = [&](const Json& v) {
    if (v.is_object() && v.contains("component") && v.contains("method") && v["component"].is_string() &&
        v["method"].is_string())
      bound.insert({v["component"].get<std::string>(), v["method"].get<std::string>()});
    if (v.is_structured())
      for (const Json& child : v) collect(child);
  };
  each_component(shipped_files(), [&](const Json& c) {
    if (c.contains("fields")) collect(c["fields"]);
  });
  int marked = 0;
  for (const auto& [name, type] : types().all())
    for (const MethodInfo& m : type->methods) {
      if (!m.bound) continue;
      ++marked;
      std::pair<std::string, std::string> op{name, m.name};
      if (kUnboundOperations.count(op)) {
        EXPECT_FALSE(bound.count(op)) << name << "." << m.name << " must stay unbound";
        continue;
      }
      EXPECT_TRUE(bound.count(op)) << name << "." << m.name << " is bound by no button or binding of a shipped scene";
    }
  EXPECT_GT(marked, 20);  // the marks were really read
}

}  // namespace
}  // namespace pq

#pragma once
// Scene and prefab files (format in docs/scene-format.md). Loading happens in
// two steps: parse_* reads and checks a whole file into a description without
// touching any world (safe off the main thread); instantiate_* then makes the
// objects and cannot fail. A bad file therefore never half-loads.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/math.h"
#include "platform/runtime/reflect.h"

namespace pq {

class Content;
class World;

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  Json fields = Json::object();
  std::string file;     // where it was written, for messages
  std::string pointer;  // JSON path of the component in that file
  std::string base;     // object path that relative references start from
};

struct ObjectDesc {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  bool keep_alive = false;
  vec3 position{0.0f};
  quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  vec3 scale{1.0f};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
};

struct SceneDesc {
  std::string name;
  std::vector<ObjectDesc> roots;
};

// Reads and checks scene `name`. On failure returns false with one message:
// "<file>: <JSON path>: <problem>". `progress` receives 0..1 as it goes.
bool parse_scene(const Content& content, const std::string& name, SceneDesc& out, std::string& error,
                 const std::function<void(float)>& progress = {});
// Same for a scene given as a document (tests).
bool parse_scene_json(const Content& content, const Json& doc, const std::string& file, SceneDesc& out,
                      std::string& error);
bool parse_prefab(const Content& content, const std::string& name, ObjectDesc& out, std::string& error);

// Makes the scene's objects, with awake and on_enable run after all fields are set.
std::vector<GameObject*> instantiate_scene(World& world, const SceneDesc& scene);
// Loads prefab `name` as an inactive template; null with `error` on failure.
GameObject* load_prefab_template(World& world, const std::string& name, std::string& error);
// The template of prefab `name` in `world`, loaded on first use; null (logged)
// when it cannot be loaded.
GameObject* prefab(World& world, const std::string& name);
// The name a loaded template root was loaded under; empty for other objects.
std::string prefab_name(const World& world, const GameObject* root);

}  // namespace pq

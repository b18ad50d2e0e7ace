#include "platform/nav/nav_world.h"

#include <algorithm>

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_geometry.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {

// Inactive ones too: they may walk later.
bool has_agents(const ObjectDesc& d) {
  for (const ComponentDesc& c : d.components)
    if (c.type == &type_of<NavAgent>()) return true;
  for (const ObjectDesc& k : d.children)
    if (has_agents(k)) return true;
  return false;
}

}  // namespace

void NavWorld::install(World& world) {
  if (world.find_service<NavWorld>()) return;
  NavWorld& nav = world.emplace_service<NavWorld>(world);
  NavWorld* raw = &nav;
  // The scene manager waits for its loader threads before the world drops
  // its services, so `raw` outlives every build.
  // A scene without agents is not built for: its mesh waits for an agent
  // made in code, if one ever is.
  world.scenes().on_parsed.push_back([raw](const SceneDesc& scene) {
    if (std::none_of(scene.roots.begin(), scene.roots.end(), [](const ObjectDesc& r) { return has_agents(r); }))
      return;
    std::string error;
    auto mesh = NavMesh::build(collect_nav_geometry(scene), raw->settings, error);
    raw->built(scene.name, std::move(mesh), std::move(error));
  });
  world.scenes().on_activated.push_back([raw](World&, const std::string& scene) { raw->activated(scene); });
}

NavWorld& NavWorld::of(World& world) {
  if (auto* nav = world.find_service<NavWorld>()) return *nav;
  install(world);
  return *world.find_service<NavWorld>();
}

void NavWorld::built(const std::string& scene, std::unique_ptr<NavMesh> mesh, std::string error) {
  std::lock_guard lock(pending_mutex_);
  pending_scene_ = scene;
  pending_ = std::move(mesh);
  pending_error_ = std::move(error);
  has_pending_ = true;
}

void NavWorld::activated(const std::string& scene) {
  std::unique_ptr<NavMesh> mesh;
  std::string error;
  bool built = false;
  {
    std::lock_guard lock(pending_mutex_);
    if (has_pending_ && pending_scene_ == scene) {
      mesh = std::move(pending_);
      error = std::move(pending_error_);
      built = true;
    }
    has_pending_ = false;
    pending_.reset();
  }
  mesh_.reset();
  stale_ = true;
  if (built) adopt(std::move(mesh), error);
}

const NavMesh* NavWorld::mesh() {
  if (stale_) rebuild();
  // Logged on asking, so a scene without agents (a menu) has nothing to say.
  if (!mesh_ && !error_.empty()) {
    world_.log().once("nav:" + world_.scenes().current() + ":" + error_,
                      "nav mesh for scene \"" + world_.scenes().current() + "\": " + error_);
    error_.clear();
  }
  return mesh_.get();
}

void NavWorld::rebuild() {
  std::string error;
  auto mesh = NavMesh::build(collect_nav_geometry(world_), settings, error);
  adopt(std::move(mesh), error);
}

void NavWorld::adopt(std::unique_ptr<NavMesh> mesh, const std::string& error) {
  mesh_ = std::move(mesh);
  error_ = error;
  stale_ = false;
}

}  // namespace pq

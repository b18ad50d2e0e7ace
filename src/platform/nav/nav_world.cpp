#include "platform/nav/nav_world.h"

#include "platform/nav/nav_geometry.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"

namespace pq {

void NavWorld::install(World& world) {
  if (world.find_service<NavWorld>()) return;
  NavWorld& nav = world.emplace_service<NavWorld>(world);
  NavWorld* raw = &nav;
  // The scene manager waits for its loader threads before the world drops
  // its services, so `raw` outlives every build.
  world.scenes().on_parsed_off_thread.push_back([raw](const SceneDesc& scene) {
    std::string error;
    auto mesh = NavMesh::build(collect_nav_geometry(scene), raw->settings, error);
    raw->built_off_thread(scene.name, std::move(mesh), std::move(error));
  });
  world.scenes().on_activated.push_back([raw](World&, const std::string& scene) { raw->activated(scene); });
}

NavWorld& NavWorld::of(World& world) {
  if (auto* nav = world.find_service<NavWorld>()) return *nav;
  install(world);
  return *world.find_service<NavWorld>();
}

void NavWorld::built_off_thread(const std::string& scene, std::unique_ptr<NavMesh> mesh, std::string error) {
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
  return mesh_.get();
}

void NavWorld::rebuild() {
  std::string error;
  auto mesh = NavMesh::build(collect_nav_geometry(world_), settings, error);
  adopt(std::move(mesh), error);
}

void NavWorld::adopt(std::unique_ptr<NavMesh> mesh, const std::string& error) {
  mesh_ = std::move(mesh);
  stale_ = false;
  if (!mesh_)
    world_.log().once("nav:" + world_.scenes().current() + ":" + error,
                      "nav mesh for scene \"" + world_.scenes().current() + "\": " + error);
}

}  // namespace pq

#pragma once
// The nav mesh of one World's current scene. Loading a scene with agents
// builds it from the parsed scene (an asynchronous load on its loader
// thread), so it is ready when the scene activates and no frame pays for it;
// otherwise (agents made in code) it is built from the live static colliders
// the first time an agent needs it.

#include <memory>
#include <mutex>
#include <string>

#include "platform/nav/nav_mesh.h"

namespace pq {

class World;

class NavWorld {
 public:
  explicit NavWorld(World& world) : world_(world) {}

  // Makes the world's nav service and hooks it into scene loading (every
  // World gets this through register_nav_types).
  static void install(World& world);
  // The world's nav service, installed on first use if need be.
  static NavWorld& of(World& world);

  // The current scene's mesh, built now if it is not yet; null (logged once
  // per scene) when the scene has nothing to walk on.
  const NavMesh* mesh();
  // A current mesh is there without building (the loader built it).
  bool ready() const { return !stale_ && mesh_; }
  // Builds again from the live world now (geometry made or moved in code).
  void rebuild();

  NavSettings settings;

 private:
  void activated(const std::string& scene);
  void built(const std::string& scene, std::unique_ptr<NavMesh> mesh, std::string error);
  void adopt(std::unique_ptr<NavMesh> mesh, const std::string& error);

  World& world_;
  std::unique_ptr<NavMesh> mesh_;
  std::string error_;  // why there is no mesh, until an agent asks for one and it is logged
  bool stale_ = true;
  // Filled by the load (maybe on its thread), taken on the main thread at activation.
  std::mutex pending_mutex_;
  std::string pending_scene_;
  std::unique_ptr<NavMesh> pending_;
  std::string pending_error_;
  bool has_pending_ = false;
};

}  // namespace pq

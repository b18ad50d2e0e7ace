#pragma once
// What a nav mesh is built from: the solid colliders that never move. A
// collider counts when it is enabled, not a trigger, on an active object
// that has no rigid body, character controller or nav agent.

#include "platform/nav/nav_mesh.h"

namespace pq {

class World;
struct SceneDesc;

// From the objects of a live world (main thread).
NavGeometry collect_nav_geometry(const World& world);
// From a parsed scene, before its objects exist (safe on a loader thread).
NavGeometry collect_nav_geometry(const SceneDesc& scene);

}  // namespace pq

#pragma once
// A path-finding agent: walks its object over the scene's nav mesh to a
// destination, around the static obstacles the mesh was built from. It moves
// the object directly every frame (no physics), facing where it goes, keeping
// to the mesh's surface. A disabled agent stands still and keeps its
// destination.

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/math.h"

namespace pq {

class NavAgent : public Component {
  PQ_COMPONENT(NavAgent)
 public:
  float speed = 3.5f;           // top speed, units per second
  float acceleration = 8.0f;    // units per second squared, speeding up and braking
  float angular_speed = 120.0f;  // degrees per second of turning
  float stopping_distance = 0.0f;
  // Slow down to arrive at the destination rather than reach it at full speed.
  bool auto_braking = true;
  // State, also shown in dumps.
  vec3 destination{0.0f};
  bool has_destination = false;
  float remaining_distance = 0.0f;  // along the path; 0 once arrived
  vec3 velocity{0.0f};

  // Walks to the nearest reachable point to `target` from the next frame on.
  void set_destination(vec3 target);
  // Forgets the destination and stops.
  void reset_path();
  bool has_path() const { return !corners_.empty(); }
  // A path is planned for the current destination (`remaining_distance` is
  // then along it; the path ends at the nearest reachable point, also for a
  // destination off the mesh).
  bool has_path_to_destination() const;

  void update() override;
  void on_disable() override;
  static void reflect(TypeBuilder<NavAgent>& t);

 private:
  bool plan(vec3 from);
  void face(vec3 direction, float dt);

  std::vector<vec3> corners_;  // still to reach, the last one the goal
  vec3 planned_for_{0.0f};
  float replan_in_ = 0.0f;
  float current_speed_ = 0.0f;
};

}  // namespace pq

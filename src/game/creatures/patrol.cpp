#include "game/creatures/patrol.h"

#include "game/creatures/creature_model.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void Patrol::start() {
  agent = object().get_component<NavAgent>();
  if (NavAgent* a = agent.get()) a->auto_braking = false;
  go_to_next_point();
}

void Patrol::update() {
  NavAgent* a = agent.get();
  if (!a || !a->has_destination) return go_to_next_point();
  vec3 to_goal = a->destination - object().position();
  to_goal.y = 0.0f;
  // A point off the nav mesh is never within reach: the end of the path to
  // it counts as arriving, or the guard would stand there for good.
  const bool at_path_end = a->has_path_to_destination() && a->remaining_distance < kReached;
  if (glm::length(to_goal) < kReached || at_path_end) go_to_next_point();
}

void Patrol::go_to_next_point() {
  if (points.empty()) return;
  NavAgent* a = agent.get();
  if (!a) return log_config_error(*this, "no NavAgent on the guard");
  if (destPoint < 0 || static_cast<size_t>(destPoint) >= points.size()) destPoint = 0;
  GameObject* point = points[static_cast<size_t>(destPoint)].get();
  if (!point)
    return log_config_error(*this, "points entry " + std::to_string(destPoint) + " is not set");
  a->set_destination(point->position());
  destPoint = (destPoint + 1) % static_cast<int32_t>(points.size());
}

void Patrol::reflect(TypeBuilder<Patrol>& t) {
  t.field("points", &Patrol::points)
      .field("destPoint", &Patrol::destPoint)
      .field("agent", &Patrol::agent);
}

}  // namespace pq

#pragma once
// Patrol: a guard walking its points in order on the nav mesh, round and
// round. It heads for the next point once it has reached the current one.

#include <vector>

#include "platform/nav/nav_agent.h"
#include "platform/runtime/component.h"

namespace pq {

class Patrol : public Component {
  PQ_COMPONENT(Patrol)
 public:
  static constexpr float kReached = 0.5f;  // ground distance that counts as at the point

  std::vector<ObjectRef> points;
  int32_t destPoint = 0;
  Ref<NavAgent> agent;  // fetched at start

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<Patrol>& t);

 private:
  // Sends the agent to point destPoint and moves destPoint on, wrapping.
  void go_to_next_point();
};

}  // namespace pq

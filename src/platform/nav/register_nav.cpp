/*
 * Registers the agent type and has each world's setup install the nav service.
 */
#include "platform/nav/register_nav.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_world.h"
#include "platform/runtime/world.h"

namespace pq {

void register_nav_types() {
  types().add<NavAgent>();
  add_world_setup("nav", [](World& world) { NavWorld::install(world); });
}

}  // namespace pq

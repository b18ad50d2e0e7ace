#include "game/register_types.h"

#include "platform/nav/register_nav.h"
#include "platform/physics/register_physics.h"
#include "platform/runtime/debug_components.h"

namespace pq {

// One line per area: each area's function registers its component types.
void register_game_types() {
  register_debug_components();
  register_physics_types();
  register_nav_types();
}

}  // namespace pq

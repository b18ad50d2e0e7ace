#include "game/register_types.h"

#include "platform/runtime/debug_components.h"
#include "platform/ui/ui_types.h"

namespace pq {

// One line per area: each area's function registers its component types.
void register_game_types() {
  register_debug_components();
  register_ui_types();
}

}  // namespace pq

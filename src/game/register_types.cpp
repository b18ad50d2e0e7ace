#include "game/register_types.h"

#include "platform/runtime/debug_components.h"

namespace pq {

void register_game_types() {
  register_debug_components();
}

}  // namespace pq

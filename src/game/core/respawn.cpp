/*
 * Moves a pickup by copying its object to a random spot and then removing the original, or
 * deactivating it when no copy was made.
 */
#include "game/core/respawn.h"

#include <string>

#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

bool copy_to_random_spot(Component& owner, const std::vector<ObjectRef>& spots, int32_t& chosen,
                         const char* field) {
  if (spots.empty()) {
    log_config_error(owner, std::string(field) + " is empty; no respawn");
    return false;
  }
  World& world = owner.world();
  // The upper bound is excluded: three spots give 0, 1 or 2, each a valid index.
  int32_t drawn = world.random().range(0, static_cast<int>(spots.size()));
  GameObject* spot = spots[static_cast<size_t>(drawn)].get();
  if (!spot) {
    log_config_error(owner, std::string(field) + " entry " + std::to_string(drawn) + " is not set; no respawn");
    return false;
  }
  // Written only after the spot is known to exist, so a failed draw leaves the old value.
  chosen = drawn;
  world.instantiate(owner.object(), spot->position(), spot->rotation());
  return true;
}

void respawn_pickup(Component& owner, const std::vector<ObjectRef>& spots, int32_t& chosen,
                    const char* field) {
  if (copy_to_random_spot(owner, spots, chosen, field))
    owner.world().destroy(&owner.object());
  else
    owner.object().set_active(false);
}

}  // namespace pq

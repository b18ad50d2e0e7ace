/*
 * Moves a collected pickup by copying its object to a random listed spot and destroying the
 * original. Both failure checks come before the first change, so a false result leaves the pickup
 * in place.
 */
#include "game/interactions/respawn.h"

#include <string>

#include "game/interactions/hub_access.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

bool respawn_at_random_spot(Component& owner, const std::vector<ObjectRef>& spots, int32_t& chosen,
                            const char* field) {
  if (spots.empty()) {
    log_config_error(owner, std::string(field) + " is empty; the pickup stays");
    return false;
  }
  World& world = owner.world();
  // The upper bound is exclusive: four spots give 0 to 3. The current spot is not excluded, so it
  // can be drawn again.
  int32_t drawn = world.random().range(0, static_cast<int>(spots.size()));
  GameObject* spot = spots[static_cast<size_t>(drawn)].get();
  if (!spot) {
    log_config_error(owner, std::string(field) + " entry " + std::to_string(drawn) + " is not set; the pickup stays");
    return false;
  }
  chosen = drawn;  // before copying, so the copy carries it
  world.instantiate(owner.object(), spot->position(), spot->rotation());
  world.destroy(&owner.object());
  return true;
}

}  // namespace pq

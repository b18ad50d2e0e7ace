/*
 * Subtracts damage and, once health reaches 0 or less, leaves a body and schedules removal. From
 * 100, hits of 40 give 60, 20 and -20, so the third kills.
 */
#include "game/creatures/ally_health_behaviour.h"

#include "game/creatures/creature_model.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void AllyHealthBehaviour::TakeDamage(int32_t damageAmount) {
  health -= static_cast<float>(damageAmount);
  if (health > 0.0f || dead_) return;
  GameObject* body = DeathBody.get();
  // dead_ is still false here, so a later hit tries again.
  if (!body) return log_config_error(*this, "DeathBody is not set; the ally cannot die");
  dead_ = true;
  world().instantiate(*body, object().position(), object().rotation());
  world().destroy(&object(), kVanishSeconds);
}

void AllyHealthBehaviour::reflect(TypeBuilder<AllyHealthBehaviour>& t) {
  t.field("health", &AllyHealthBehaviour::health)
      .field("DeathBody", &AllyHealthBehaviour::DeathBody)
      .method("TakeDamage", &AllyHealthBehaviour::TakeDamage);
}

}  // namespace pq

/*
 * Bites by casting a ray ahead and passing damage to the HealthBehaviour of an enemy it hits. The
 * attack flag marks the bite until the delayed AttackWait clears it.
 */
#include "game/creatures/ally_attack_behaviour.h"

#include "game/creatures/creature_model.h"
#include "game/creatures/health_behaviour.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void AllyAttackBehaviour::Attack() {
  attack = true;
  // Scheduled before the ray is cast, so a miss still ends the bite.
  invoke("AttackWait", attackwait);
  GameObject* prey = strike_ray(*this, static_cast<float>(hitRange));
  // Only the object the ray reports is considered, so an untagged one means no damage.
  if (!prey || !prey->compare_tag("Enemy")) return;
  auto* health = prey->get_component<HealthBehaviour>();
  if (!health)
    return log_config_error(*this, prey->path() + " has no HealthBehaviour");
  health->TakeDamage(attackDamage);
}

void AllyAttackBehaviour::AttackWait() {
  attack = false;
}

void AllyAttackBehaviour::reflect(TypeBuilder<AllyAttackBehaviour>& t) {
  t.field("hitRange", &AllyAttackBehaviour::hitRange)
      .field("attack", &AllyAttackBehaviour::attack)
      .field("attackwait", &AllyAttackBehaviour::attackwait)
      .field("attackDamage", &AllyAttackBehaviour::attackDamage)
      .method("Attack", &AllyAttackBehaviour::Attack)
      .method("AttackWait", &AllyAttackBehaviour::AttackWait);
}

}  // namespace pq

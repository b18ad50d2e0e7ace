/*
 * Resolves one creature strike, called directly or by its reflected name. A ray picks a single
 * object, its tag decides which health component takes attackDamage, and the sound comes last.
 */
#include "game/creatures/enemy_attack.h"

#include "game/core/settings.h"
#include "game/creatures/ally_health_behaviour.h"
#include "game/creatures/creature_model.h"
#include "game/player/player_health_behaviour.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void EnemyAttack::f_Attack() {
  // Only the first object met counts, so anything standing in between shields the target behind
  // it.
  GameObject* victim = strike_ray(*this, static_cast<float>(hitRange));
  if (!victim) return;  // a miss: no sound either
  if (victim->compare_tag("Player")) {
    if (auto* health = victim->get_component<PlayerHealthBehaviour>())
      health->TakeDamage(attackDamage);
    else
      log_config_error(*this, victim->path() + " has no PlayerHealthBehaviour");
  } else if (victim->compare_tag("Ally")) {
    if (auto* health = victim->get_component<AllyHealthBehaviour>())
      health->TakeDamage(attackDamage);
    else
      log_config_error(*this, victim->path() + " has no AllyHealthBehaviour");
  }
  // Reached whatever the tag was: an untagged obstacle takes no damage but still sounds.
  if (AttackSound && sound_on(world())) play_creature_sound(*this, AttackSound);
}

void EnemyAttack::reflect(TypeBuilder<EnemyAttack>& t) {
  t.field("hitRange", &EnemyAttack::hitRange)
      .field("attackwait", &EnemyAttack::attackwait)
      .field("attackDamage", &EnemyAttack::attackDamage)
      .field("AttackSound", &EnemyAttack::AttackSound)
      .method("f_Attack", &EnemyAttack::f_Attack);
}

}  // namespace pq

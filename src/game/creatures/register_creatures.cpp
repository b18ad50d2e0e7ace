/*
 * Fills the registry returned by types() with the creature and ally components, one add per class.
 */
#include "game/creatures/register_creatures.h"

#include "game/creatures/ally_attack_behaviour.h"
#include "game/creatures/ally_health_behaviour.h"
#include "game/creatures/detect_player.h"
#include "game/creatures/distance_mover.h"
#include "game/creatures/enemy_animations.h"
#include "game/creatures/enemy_attack.h"
#include "game/creatures/enemy_move.h"
#include "game/creatures/health_behaviour.h"
#include "game/creatures/map_marker.h"
#include "game/creatures/patrol.h"
#include "game/creatures/player_find.h"
#include "game/creatures/player_follow.h"

namespace pq {

// A new component needs its own add here besides its include. RunAway, EnemyRunAway and
// PlayerFind1 have no header of their own name in the list above; they come in through the other
// includes.
void register_creatures_types() {
  types().add<HealthBehaviour>();
  types().add<AllyHealthBehaviour>();
  types().add<EnemyAnimations>();
  types().add<EnemyAttack>();
  types().add<EnemyMove>();
  types().add<RunAway>();
  types().add<EnemyRunAway>();
  types().add<PlayerFind1>();
  types().add<PlayerFollow>();
  types().add<AllyAttackBehaviour>();
  types().add<PlayerFind>();
  types().add<Patrol>();
  types().add<DetectPlayer>();
  types().add<MapMarker>();
}

}  // namespace pq

/*
 * Adds ten component types to the shared type registry in one call; a new player component needs
 * an include and a line here.
 */
#include "game/player/register_player.h"

#include "game/player/attack_behaviour.h"
#include "game/player/melee_forward.h"
#include "game/player/on_mesh.h"
#include "game/player/player_active.h"
#include "game/player/player_animation.h"
#include "game/player/player_controller.h"
#include "game/player/player_health_behaviour.h"
#include "game/player/player_input_controller.h"
#include "game/player/player_move.h"
#include "game/player/rpg_camera.h"

namespace pq {

void register_player_types() {
  types().add<PlayerMove>();
  types().add<PlayerInputControllerC>();
  types().add<PlayerAnimationC>();
  types().add<PlayerController>();
  // PlayerSockObject, which PlayerActive holds, has a reflect method but is no Component, and it
  // is not added.
  types().add<PlayerActive>();
  types().add<RPGCamera>();
  types().add<AttackBehaviour>();
  types().add<MeleeForward>();
  types().add<OnMesh>();
  types().add<PlayerHealthBehaviour>();
}

}  // namespace pq

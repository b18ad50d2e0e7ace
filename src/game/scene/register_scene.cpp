#include "game/scene/register_scene.h"

#include "game/scene/game_manager.h"
#include "game/scene/play_moments.h"
#include "platform/runtime/reflect.h"

namespace pq {

void register_scene_types() {
  types().add<GameManager>();
  types().add<SuccessMoments>();
  types().add<PlayBackKey>();
}

}  // namespace pq

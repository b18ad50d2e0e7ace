/*
 * Adds GameManager to the reflected type registry behind types().
 */
#include "game/scene/register_scene.h"

#include "game/scene/game_manager.h"
#include "platform/runtime/reflect.h"

namespace pq {

void register_scene_types() { types().add<GameManager>(); }

}  // namespace pq

/*
 * Adds both animation components to the type registry that types() returns.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"

namespace pq {

void register_anim_types() {
  types().add<Animator>();
  types().add<ClipPlayer>();
}

}  // namespace pq

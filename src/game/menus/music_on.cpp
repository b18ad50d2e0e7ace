/*
 * The first copy to awake claims the static reference and marks its object to be kept; a later one
 * destroys its own object and returns before touching that reference.
 */
#include "game/menus/music_on.h"

#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void MusicOn::awake() {
  if (instance && instance.get() != this) {
    world().destroy(&object());
    return;
  }
  instance = Ref<MusicOn>(this);
  if (object().parent())
    log_config_error(*this, "sits on a child object, which cannot survive scene changes");
  object().set_keep_alive(true);
}

void MusicOn::reflect(TypeBuilder<MusicOn>&) {}

}  // namespace pq

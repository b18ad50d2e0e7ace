#pragma once
// The one reading of the player's "Sound" setting: 0 lets the sounds that
// honour it play; any other value keeps them silent.

#include "game/core/keys.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

inline bool sound_on(const World& world) { return world.store().get_int(keys::Sound) == 0; }

}  // namespace pq

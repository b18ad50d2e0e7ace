#pragma once
// Respawn by copy: a copy of an object (same fields) goes to a uniformly
// drawn spot of its list. Pickups, coins and creatures use it.

#include <vector>

#include "platform/runtime/component.h"

namespace pq {

// Draws `chosen` from [0, spots.size()) and copies `owner`'s object to that
// spot (`chosen` is set first, so the copy carries it). With no spot to go
// to (an empty list, or a drawn entry that is gone) logs once as `field`,
// copies nothing and returns false.
bool copy_to_random_spot(Component& owner, const std::vector<ObjectRef>& spots, int32_t& chosen,
                         const char* field);

// A collected pickup moves on: a copy goes to a drawn spot and the original
// at the end of the frame. Without a spot it is collected this once and
// deactivated, so it can never pay again.
void respawn_pickup(Component& owner, const std::vector<ObjectRef>& spots, int32_t& chosen,
                    const char* field);

}  // namespace pq

#pragma once
// Respawn by copy: a collected pickup puts a copy of itself (same fields) at a
// uniformly drawn spot of its list and goes at the end of the frame.

#include <vector>

#include "platform/runtime/component.h"

namespace pq {

// Draws `chosen` from [0, spots.size()), copies `owner`'s object to that spot
// and destroys the original at the end of the frame. An empty list, or a
// drawn spot that is gone, is logged once as `field` and changes nothing
// (false).
bool respawn_at_random_spot(Component& owner, const std::vector<ObjectRef>& spots, int32_t& chosen,
                            const char* field);

}  // namespace pq

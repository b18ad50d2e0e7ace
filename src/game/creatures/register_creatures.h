#pragma once

namespace pq {

// Registers the creature and family-ally component types.
void register_creatures_types();

}  // namespace pq

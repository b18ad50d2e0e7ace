#pragma once

namespace pq {

// Registers the pickups, zones and small props for scene files.
void register_interactions_types();

}  // namespace pq

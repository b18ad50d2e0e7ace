#pragma once

namespace pq {

// The nav agent, and the nav service every World gets (off-thread nav-mesh
// builds for asynchronous scene loads).
void register_nav_types();

}  // namespace pq

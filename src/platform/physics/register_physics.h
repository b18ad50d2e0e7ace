#pragma once

namespace pq {

// Colliders, rigid bodies and character controllers.
void register_physics_types();

}  // namespace pq

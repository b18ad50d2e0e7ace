#pragma once

namespace pq {

// Registers the animation components (Animator, ClipPlayer) for scene files.
void register_anim_types();

}  // namespace pq

#pragma once

namespace pq {

// Registers the render-state components (Camera, Light, MeshRenderer, ParticleEffect) for scene
// files.
void register_render_types();

}  // namespace pq

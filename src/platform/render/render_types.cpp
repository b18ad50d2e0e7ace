/*
 * Adds the render components, MeshToggle and FollowUntilOff among them, to the type registry, so
 * this must run before scene files naming them load.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_toggle.h"
#include "platform/render/particle_effect.h"

namespace pq {

void register_render_types() {
  types().add<Camera>();
  types().add<FollowUntilOff>();
  types().add<Light>();
  types().add<MeshRenderer>();
  types().add<MeshToggle>();
  types().add<ParticleEffect>();
}

}  // namespace pq

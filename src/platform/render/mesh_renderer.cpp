#include "platform/render/mesh_renderer.h"

#include "platform/runtime/world.h"

namespace pq {

Material* MeshRenderer::shared_material() {
  return materials(world()).get(material);
}

void MeshRenderer::awake() {
  // Makes the shared instance now, so a bad material asset is reported at load.
  shared_material();
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh).field("material", &MeshRenderer::material);
  t.method("show", &MeshRenderer::show).method("hide", &MeshRenderer::hide);
}

}  // namespace pq

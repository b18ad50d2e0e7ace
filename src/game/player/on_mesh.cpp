/*
 * A start hook schedules a delayed call by method name; that call plays a one-shot sound and then
 * shows the target through whichever mesh component it carries.
 */
#include "game/player/on_mesh.h"

#include "game/player/cat_model.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_toggle.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void OnMesh::start() {
  // The string has to match the name registered in reflect, which is how the delayed call finds
  // its method.
  invoke("OnTargetMesh", WaitTime);
}

void OnMesh::OnTargetMesh() {
  if (auto* source = object().get_component<AudioSource>())
    source->play_one_shot(MeshOnSound, 1.0f);
  else
    log_config_error(*this, "no AudioSource for MeshOnSound");
  // A missing audio source is only logged above, so the reveal still goes ahead.
  GameObject* target = Target.get();
  if (!target) return log_config_error(*this, "Target is not set");
  if (auto* mesh = target->get_component<MeshRenderer>()) return mesh->show();
  if (auto* toggle = target->get_component<MeshToggle>()) return toggle->show();
  log_config_error(*this, "Target " + target->path() + " has no mesh");
}

void OnMesh::reflect(TypeBuilder<OnMesh>& t) {
  t.field("Target", &OnMesh::Target)
      .field("MeshOnSound", &OnMesh::MeshOnSound)
      .field("WaitTime", &OnMesh::WaitTime)
      .method("OnTargetMesh", &OnMesh::OnTargetMesh);
}

}  // namespace pq

#pragma once
// Draws a mesh asset with a shared material while enabled and active.

#include "platform/render/material.h"
#include "platform/runtime/component.h"

namespace pq {

class MeshRenderer : public Component {
  PQ_COMPONENT(MeshRenderer)
 public:
  MeshRef mesh;
  MaterialRef material;

  // The material every renderer naming it shares; changing it shows on all of
  // them. Null without a material.
  Material* shared_material();
  // Enabled and on an active object: the client draws it.
  bool visible() const { return is_active_and_enabled(); }
  void show() { set_enabled(true); }
  void hide() { set_enabled(false); }

  void awake() override;
  static void reflect(TypeBuilder<MeshRenderer>& t);
};

}  // namespace pq

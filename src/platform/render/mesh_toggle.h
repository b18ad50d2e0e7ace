#pragma once
// Shows or hides an object's mesh without touching the object's activation
// (an effect object whose mesh is revealed after a wait keeps running).

#include "platform/runtime/component.h"

namespace pq {

class MeshToggle : public Component {
  PQ_COMPONENT(MeshToggle)
 public:
  MeshRef mesh;
  bool visible = true;

  void set_visible(bool on) { visible = on; }
  void show() { visible = true; }
  void hide() { visible = false; }
  static void reflect(TypeBuilder<MeshToggle>& t);
};

}  // namespace pq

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

// Switches objects on and off for a button's bindings and does nothing else
// (a dialog's No, a confirmation opened before a reset). Null is ignored.
class ActiveSwitch : public Component {
  PQ_COMPONENT(ActiveSwitch)
 public:
  void show(GameObject* target);
  void hide(GameObject* target);
  static void reflect(TypeBuilder<ActiveSwitch>& t);
};

}  // namespace pq

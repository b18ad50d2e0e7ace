#pragma once
// DetectPlayer: the guard's watch volume, on a child of the guard with a
// trigger. The cat walking in fails the level and stops the guard for good.

#include "platform/runtime/component.h"

namespace pq {

class DetectPlayer : public Component {
  PQ_COMPONENT(DetectPlayer)
 public:
  void on_trigger_enter(GameObject& other) override;
  static void reflect(TypeBuilder<DetectPlayer>&) {}
};

}  // namespace pq

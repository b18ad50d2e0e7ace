#pragma once
// OnMesh: reveals the mesh of Target WaitTime seconds after it starts, with a sound.

#include "platform/runtime/component.h"

namespace pq {

class OnMesh : public Component {
  PQ_COMPONENT(OnMesh)
 public:
  ObjectRef Target;
  AudioClipRef MeshOnSound;
  float WaitTime = 0.0f;

  void start() override;
  void OnTargetMesh();
  static void reflect(TypeBuilder<OnMesh>& t);
};

}  // namespace pq

#pragma once
// A particle effect's state: playing or stopped. The client emits particles
// while it plays.

#include "platform/runtime/component.h"

namespace pq {

class ParticleEffect : public Component {
  PQ_COMPONENT(ParticleEffect)
 public:
  bool playing = true;  // in a scene file: plays from the start
  bool loop = true;
  float duration = 5.0f;  // seconds; a non-looping effect stops after it
  float time = 0.0f;      // seconds since it last started

  void play();
  void stop();
  bool is_playing() const { return playing; }

  void update() override;
  static void reflect(TypeBuilder<ParticleEffect>& t);
};

}  // namespace pq

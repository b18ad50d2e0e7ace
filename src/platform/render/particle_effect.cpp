/*
 * Runs a particle effect's clock: update adds the frame's delta while it plays, and a non-looping
 * effect stops itself on reaching its duration.
 */
#include "platform/render/particle_effect.h"

#include "platform/runtime/world.h"

namespace pq {

void ParticleEffect::play() {
  playing = true;
  time = 0.0f;
}

void ParticleEffect::stop() {
  // The clock keeps its value; play() is what rewinds it.
  playing = false;
}

void ParticleEffect::update() {
  if (!playing) return;
  time += world().time().delta_time();
  if (!loop && time >= duration) playing = false;
}

void ParticleEffect::reflect(TypeBuilder<ParticleEffect>& t) {
  t.field("playing", &ParticleEffect::playing)
      .field("loop", &ParticleEffect::loop)
      .field("duration", &ParticleEffect::duration)
      .field("time", &ParticleEffect::time);
  t.method("play", &ParticleEffect::play).method("stop", &ParticleEffect::stop);
}

}  // namespace pq

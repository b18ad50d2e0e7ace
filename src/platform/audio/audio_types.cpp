/*
 * Adds AudioSource to the type registry returned by types().
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"

namespace pq {

void register_audio_types() {
  types().add<AudioSource>();
}

}  // namespace pq

#pragma once

namespace pq {

// Registers the audio components (AudioSource) for scene files.
void register_audio_types();

}  // namespace pq

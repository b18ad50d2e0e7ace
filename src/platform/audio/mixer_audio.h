#pragma once
// The client's sound backend on SDL_mixer (client build only). A clip plays
// the file its asset names ("file": a WAV or OGG under the content folder);
// a clip without one plays a placeholder: a short tone whose pitch comes
// from the clip's name, so different sounds are told apart by ear.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace pq {

class MixerAudio : public AudioBackend {
 public:
  MixerAudio(const Content& content, Log& log) : content_(content), log_(log) {}
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the sound device; false (logged) when there is none, and the
  // client then keeps the recording backend.
  bool open();

  VoiceId start(const SoundRequest& sound) override;
  void stop(VoiceId voice) override;

 private:
  // The loaded or synthesised sound of `clip`; null when it cannot be made.
  Mix_Chunk* chunk(const std::string& clip);

  const Content& content_;
  Log& log_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<VoiceId> channel_voice_;  // what each mixer channel plays
  VoiceId next_voice_ = 1;
};

// The placeholder of clip `name`: a mono 16-bit WAV file image of a decaying
// tone, `seconds` long (clamped to 0.05..0.6), pitch from the name.
std::vector<uint8_t> placeholder_tone_wav(std::string_view name, float seconds, int rate = 22050);

}  // namespace pq

#pragma once
// Where sounds go. Audio sources hand every sound to the world's backend:
// the headless build records them (RecordingAudio); the client plugs a
// mixer backend in with World::set_service<AudioBackend>. Sources decide
// whether a sound plays at all (enabled, active, clip present); a backend
// only starts and stops voices.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace pq {

class Content;
class Log;
class World;

using VoiceId = uint64_t;  // 0: none

struct SoundRequest {
  std::string source;          // path of the source's object
  std::string clip;            // audio clip asset name
  float volume = 1.0f;         // the one-shot's own scale; 1 for a source's own clip
  float source_volume = 1.0f;  // the source's volume, which scales the sound too
  bool loop = false;
  bool one_shot = false;
  double time = 0.0;  // scaled seconds when it started
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts a voice; returns its id, or 0 when it could not start.
  virtual VoiceId start(const SoundRequest& sound) = 0;
  // Stops a voice early; unknown or finished voices are ignored.
  virtual void stop(VoiceId voice) = 0;
};

// The headless backend: keeps every sound played and every early stop.
class RecordingAudio : public AudioBackend {
 public:
  struct Stop {
    VoiceId voice;
    std::string clip;
  };

  VoiceId start(const SoundRequest& sound) override;
  void stop(VoiceId voice) override;

  // In the order played; entry i is voice i + 1.
  const std::vector<SoundRequest>& played() const { return played_; }
  const std::vector<Stop>& stopped() const { return stopped_; }
  // Plays of `clip` so far.
  int count(const std::string& clip) const;

 private:
  std::vector<SoundRequest> played_;
  std::vector<Stop> stopped_;
};

// The world's backend: the one set with set_service<AudioBackend>, else a
// RecordingAudio made on first use.
AudioBackend& audio_backend(World& world);
// Installs a fresh RecordingAudio as the world's backend and returns it (tests).
RecordingAudio& use_recording_audio(World& world);
// The sounds the world's RecordingAudio holds, for dumps; empty for other backends.
nlohmann::json dump_audio(World& world);

// Length in seconds of audio clip `name` (its "length"; 1 when absent). A
// bad length is logged once.
float audio_clip_length(const Content& content, Log& log, const std::string& name);

}  // namespace pq

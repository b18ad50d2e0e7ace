#pragma once
// An audio source: plays its own clip (play) or any clip once over it
// (play_one_shot). A disabled source, or one on an inactive object, plays
// nothing, and disabling it stops what it plays, as engines do.

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/runtime/component.h"

namespace pq {

class AudioSource : public Component {
  PQ_COMPONENT(AudioSource)
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  bool loop = false;
  // Play `clip` whenever the source becomes enabled and active (background music).
  bool play_on_awake = false;

  // Plays `sound` once at `volume_scale` times the source's volume, over
  // whatever the source already plays. An empty clip does nothing.
  void play_one_shot(const AudioClipRef& sound, float volume_scale = 1.0f);
  // Plays the source's own clip from its start, replacing its previous play.
  void play();
  void stop();
  // The source's own clip is playing (one-shots do not count).
  bool is_playing() const;

  void on_enable() override;
  void on_disable() override;
  static void reflect(TypeBuilder<AudioSource>& t);

 private:
  struct Voice {
    VoiceId id;
    double ends;  // scaled seconds; infinity for a loop
  };
  bool can_play() const;
  Voice start_voice(const std::string& clip_name, float scale, bool looping, bool one_shot);
  void stop_voices();

  Voice own_{0, 0.0};
  std::vector<Voice> one_shots_;
};

}  // namespace pq

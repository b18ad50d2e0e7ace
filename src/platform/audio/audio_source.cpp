/*
 * Turns play requests on a component into voices of the world's backend and tracks when each one
 * ends. The backend reports no endings, so start_voice works out an end time from the clip's
 * length, and the other methods compare it with the world's scaled time. The source's own clip has
 * a single slot, while one-shots pile up in a list.
 */
#include "platform/audio/audio_source.h"

#include <limits>

#include "platform/runtime/world.h"

namespace pq {

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("play_on_awake", &AudioSource::play_on_awake);
  t.method("play", &AudioSource::play).method("stop", &AudioSource::stop);
}

bool AudioSource::can_play() const {
  return is_active_and_enabled() && !object().destroy_pending();
}

AudioSource::Voice AudioSource::start_voice(const std::string& clip_name, float scale, bool looping,
                                            bool one_shot) {
  World& w = world();
  SoundRequest r;
  r.source = object().path();
  r.clip = clip_name;
  r.volume = scale;
  // Read once at the start, so a later change of the field reaches only sounds started after it.
  r.source_volume = volume;
  r.loop = looping;
  r.one_shot = one_shot;
  r.time = w.time().time();
  VoiceId id = audio_backend(w).start(r);
  // A 2.5 second clip started at time 10 ends at 12.5; a loop never ends by time.
  double ends = looping ? std::numeric_limits<double>::infinity()
                        : r.time + audio_clip_length(w.content(), w.log(), clip_name);
  return {id, ends};
}

void AudioSource::play_one_shot(const AudioClipRef& sound, float volume_scale) {
  if (!sound || !can_play()) return;
  double now = world().time().time();
  // Ended one-shots are dropped here, so the list does not grow with every sound played.
  std::erase_if(one_shots_, [now](const Voice& v) { return v.ends <= now; });
  one_shots_.push_back(start_voice(sound.name, volume_scale, false, true));
}

void AudioSource::play() {
  if (!can_play()) return;
  if (!clip) {
    world().log().once(
        "audio-source:" + object().path(),
        "AudioSource on " + object().path() + ": play() without a clip; nothing plays");
    return;
  }
  if (own_.id && own_.ends > world().time().time()) audio_backend(world()).stop(own_.id);
  own_ = start_voice(clip.name, 1.0f, loop, false);
}

void AudioSource::stop() {
  if (own_.id && own_.ends > world().time().time()) audio_backend(world()).stop(own_.id);
  // Clears the slot even when the voice had already ended, so is_playing turns false at once.
  own_ = {0, 0.0};
}

bool AudioSource::is_playing() const {
  return own_.id && own_.ends > world().time().time();
}

void AudioSource::stop_voices() {
  stop();
  double now = world().time().time();
  for (const auto& v : one_shots_)
    if (v.ends > now) audio_backend(world()).stop(v.id);
  one_shots_.clear();
}

void AudioSource::on_enable() {
  // Testing the clip here keeps a source without one from logging play()'s message.
  if (play_on_awake && clip) play();
}

void AudioSource::on_disable() {
  stop_voices();
}

}  // namespace pq

/*
 * Keeps a list of started and stopped sounds instead of playing them, and finds the backend a
 * world uses. On a world without a backend, audio_backend installs a recorder, which later calls
 * then find. Sounds are appended in start order, which ties voice ids to list positions.
 */
#include "platform/audio/audio_backend.h"

#include "platform/base/log.h"
#include "platform/runtime/content.h"
#include "platform/runtime/world.h"

namespace pq {

VoiceId RecordingAudio::start(const SoundRequest& sound) {
  played_.push_back(sound);
  // The size after the push is the id, so the first sound is voice 1 and 0 stays free for none.
  return played_.size();
}

void RecordingAudio::stop(VoiceId voice) {
  if (voice == 0 || voice > played_.size()) return;
  stopped_.push_back({voice, played_[voice - 1].clip});
}

int RecordingAudio::count(const std::string& clip) const {
  int n = 0;
  for (const auto& p : played_) n += p.clip == clip;
  return n;
}

AudioBackend& audio_backend(World& world) {
  if (auto* backend = world.find_service<AudioBackend>()) return *backend;
  return use_recording_audio(world);
}

RecordingAudio& use_recording_audio(World& world) {
  RecordingAudio& rec = world.emplace_service<RecordingAudio>();
  // Registered under both types: audio_backend looks up the interface, dump_audio the recorder
  // itself.
  world.set_service<AudioBackend>(&rec);
  return rec;
}

nlohmann::json dump_audio(World& world) {
  nlohmann::json out = nlohmann::json::array();
  auto* rec = world.find_service<RecordingAudio>();
  // A recorder that was replaced as the backend is not dumped.
  if (!rec || world.find_service<AudioBackend>() != rec) return out;
  for (const auto& p : rec->played())
    out.push_back({{"time", p.time},
                   {"source", p.source},
                   {"clip", p.clip},
                   {"volume", p.volume},
                   {"source_volume", p.source_volume},
                   {"loop", p.loop},
                   {"one_shot", p.one_shot}});
  return out;
}

float audio_clip_length(const Content& content, Log& log, const std::string& name) {
  const AssetEntry* e = content.assets().find(name);
  if (!e || e->kind != AssetKind::AudioClip || !e->data.contains("length")) return 1.0f;
  const auto& length = e->data["length"];
  // Zero and negative lengths count as bad: -2 is logged and gives 1.
  if (length.is_number() && length.get<float>() > 0.0f) return length.get<float>();
  log.once("audio-clip:" + name,
           "assets.json: audio clip \"" + name + "\": /length: expected a number above 0; using 1");
  return 1.0f;
}

}  // namespace pq

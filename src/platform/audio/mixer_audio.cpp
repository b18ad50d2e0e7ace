#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/runtime/content.h"

namespace pq {

namespace {

constexpr int kChannels = 32;

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
void put_tag(std::vector<uint8_t>& out, const char* tag) {
  // Byte by byte: a range insert here trips a GCC 12 -O3 false overflow warning.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> placeholder_tone_wav(std::string_view name, float seconds, int rate) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // Two octaves up from A3, in semitones.
  float frequency = 220.0f * std::pow(2.0f, static_cast<float>(h % 24) / 12.0f);
  seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.05f, 0.6f);
  uint32_t samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));

  std::vector<uint8_t> wav;
  wav.reserve(44 + samples * 2);
  put_tag(wav, "RIFF");
  put32(wav, 36 + samples * 2);
  put_tag(wav, "WAVE");
  put_tag(wav, "fmt ");
  put32(wav, 16);
  put16(wav, 1);  // PCM
  put16(wav, 1);  // mono
  put32(wav, static_cast<uint32_t>(rate));
  put32(wav, static_cast<uint32_t>(rate) * 2);
  put16(wav, 2);
  put16(wav, 16);
  put_tag(wav, "data");
  put32(wav, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float attack = std::min(1.0f, t / 0.005f);  // no click at the start
    float decay = std::exp(-5.0f * t / seconds);
    float fade = std::min(1.0f, (seconds - t) / 0.01f);  // nor at the end
    float v = 0.4f * attack * decay * fade * std::sin(6.2831853f * frequency * t);
    put16(wav, static_cast<uint16_t>(static_cast<int16_t>(v * 32767.0f)));
  }
  return wav;
}

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_.line(std::string("audio: no sound device (") + SDL_GetError() +
              "); sounds are only recorded");
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log_.line(std::string("audio: cannot open the mixer (") + Mix_GetError() +
              "); sounds are only recorded");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  channel_voice_.assign(kChannels, 0);
  open_ = true;
  return true;
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
  if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
  Mix_Chunk* made = nullptr;
  const AssetEntry* asset = content_.assets().find(clip);
  if (asset && asset->data.contains("file")) {
    const auto& file = asset->data["file"];
    std::filesystem::path relative =
        file.is_string() ? std::filesystem::path(file.get<std::string>()) : "";
    bool inside = !relative.empty() && relative.is_relative() &&
                  std::none_of(relative.begin(), relative.end(),
                               [](const auto& part) { return part == ".."; });
    if (inside) made = Mix_LoadWAV((content_.root() / relative).string().c_str());
    if (!made)
      log_.once("audio-file:" + clip,
                "assets.json: audio clip \"" + clip +
                    "\": /file: cannot be played (a sound file under the content folder); "
                    "playing its placeholder tone");
  }
  if (!made) {
    std::vector<uint8_t> wav = placeholder_tone_wav(clip, audio_clip_length(content_, log_, clip));
    // The mixer converts the WAV to the device's format and keeps its own copy.
    made = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  }
  chunks_[clip] = made;
  return made;
}

VoiceId MixerAudio::start(const SoundRequest& sound) {
  if (!open_) return 0;
  Mix_Chunk* c = chunk(sound.clip);
  if (!c) return 0;
  int channel = Mix_PlayChannel(-1, c, sound.loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channel_voice_.size()))
    return 0;  // all channels busy
  float volume = std::clamp(sound.volume * sound.source_volume, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
  VoiceId id = next_voice_++;
  channel_voice_[channel] = id;
  return id;
}

void MixerAudio::stop(VoiceId voice) {
  if (!open_ || voice == 0) return;
  // A channel that has moved on to another voice is left alone.
  for (size_t ch = 0; ch < channel_voice_.size(); ++ch)
    if (channel_voice_[ch] == voice) {
      if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
      channel_voice_[ch] = 0;
    }
}

}  // namespace pq

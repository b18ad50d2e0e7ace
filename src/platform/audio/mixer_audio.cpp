/*
 * Plays sound requests through SDL_mixer, either as decoded chunks on one of 32 channels or as a
 * stream on the music voice. open() must succeed first; until then start returns 0 and stop does
 * nothing. start picks the route from the clip's asset, and both routes load through load_once,
 * which caches failures as well as sounds. Both also draw ids from one counter, so stop can tell
 * from an id alone which sound is meant.
 */
#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/base/log.h"
#include "platform/runtime/content.h"

namespace pq {

namespace {

constexpr int kChannels = 32;

}  // namespace

// Tears down in the reverse order of open(): playback halts first so nothing still reads the
// sounds, and these are freed while the mixer is open. Null cache entries stand for clips that
// could not be loaded. When open() failed it has already undone its own steps, so nothing is left
// to do.
MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (auto& [name, music] : music_)
    if (music) Mix_FreeMusic(music);
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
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
    // Balances the SDL_InitSubSystem above, since the destructor skips a mixer that never opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Every clip is OGG Vorbis; without the decoder each one logs when it first plays.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log_.line(std::string("audio: no OGG Vorbis decoder (") + Mix_GetError() + ")");
  Mix_AllocateChannels(kChannels);
  // One slot per mixer channel, indexed by channel number; 0 means no voice.
  channel_voice_.assign(kChannels, 0);
  open_ = true;
  return true;
}

std::optional<std::filesystem::path> MixerAudio::file_of(const std::string& clip) {
  const AssetEntry* asset = content_.assets().find(clip);
  if (asset && asset->data.contains("file") && asset->data["file"].is_string()) {
    std::filesystem::path relative(asset->data["file"].get<std::string>());
    // Compares whole path parts: "sfx/hit.ogg" passes and "../hit.ogg" is refused, while a name
    // such as "a..b.ogg" is allowed.
    bool inside = !relative.empty() && relative.is_relative() &&
                  std::none_of(relative.begin(), relative.end(),
                               [](const auto& part) { return part == ".."; });
    if (inside) return content_.root() / relative;
  }
  log_.once("audio-file:" + clip, "assets.json: audio clip \"" + clip +
                                      "\": /file: expected a sound file under the content "
                                      "folder; the clip is silent");
  return std::nullopt;
}

bool MixerAudio::streamed(const std::string& clip) const {
  const AssetEntry* asset = content_.assets().find(clip);
  return asset && asset->data.value("stream", false) == true;
}

VoiceId MixerAudio::start(const SoundRequest& sound) {
  if (!open_) return 0;
  // The product is limited to the mixer's range, so a scale of 2 on a source at 0.8 plays at 1,
  // not 1.6.
  float volume = std::clamp(sound.volume * sound.source_volume, 0.0f, 1.0f);
  return streamed(sound.clip) ? start_music(sound, volume) : start_chunk(sound, volume);
}

template <typename T, typename Load>
T* MixerAudio::load_once(std::map<std::string, T*>& cache, const std::string& clip, const char* verb,
                         Load load) {
  auto it = cache.find(clip);
  // A cached null is returned too, so a clip that failed is not read from disk again.
  if (it != cache.end()) return it->second;
  T* made = nullptr;
  if (auto file = file_of(clip)) {
    made = load(file->string().c_str());
    if (!made)
      log_.once("audio-file:" + clip, "assets.json: audio clip \"" + clip + "\": /file: cannot be " +
                                          verb + " (" + Mix_GetError() + "); the clip is silent");
  }
  cache.emplace(clip, made);
  return made;
}

VoiceId MixerAudio::start_chunk(const SoundRequest& sound, float volume) {
  // The mixer converts the file to the device's format and keeps it decoded.
  Mix_Chunk* chunk = load_once(chunks_, sound.clip, "played", [](const char* f) { return Mix_LoadWAV(f); });
  if (!chunk) return 0;
  // The volume is set before the channel starts, so no sample plays louder.
  int channel = Mix_GroupAvailable(-1);
  // Returning here uses up no id, and the sounds already playing go on.
  if (channel < 0 || channel >= static_cast<int>(channel_voice_.size()))
    return 0;  // all channels busy
  // MIX_MAX_VOLUME is 128, so a volume of 0.25 becomes 32.
  Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
  // The loop argument counts extra repeats here, so 0 plays once; Mix_PlayMusic counts plays, so
  // start_music passes 1 for the same result. -1 repeats without end in both.
  if (Mix_PlayChannel(channel, chunk, sound.loop ? -1 : 0) < 0) return 0;
  VoiceId id = next_voice_++;
  channel_voice_[channel] = id;
  return id;
}

VoiceId MixerAudio::start_music(const SoundRequest& sound, float volume) {
  Mix_Music* music = load_once(music_, sound.clip, "streamed", [](const char* f) { return Mix_LoadMUS(f); });
  if (!music) return 0;
  // One music voice: a new stream replaces the one playing.
  Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME));
  if (Mix_PlayMusic(music, sound.loop ? -1 : 1) != 0) return 0;
  music_voice_ = next_voice_++;
  return music_voice_;
}

void MixerAudio::stop(VoiceId voice) {
  if (!open_ || voice == 0) return;
  if (voice == music_voice_) {
    Mix_HaltMusic();
    music_voice_ = 0;
    return;
  }
  // A channel that has moved on to another voice is left alone.
  for (size_t ch = 0; ch < channel_voice_.size(); ++ch)
    if (channel_voice_[ch] == voice) {
      // A channel keeps its voice's id after the sound ends by itself, so a match does not prove
      // that it still plays.
      if (Mix_Playing(static_cast<int>(ch))) Mix_HaltChannel(static_cast<int>(ch));
      channel_voice_[ch] = 0;
    }
}

// A stream that ends by itself leaves music_voice_ set, so the mixer is asked whether music is
// playing.
VoiceId MixerAudio::music_voice() const {
  return open_ && Mix_PlayingMusic() ? music_voice_ : 0;
}

}  // namespace pq

#pragma once
// The client's sound backend on SDL_mixer (client build only). A clip plays
// the file its asset names ("file": OGG or WAV under the content folder).
// Effects are decoded whole into mixer chunks the first time they play; a clip
// marked "stream" (the music) is streamed from its file on the mixer's one
// music voice. Nothing is read before a clip first plays, and a clip whose
// file cannot be played is logged once and stays silent.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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

  // The streamed voice now playing, or 0 (tests).
  VoiceId music_voice() const;

 private:
  // The file of `clip` under the content folder; logged once when it has none.
  std::optional<std::filesystem::path> file_of(const std::string& clip);
  bool streamed(const std::string& clip) const;
  // The sound of `clip` in `cache`, made by `load(path)` the first time; null
  // (logged once) when it cannot be `verb`ed.
  template <typename T, typename Load>
  T* load_once(std::map<std::string, T*>& cache, const std::string& clip, const char* verb, Load load);
  VoiceId start_chunk(const SoundRequest& sound, float volume);
  VoiceId start_music(const SoundRequest& sound, float volume);

  const Content& content_;
  Log& log_;
  bool open_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;  // null: cannot be played
  std::map<std::string, Mix_Music*> music_;   // null: cannot be played
  std::vector<VoiceId> channel_voice_;        // what each mixer channel plays
  VoiceId music_voice_ = 0;
  VoiceId next_voice_ = 1;
};

}  // namespace pq

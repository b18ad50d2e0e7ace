#pragma once
// The gameplay hub fixture scene (tests/fixtures/scenes/QuestHub.json),
// loaded on a given store, with recorded sounds and recorded ad requests.

#include <string>
#include <vector>

#include "game/core/handoff.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "test_world.h"

namespace pq::test {

struct RecordedAds : AdRequests {
  std::vector<std::string> calls;
  void ShowRectangleBanner() override { calls.push_back("ShowRectangleBanner"); }
  void HideRectangleBanner() override { calls.push_back("HideRectangleBanner"); }
  void Restart() override { calls.push_back("Restart"); }
  void Advertisement1() override { calls.push_back("Advertisement1"); }
};

struct Hub : TestWorld {
  // `before` presets the store before the scene starts; `setup` the world
  // (scripted draws, say).
  template <class Presets, class Setup>
  Hub(Presets before, Setup setup) {
    before(store);
    setup(*world);
    world->set_service<AdRequests>(&ads);
    audio = &use_recording_audio(*world);
    EXPECT_TRUE(world->scenes().load_now("QuestHub")) << (log.lines().empty() ? "" : log.lines().back());
    frames(1);  // starts run
  }
  template <class Presets>
  explicit Hub(Presets before) : Hub(before, [](World&) {}) {}
  Hub() : Hub([](Store&) {}) {}

  QuestGame& quest() { return on<QuestGame>("Hub"); }
  GameManager& gm() { return on<GameManager>("Hub"); }
  // A missing object or component fails the test on a stand-in instead of crashing the run.
  GameObject& at(const char* path) {
    GameObject* o = world->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? *o : *world->create_object(std::string("missing ") + path);
  }
  template <class T>
  T& on(const char* path) {
    GameObject& o = at(path);
    T* c = o.get_component<T>();
    EXPECT_NE(c, nullptr) << path;
    return c ? *c : *o.add_component<T>();
  }
  std::string text(const char* path) { return on<Label>(path).text; }
  bool active(const char* path) { return at(path).active_in_hierarchy(); }
  float fill(const char* path) { return on<Image>(path).fill_amount(); }
  int sounds(const char* clip) { return audio->count(clip); }

  RecordedAds ads;
  RecordingAudio* audio = nullptr;
};

}  // namespace pq::test

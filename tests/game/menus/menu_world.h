#pragma once
// A world on the menu fixtures (tests/fixtures/menus) with test ad networks
// and recorded sounds. The networks start by hand: start_ads().

#include <string>

#include "game/ads/ads_manager.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio_backend.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "test_world.h"

namespace pq::test {

struct MenuWorld : TestWorld {
  MenuWorld() : TestWorld(PQ_FIXTURES_DIR "/menus"), ads(install_fake_ads(*world)) {
    audio = &use_recording_audio(*world);
  }

  // Loads `scene` at once and runs one frame, so starts have run.
  void open(const std::string& scene) {
    EXPECT_TRUE(world->scenes().load_now(scene)) << (log.lines().empty() ? "" : log.lines().back());
    frames(1);
  }
  // Completes the banner network's start and lets its requests run.
  void start_ads() {
    ads.banners.complete_initialization();
    frames(2);
  }
  AdsManager& manager() { return *AdsManager::instance; }

  GameObject& at(const std::string& path) {
    GameObject* o = world->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& get(const std::string& path) {
    T* t = at(path).get_component<T>();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  bool active(const std::string& path) { return at(path).active_in_hierarchy(); }
  std::string text(const std::string& path) { return get<Label>(path).text; }

  FakeAds ads;
  RecordingAudio* audio = nullptr;
};

}  // namespace pq::test

#pragma once
// Fixtures of the interactions tests.
//   Meadow: tests/fixtures/interactions/scenes/Meadow.json, a hub, the cat
//           (moved by hand, no movement components), every pickup and zone
//           laid out apart along the axes, their buttons and sounds.
//   Props:  tests/fixtures/interactions/scenes/Props.json, the small props.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/core/keys.h"
#include "game/interactions/gift.h"
#include "game/player/player_health_behaviour.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_backend.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "test_world.h"

namespace pq::test {

struct Scene : TestWorld {
  explicit Scene(const char* name) : TestWorld(PQ_FIXTURES_DIR "/interactions") {
    gift_pick_drop::pick = false;  // one flag for the whole class, kept between scenes
    audio = &use_recording_audio(*world);
    EXPECT_TRUE(world->scenes().load_now(name)) << (log.lines().empty() ? "" : log.lines().back());
    frames(1);  // starts run
  }
  GameObject& at(const char* path) {
    GameObject* o = world->find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& on(const char* path) {
    T* c = at(path).get_component<T>();
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  bool gone(const char* path) { return world->find(path) == nullptr; }
  bool logged(const std::string& part) {
    return std::any_of(log.lines().begin(), log.lines().end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  int sounds(const char* clip) { return audio->count(clip); }

  RecordingAudio* audio = nullptr;
};

struct Meadow : Scene {
  Meadow() : Scene("Meadow") { at("UI/Joystick").set_active(true); }

  GameManager& gm() { return on<GameManager>("Hub"); }
  QuestGame& quest() { return on<QuestGame>("Hub"); }
  PlayerHealthBehaviour& cat() { return on<PlayerHealthBehaviour>("Cat"); }
  std::string cat_state() { return on<Animator>("Cat/Model").state; }
  float exp_fill() { return on<Image>("UI/Exp").fill_amount(); }
  float stored_exp() { return store.get_float(keys::currunt_exp__bar); }
  bool shown(const char* path) { return at(path).active_self(); }
  bool joystick() { return shown("UI/Joystick"); }
  void press(const char* path) { on<Button>(path).press(); }

  // Puts the cat (or any object) on `target`'s place and lets the triggers see it.
  void walk_to(const char* target, const char* who = "Cat") { place(who, at(target).position()); }
  void place(const char* who, vec3 where) {
    at(who).set_position(where);
    frames(4);  // an enter step, then stay steps
  }
  void walk_away() { place("Cat", {0, 0, -100}); }
};

}  // namespace pq::test

#pragma once
// Fixtures of the player tests.
//   Field: a cat with only its movement on a flat ground, built in code.
//   Yard: tests/fixtures/player/scenes/PlayerYard.json, the cat wired for play
//         with its hub, camera, controls, HUD and a wall behind it.
// Input for the next frame is queued, since presses last one frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/player/player_input_controller.h"
#include "game/player/player_move.h"
#include "game/scene/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_backend.h"
#include "platform/physics/colliders.h"
#include "test_world.h"

namespace pq::test {

struct Driven : TestWorld {
  explicit Driven(const char* content = PQ_FIXTURES_DIR) : TestWorld(content) {
    world->input_poll = [this](Input& in) {
      for (auto& f : queued_) f(in);
      queued_.clear();
    };
  }
  // Runs `f` in the next frame's input poll.
  void next(std::function<void(Input&)> f) { queued_.push_back(std::move(f)); }
  void tap(std::string button) {
    next([button](Input& in) { in.tap(button); });
  }
  void stick(float h, float v) {
    world->input().set_axis("Horizontal", h);
    world->input().set_axis("Vertical", v);
  }

 private:
  std::vector<std::function<void(Input&)>> queued_;
};

struct Field : Driven {
  // `vertical`: the stick's forward value from the first frame on.
  explicit Field(float vertical = 0.0f) {
    stick(0.0f, vertical);
    GameObject* ground = world->create_object("Ground");
    ground->set_position({0, -0.5f, 0});
    ground->add_component<BoxCollider>()->size = {200, 1, 200};
    cat = world->create_object("Cat");
    cc = cat->add_component<CharacterController>();
    cc->center = {0, 0.5f, 0};
    cc->radius = 0.3f;
    cc->height = 1.0f;
    input = cat->add_component<PlayerInputControllerC>();
    move = cat->add_component<PlayerMove>();
    frames(3);  // lands
  }
  GameObject* cat;
  CharacterController* cc;
  PlayerInputControllerC* input;
  PlayerMove* move;
};

struct Yard : Driven {
  Yard() : Driven(PQ_FIXTURES_DIR "/player") {
    audio = &use_recording_audio(*world);
    EXPECT_TRUE(world->scenes().load_now("PlayerYard"))
        << (log.lines().empty() ? "" : log.lines().back());
    frames(1);
    world->find("Hub")->get_component<GameManager>()->ShowCanvas();
    frames(2);  // the cat lands
  }
  // A missing object or component fails the test on a stand-in instead of crashing the run.
  GameObject& at(const char* path) {
    GameObject* o = world->find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? *o : *world->create_object(std::string("missing ") + path);
  }
  GameObject& cat() { return at("Cat"); }
  template <class T>
  T& on(const char* path) {
    GameObject& o = at(path);
    T* c = o.get_component<T>();
    EXPECT_NE(c, nullptr) << path;
    return c ? *c : *o.add_component<T>();
  }
  // A static box tagged `tag`, centred at `position`.
  GameObject& box(const char* name, const char* tag, vec3 position, vec3 size = vec3(1.0f)) {
    GameObject* o = world->create_object(name);
    o->set_tag(tag);
    o->set_position(position);
    o->add_component<BoxCollider>()->size = size;
    return *o;
  }
  // Root objects named `name` (copies keep their source's name).
  int count_roots(const std::string& name) {
    int n = 0;
    for (GameObject* o : world->roots())
      if (o->name().rfind(name, 0) == 0) ++n;
    return n;
  }

  RecordingAudio* audio = nullptr;
};

}  // namespace pq::test

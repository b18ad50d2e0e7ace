#pragma once
// The creature tests' fixture: tests/fixtures/creatures/scenes/Meadow.json, a
// hub (GameManager, QuestGame, PlayerActive), flat ground, the cat far away,
// a hen that can be hunted with two respawn spots, and the HUD's experience
// bar (emptied here). Further creatures and allies are built in code.

#include <gtest/gtest.h>

#include <string>

#include "game/creatures/ally_health_behaviour.h"
#include "game/creatures/health_behaviour.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/audio/audio_backend.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/runtime/scene_file.h"
#include "platform/ui/image.h"
#include "test_world.h"

namespace pq::test {

struct Meadow : TestWorld {
  Meadow() : TestWorld(PQ_FIXTURES_DIR "/creatures") {
    audio = &use_recording_audio(*world);
    EXPECT_TRUE(world->scenes().load_now("Meadow"))
        << (log.lines().empty() ? "" : log.lines().back());
    frames(1);
    at("HUD/Exp").get_component<Image>()->set_fill_amount(0.0f);
    frames(2);
    // Nothing moves the cat or the hen here; one step down tells their
    // controllers they stand on the ground.
    stand(cat());
    stand(at("Hen"));
  }
  void stand(GameObject& o) { o.get_component<CharacterController>()->move({0, -0.05f, 0}); }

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
  GameObject& cat() { return at("Cat"); }
  HealthBehaviour& hen() { return on<HealthBehaviour>("Hen"); }
  QuestGame& quest() { return on<QuestGame>("Hub"); }
  GameManager& gm() { return on<GameManager>("Hub"); }
  float exp_fill() { return at("HUD/Exp").get_component<Image>()->fill_amount(); }

  // Live root objects whose name starts with `name` (copies keep their source's name).
  int count_roots(const std::string& name) {
    int n = 0;
    for (GameObject* o : world->roots())
      if (o->name().rfind(name, 0) == 0 && !o->destroy_pending()) ++n;
    return n;
  }
  int log_count(const std::string& text) {
    int n = 0;
    for (const auto& l : log.lines()) n += l.find(text) != std::string::npos;
    return n;
  }
  // An upright capsule creature tagged `tag` standing at `position`.
  GameObject& creature(const char* name, const char* tag, vec3 position) {
    GameObject* o = world->create_object(name);
    o->set_tag(tag);
    o->set_position(position);
    auto* cc = o->add_component<CharacterController>();
    cc->center = {0, 0.75f, 0};
    cc->radius = 0.3f;
    cc->height = 1.5f;
    PhysicsWorld::of(*world).invalidate(*o);  // the capsule was built before its size was set
    // Queries see a new capsule only after the next physics step.
    return *o;
  }
  // An ally that dies into a KitBody.
  AllyHealthBehaviour& ally(const char* name, vec3 position) {
    auto* h = creature(name, "Ally", position).add_component<AllyHealthBehaviour>();
    h->DeathBody = prefab(*world, "KitBody");
    return *h;
  }

  RecordingAudio* audio = nullptr;
};

}  // namespace pq::test

// Physics costs: a fixed step with many bodies, queries against a scene of
// many static colliders, and a controller's move.

#include <benchmark/benchmark.h>

#include <memory>

#include "game/register_types.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/runtime/content.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace {

struct Bench {
  Bench() : content(".") {
    pq::register_game_types();
    log.set_echo(false);
    world = std::make_unique<pq::World>(content, store, log);
    pq::GameObject* ground = world->create_object("Ground");
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0, the height the posts stand
    // on.
    ground->set_position({0, -0.5f, 0});
    ground->add_component<pq::BoxCollider>()->size = {200, 1, 200};
  }
  // A grid of static posts, like trees and fences.
  void posts(int n) {
    // Rows of 40, 4 apart, starting at -80: post 41 is at x = -76, z = -76. 1600 posts fill a
    // square from -80 to 76, while 100 only reach z = -72.
    for (int i = 0; i < n; ++i) {
      pq::GameObject* o = world->create_object("Post");
      o->set_position({static_cast<float>(i % 40) * 4 - 80, 1, static_cast<float>(i / 40) * 4 - 80});
      o->add_component<pq::BoxCollider>()->size = {0.5f, 2, 0.5f};
    }
  }
  // world is declared last and so is destroyed first, before the content, store and log it was
  // built with.
  pq::Content content;
  pq::MemoryStore store;
  pq::Log log;
  std::unique_ptr<pq::World> world;
};

void BM_StepWithBodies(benchmark::State& state) {
  Bench b;
  // Crates stand 1.5 apart in layers of 20 x 20: 1000 of them make two full layers and one of 200,
  // at heights 1, 2.5 and 4.
  for (int i = 0; i < state.range(0); ++i) {
    pq::GameObject* o = b.world->create_object("Crate");
    o->set_position({static_cast<float>(i % 20) * 1.5f - 15, 1 + static_cast<float>(i / 400) * 1.5f,
                     static_cast<float>((i / 20) % 20) * 1.5f - 15});
    o->add_component<pq::BoxCollider>();
    o->add_component<pq::RigidBody>();
  }
  pq::PhysicsWorld& physics = pq::PhysicsWorld::of(*b.world);
  // These steps run before timing, so the crates' first drop onto the ground stays out of the
  // figure.
  for (int i = 0; i < 50; ++i) physics.fixed_step(pq::Time::kFixedStep);  // settle
  for (auto _ : state) physics.fixed_step(pq::Time::kFixedStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepWithBodies)->Arg(100)->Arg(1000);

void BM_Raycast(benchmark::State& state) {
  Bench b;
  b.posts(static_cast<int>(state.range(0)));
  pq::PhysicsWorld& physics = pq::PhysicsWorld::of(*b.world);
  pq::RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    // Shifts the ray by a step that does not match the spacing of 4, so rays pass both through
    // posts and between them; past 60 it starts again at -60.
    x = x > 60 ? -60 : x + 0.37f;
    // Starts 10 units before the first row and reaches z = 110, beyond the last row of 1600 posts.
    benchmark::DoNotOptimize(physics.raycast({x, 1, -90}, {0, 0, 1}, 200.0f, hit));
  }
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(1600);

void BM_SphereCast(benchmark::State& state) {
  Bench b;
  b.posts(static_cast<int>(state.range(0)));
  pq::PhysicsWorld& physics = pq::PhysicsWorld::of(*b.world);
  pq::RaycastHit hit;
  float x = 0;
  for (auto _ : state) {
    x = x > 60 ? -60 : x + 0.37f;
    // A radius of 0.5 at height 0.3 makes the sphere overlap the ground from the start, at each x.
    benchmark::DoNotOptimize(physics.sphere_cast({x, 0.3f, 0}, 0.5f, {0, 0, 1}, 1.0f, hit));
  }
}
BENCHMARK(BM_SphereCast)->Arg(100)->Arg(1600);

void BM_ControllerMove(benchmark::State& state) {
  Bench b;
  b.posts(static_cast<int>(state.range(0)));
  pq::GameObject* cat = b.world->create_object("Cat");
  // Between the posts, which stand at multiples of 4. With 100 posts the nearest row is over 70
  // units away; with 1600 they surround the cat.
  cat->set_position({1, 0.1f, 1});
  auto* cc = cat->add_component<pq::CharacterController>();
  cc->center = {0, 1, 0};
  float t = 0;
  for (auto _ : state) {
    // Turning 0.01 radians for each move of 0.1 traces a circle of radius 10 in about 628 moves,
    // where nothing blocks it.
    t += 0.01f;
    cc->move({0.1f * std::cos(t), -0.01f, 0.1f * std::sin(t)});
  }
}
BENCHMARK(BM_ControllerMove)->Arg(100)->Arg(1600);

}  // namespace

BENCHMARK_MAIN();

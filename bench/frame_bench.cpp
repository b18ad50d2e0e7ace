// Frame cost of the runtime: N moving objects stepped headless.

#include <benchmark/benchmark.h>

#include "game/register_types.h"
#include "platform/runtime/content.h"
#include "platform/runtime/debug_components.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace {

void BM_FrameWithMovers(benchmark::State& state) {
  pq::register_game_types();
  pq::Content content(".");
  pq::MemoryStore store;
  pq::Log log;
  log.set_echo(false);
  pq::World world(content, store, log);
  // Each mover gets a child, so an argument of 100 builds 200 objects.
  for (int i = 0; i < state.range(0); ++i) {
    std::string name = std::to_string(i);  // (a "m" + ... here trips a GCC 12 -O3 false warning)
    pq::GameObject* o = world.create_object(name);
    o->add_component<pq::AxisMover>();
    world.create_object("child", o);
  }
  world.input().set_axis("Horizontal", 1.0f);
  for (auto _ : state) world.step(1.0f / 60.0f);
  // Counts movers only, not their children: 50 iterations with 100 movers are 5,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithMovers)->Arg(100)->Arg(1000)->Arg(10000);

void BM_CopyObject(benchmark::State& state) {
  pq::register_game_types();
  pq::Content content(".");
  pq::MemoryStore store;
  pq::Log log;
  pq::World world(content, store, log);
  pq::GameObject* src = world.create_object("src");
  src->add_component<pq::AxisMover>();
  // With its eight children the source makes each copy a tree of nine objects.
  for (int i = 0; i < 8; ++i) world.create_object("k", src);
  // The timed part covers the copy, its destruction and a step of zero seconds, all in a world
  // where the source stays alive, so the figure is not the cost of instantiate alone.
  for (auto _ : state) {
    pq::GameObject* copy = world.instantiate(*src);
    world.destroy(copy);
    world.step(0.0f);
  }
}
BENCHMARK(BM_CopyObject);

}  // namespace

BENCHMARK_MAIN();

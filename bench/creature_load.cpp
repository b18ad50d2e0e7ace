// creature_load: N hostile creatures, three allies, twenty coins and the cat
// walking a circle on a 140 x 140 ground, stepped headless at 1/60 s.
// Reports ms a frame (median of the repeats), the peak resident memory of the
// frame loop and the events the load produced, with a checksum of them that
// an optimisation must not change.
//
//   creature_load [N ...] [--frames F] [--warmup W] [--repeats R] [--seed S]
//   creature_load --story   (MainScene played from the story_start timeline)
//   PQ_BENCH_LOG=1 creature_load ...   (echo the log: the bench scene's authoring errors)
//
// The scene, the creatures, the allies and the coins are the files in
// bench/creature_load; this file only lays them out from a fixed seed.
// The layout alone moves the cost per creature between two sizes by up to a
// tenth (how many creatures chase the cat, die and come back): compare it
// over several seeds.
// Like the game, it keeps its heap in huge pages (heap_pages.h), which on
// this machine takes 3 to 4 % off 5,000 creatures.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "game/creatures/ally_health_behaviour.h"
#include "game/creatures/distance_mover.h"
#include "game/creatures/health_behaviour.h"
#include "game/creatures/player_follow.h"
#include "game/player/player_health_behaviour.h"
#include "game/register_types.h"
#include "game/scene/game_manager.h"
#include "platform/physics/character_controller.h"
#include "platform/runtime/content.h"
#include "platform/runtime/heap_pages.h"
#include "platform/runtime/scene_file.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "sim/timeline.h"

namespace {

using namespace pq;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfField = 50.0f;  // creatures start in [-50, 50]²
constexpr float kCatCircle = 10.0f;
constexpr float kCatSpeed = 8.0f;
constexpr float kAllyDistance = 3.0f;
constexpr int kRespawnPoints = 16;
constexpr int kCoinSpots = 32;  // 16 on the cat's circle, 16 in the field
constexpr int kCoins = 20;
constexpr int kStrikeDamage = 5;  // EnemyAttack.attackDamage in the creature files
uint64_t kSeed = 1;

struct Options {
  std::vector<int> counts;
  int frames = 3000;
  int warmup = 60;
  int repeats = 5;
  bool story = false;
};

// The peak resident set of this process, reset so that it starts from now.
void reset_peak_memory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}
double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Uniform doubles in [0, 1) from a fixed seed, the same on every run.
struct Draw {
  std::mt19937_64 engine{kSeed};
  double unit() { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }
  float in(float lo, float hi) { return lo + static_cast<float>(unit()) * (hi - lo); }
};

struct Events {
  long strikes = 0, kills = 0, coins = 0, respawns = 0;
  uint64_t checksum() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the four counts
    for (long v : {strikes, kills, coins, respawns})
      for (int i = 0; i < 8; ++i) h = (h ^ ((static_cast<uint64_t>(v) >> (8 * i)) & 0xff)) * 1099511628211ull;
    return h;
  }
  bool operator==(const Events&) const = default;
};

struct Run {
  double ms_per_frame = 0.0;
  double peak_mib = 0.0;
  Events events;
};

class Load {
 public:
  explicit Load(int creatures) : content_(PQ_BENCH_CONTENT_DIR), creatures_(creatures) {
    log_.set_echo(getenv("PQ_BENCH_LOG") != nullptr);
    content_.load(log_);
    store_.set_int("Sound", 1);       // sounds off: no audio sources needed
    store_.set_int("curr_quest", 1);  // the hen quest
    world_ = std::make_unique<World>(content_, store_, log_, kSeed);
    world_->scenes().set_deterministic(true);
    if (!world_->scenes().load_now("CreatureLoad")) fail("cannot load the scene");
    world_->step(kFrame);  // the scene's starts
    lay_out();
    world_->input_poll = [this](Input&) { walk_cat(); };
  }

  // Steps `n` frames, keeping the cat and the allies alive and counting strikes.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_->step(kFrame);
      tend();
    }
  }

  Events events() {
    Events e = events_;
    e.coins = gm_->T_Score / 10;
    e.kills = static_cast<long>(world_->find_all_with_tag("Remains").size());
    // Every kill respawns one copy: the creatures alive now tell how many did.
    long alive = static_cast<long>(world_->find_all_with_tag("Enemy").size());
    e.respawns = alive - creatures_ + e.kills;
    return e;
  }

 private:
  [[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "creature_load: %s%s%s\n", what, log_.lines().empty() ? "" : ": ",
                 log_.lines().empty() ? "" : log_.lines().back().c_str());
    std::exit(2);
  }

  GameObject* spawn(const char* prefab, vec3 at, float yaw_degrees) {
    GameObject* source = pq::prefab(*world_, prefab);
    if (!source) fail("a prefab is missing");
    return world_->instantiate(*source, at, euler_degrees({0.0f, yaw_degrees, 0.0f}));
  }

  GameObject* point(const char* name, vec3 at) {
    GameObject* o = world_->create_object(name);
    o->set_position(at);
    return o;
  }

  void lay_out() {
    Draw draw;
    gm_ = GameManager::Instance.get();
    cat_ = world_->find("Cat");
    if (!gm_ || !cat_) fail("the scene has no GameManager or no Cat");
    cat_health_ = cat_->get_component<PlayerHealthBehaviour>();

    std::vector<ObjectRef> respawns;
    for (int i = 0; i < kRespawnPoints; ++i)
      respawns.push_back(point("Respawn", {draw.in(-kHalfField, kHalfField), 0.0f, draw.in(-kHalfField, kHalfField)}));
    for (int i = 0; i < kCoinSpots; ++i) {
      vec3 at;
      if (i < kCoinSpots / 2) {
        float a = draw.in(0.0f, 2.0f * glm::pi<float>());
        at = {kCatCircle * std::cos(a), 0.5f, kCatCircle * std::sin(a)};
      } else {
        at = {draw.in(-kHalfField, kHalfField), 0.5f, draw.in(-kHalfField, kHalfField)};
      }
      gm_->coin_no_of_position.push_back(point("CoinSpot", at));
    }
    for (int i = 0; i < kCoins; ++i)
      spawn("Coin", gm_->coin_no_of_position[static_cast<size_t>(i)]->position(), 0.0f);

    for (int i = 0; i < creatures_; ++i) {
      vec3 at{draw.in(-kHalfField, kHalfField), 0.0f, draw.in(-kHalfField, kHalfField)};
      GameObject* c = spawn(i % 2 == 0 ? "Chaser" : "Runner", at, draw.in(0.0f, 360.0f));
      auto* health = c->get_component<HealthBehaviour>();
      health->GM = gm_;
      health->no_of_position = respawns;
      c->get_component<DistanceMover>()->Player = cat_;
    }
    for (int i = 0; i < 3; ++i) {
      float a = 2.0f * glm::pi<float>() * static_cast<float>(i) / 3.0f;
      GameObject* ally = spawn("Ally", cat_->position() + kAllyDistance * vec3(std::cos(a), 0.0f, std::sin(a)), 0.0f);
      ally->get_component<PlayerFollow>()->Player = cat_;
      allies_.push_back(ally->get_component<AllyHealthBehaviour>());
    }
  }

  // The cat walks its circle at its speed, through its controller.
  void walk_cat() {
    angle_ += kCatSpeed / kCatCircle * kFrame;
    vec3 next{kCatCircle * std::cos(angle_), cat_->position().y, kCatCircle * std::sin(angle_)};
    auto* cc = cat_->get_component<CharacterController>();
    cc->move(next - cat_->position() + vec3(0.0f, -0.05f, 0.0f));
    cat_->look_at(cat_->position() + vec3(-std::sin(angle_), 0.0f, std::cos(angle_)));
  }

  void tend() {
    if (cat_health_) {
      events_.strikes += std::lround((100.0f - cat_health_->health) / kStrikeDamage);
      cat_health_->health = cat_health_->water = cat_health_->hunger = 100.0f;
    }
    for (auto* ally : allies_) {
      events_.strikes += std::lround((100.0f - ally->health) / kStrikeDamage);
      ally->health = 100.0f;
    }
  }

  Content content_;
  MemoryStore store_;
  Log log_;
  std::unique_ptr<World> world_;
  int creatures_;
  GameManager* gm_ = nullptr;
  GameObject* cat_ = nullptr;
  PlayerHealthBehaviour* cat_health_ = nullptr;
  std::vector<AllyHealthBehaviour*> allies_;
  float angle_ = 0.0f;
  Events events_;
};

Run run_load(int creatures, const Options& o) {
  Load load(creatures);
  reset_peak_memory();
  load.frames(o.warmup);
  auto t0 = std::chrono::steady_clock::now();
  load.frames(o.frames);
  auto t1 = std::chrono::steady_clock::now();
  Run r;
  r.peak_mib = peak_memory_mib();
  r.ms_per_frame = std::chrono::duration<double, std::milli>(t1 - t0).count() / o.frames;
  r.events = load.events();
  return r;
}

// MainScene from the story_start timeline, as the simulator plays it, to half a
// second past its last event.
double run_story(const Options& o, double& seconds) {
  register_game_types();
  Content content(PQ_CONTENT_DIR);
  Log log;
  log.set_echo(false);
  content.load(log);
  MemoryStore store;
  std::vector<TimelineEvent> events;
  std::string error;
  if (!load_timeline(std::string(PQ_CONTENT_DIR) + "/timelines/story_start.timeline", events, error)) {
    std::fprintf(stderr, "creature_load: %s\n", error.c_str());
    std::exit(2);
  }
  World world(content, store, log, 1);
  world.scenes().set_deterministic(true);
  if (!world.scenes().load_now("MainScene")) std::exit(2);
  double last = 0.0;
  for (const TimelineEvent& e : events) last = std::max(last, e.time);
  seconds = last + 0.5;
  const int frames = static_cast<int>(std::lround(seconds / kFrame));
  ui_of(world).set_screen_size({405.0f, 720.0f});  // the timeline taps on a phone's screen
  TimelinePlayer timeline(std::move(events));
  int frame = 0;
  world.input_poll = [&](Input&) { timeline.poll(world, static_cast<double>(frame + 1) * kFrame); };
  auto t0 = std::chrono::steady_clock::now();
  for (frame = 0; frame < frames; ++frame) world.step(kFrame);
  auto t1 = std::chrono::steady_clock::now();
  (void)o;
  return std::chrono::duration<double, std::milli>(t1 - t0).count() / frames;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    auto value = [&] {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "creature_load: %s needs a value\n", argv[i]);
        std::exit(2);
      }
      return std::atoi(argv[++i]);
    };
    if (!std::strcmp(argv[i], "--frames")) o.frames = std::max(1, value());
    else if (!std::strcmp(argv[i], "--warmup")) o.warmup = std::max(0, value());
    else if (!std::strcmp(argv[i], "--repeats")) o.repeats = std::max(1, value());
    else if (!std::strcmp(argv[i], "--story")) o.story = true;
    else if (!std::strcmp(argv[i], "--seed")) kSeed = static_cast<uint64_t>(value());
    else if (std::atoi(argv[i]) > 0) o.counts.push_back(std::atoi(argv[i]));
    else {
      std::fprintf(stderr, "usage: creature_load [N ...] [--frames F] [--warmup W] [--repeats R] [--seed S] [--story]\n");
      std::exit(2);
    }
  }
  if (o.counts.empty() && !o.story) o.counts = {100, 1000, 5000};
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  back_heap_with_huge_pages();  // as the game does: see heap_pages.h
  Options o = parse(argc, argv);
  register_game_types();
  if (o.story) {
    std::vector<double> ms;
    double seconds = 0.0;
    for (int r = 0; r < o.repeats; ++r) ms.push_back(run_story(o, seconds));
    std::printf("MainScene story_start: %.4f ms/frame over %.1f s (median of %d)\n", median(ms), seconds,
                o.repeats);
  }
  bool failed = false;
  for (int n : o.counts) {
    std::vector<double> ms;
    double peak = 0.0;
    Events first;
    for (int r = 0; r < o.repeats; ++r) {
      Run run = run_load(n, o);
      ms.push_back(run.ms_per_frame);
      peak = std::max(peak, run.peak_mib);
      if (r == 0) first = run.events;
      else if (!(run.events == first)) {
        std::fprintf(stderr, "creature_load: repeat %d of %d creatures gave other events\n", r, n);
        return 1;
      }
    }
    std::printf(
        "%5d creatures: %.4f ms/frame (median of %d x %d frames), peak %.1f MiB; strikes %ld, kills %ld, "
        "coins %ld, respawns %ld, checksum %016llx\n",
        n, median(ms), o.repeats, o.frames, peak, first.strikes, first.kills, first.coins, first.respawns,
        static_cast<unsigned long long>(first.checksum()));
    if (first.strikes == 0 || first.kills == 0 || first.coins == 0) {
      std::fprintf(stderr, "creature_load: strikes, kills and coins must all happen\n");
      failed = true;
    }
  }
  return failed ? 1 : 0;
}

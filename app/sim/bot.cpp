/*
 * Plays a world with random input, one call to act a frame. A staying bot first checks whether it
 * has left its home scene or a quit was requested; if so it blames the button it pressed last,
 * undoes the move and does nothing else that frame. All choices draw from one seeded generator, so
 * adding, removing or reordering a draw changes the run that a seed gives.
 */
#include "sim/bot.h"

#include <array>
#include <vector>

#include "platform/os/os.h"
#include "platform/runtime/pressable.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"

namespace pq {

namespace {
constexpr std::array<const char*, 5> kButtons{"Jump", "Fire1", "Fire2", "Sprint", "Eating"};

// The upper bound is exclusive, as the array indexing in act also takes it, so this gives -1.00 to
// 1.00 in steps of 0.01.
float unit(Random& r) { return static_cast<float>(r.range(-100, 101)) / 100.0f; }
}  // namespace

bool Bot::went_back(World& world) {
  const std::string& now = world.scenes().current();
  // The scene current at the first check becomes home.
  if (home_.empty()) home_ = now;
  bool quit = os(world).quit_requested();
  if (now == home_ && !quit) return false;
  if (!last_pressed_.empty()) avoided_.insert(last_pressed_);
  last_pressed_.clear();
  if (quit) os(world).withdraw_quit();
  if (now != home_) world.scenes().load(home_);
  return true;
}

void Bot::act(World& world) {
  if (stays_ && went_back(world)) return;
  Input& in = world.input();
  // Change the stick now and then, and hold it in between, as a thumb does.
  if (random_.range(0, 20) == 0) {
    in.set_axis("Horizontal", unit(random_));
    in.set_axis("Vertical", unit(random_));
  }
  bool dragging = random_.range(0, 4) == 0;
  in.set_axis("Mouse X", dragging ? unit(random_) * 0.5f : 0.0f);
  in.set_axis("Mouse Y", dragging ? unit(random_) * 0.2f : 0.0f);
  if (random_.range(0, 15) == 0) in.tap(kButtons[static_cast<size_t>(random_.range(0, kButtons.size()))]);
  // The draw comes before the test of stays_, so both kinds of bot use up the same number here.
  if (random_.range(0, 600) == 0 && !stays_) in.tap_key(Key::Escape);

  // Now and then press one of the on-screen buttons that are showing.
  if (random_.range(0, 30) != 0) return;
  std::vector<Pressable*> buttons;
  for (GameObject* root : world.roots()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Skipped before its children are pushed, so nothing below an inactive object is visited.
      if (!o->active_in_hierarchy()) continue;
      for (size_t i = 0; i < o->component_count(); ++i)
        if (auto* p = dynamic_cast<Pressable*>(o->component(i)))
          if (!stays_ || !avoided_.count(o->path())) buttons.push_back(p);
      for (auto* k : o->children()) stack.push_back(k);
    }
  }
  if (buttons.empty()) return;
  Pressable* chosen = buttons[static_cast<size_t>(random_.range(0, static_cast<int>(buttons.size())))];
  // The path is taken before the press, which may change the scene the object belongs to.
  if (stays_)
    if (auto* c = dynamic_cast<Component*>(chosen)) last_pressed_ = c->object().path();
  chosen->press();
}

}  // namespace pq

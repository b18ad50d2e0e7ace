#pragma once
// A player that does random things (soak tests): moves the stick, drags the
// view, presses the play buttons and the back key, and taps on-screen buttons.
// Seeded, so a run that breaks can be replayed.
//
// A staying bot keeps to the scene it started in, so a long run soaks play
// rather than menus: it never presses the back key, and a button whose press
// left the scene (or asked to quit) is never pressed again; the bot goes back
// to its scene (or takes the quit back) at once.

#include <cstdint>
#include <set>
#include <string>

#include "platform/runtime/random.h"

namespace pq {

class World;

class Bot {
 public:
  explicit Bot(uint64_t seed, bool stays = false) : random_(seed), stays_(stays) {}
  // Called in the input poll of every frame.
  void act(World& world);
  bool stays() const { return stays_; }
  // Buttons a staying bot learned to avoid, by object path.
  const std::set<std::string>& avoided() const { return avoided_; }

 private:
  // A staying bot's check: true when it had to go back this frame.
  bool went_back(World& world);

  Random random_;
  bool stays_;
  std::string home_;          // the scene a staying bot keeps to
  std::string last_pressed_;  // the on-screen button pressed last, by path
  std::set<std::string> avoided_;
};

}  // namespace pq

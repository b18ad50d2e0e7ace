#pragma once
// A player that does random things (soak tests): moves the stick, drags the
// view, presses the play buttons and the back key, and taps on-screen buttons.
// Seeded, so a run that breaks can be replayed.

#include <cstdint>

#include "platform/runtime/random.h"

namespace pq {

class World;

class Bot {
 public:
  explicit Bot(uint64_t seed) : random_(seed) {}
  // Called in the input poll of every frame.
  void act(World& world);

 private:
  Random random_;
};

}  // namespace pq

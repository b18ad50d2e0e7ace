#pragma once
// What outlives the scene that made it (the menu's graphics option and music
// object, the ad placements). Engines keep such values on class-wide
// instances; here they are per-world services, so a destroyed menu never
// leaves a dangling reference behind.

#include <cstdint>

#include "platform/runtime/handle.h"

namespace pq {

// Written by the main menu when its scene starts; read by the gameplay scene.
struct MenuHandoff {
  int32_t drop_value = 0;
  ObjectRef BackgroundMusic;
};

// The ad placements the gameplay scene asks for.
class AdRequests {
 public:
  virtual ~AdRequests() = default;
  virtual void ShowRectangleBanner() = 0;
  virtual void HideRectangleBanner() = 0;
  virtual void Restart() = 0;
  virtual void Advertisement1() = 0;
};

}  // namespace pq

#pragma once
// Small developer components for fixture scenes and the sandbox: they make
// input, method calls and time visible in the store and in dumps.

#include <string>

#include "platform/runtime/component.h"

namespace pq {

// Moves its object over the ground by two input axes, in units per second.
class AxisMover : public Component {
  PQ_COMPONENT(AxisMover)
 public:
  std::string horizontal = "Horizontal";
  std::string vertical = "Vertical";
  float speed = 1.0f;
  std::string jump_button = "Jump";
  int32_t jumps = 0;  // presses of jump_button seen

  void update() override;
  static void reflect(TypeBuilder<AxisMover>& t);
};

// Adds to an integer store key when called; can count frames too.
class StoreCounter : public Component {
  PQ_COMPONENT(StoreCounter)
 public:
  std::string key = "counter";
  bool count_frames = false;

  void Add(int32_t amount);
  void update() override;
  static void reflect(TypeBuilder<StoreCounter>& t);
};

void register_debug_components();

}  // namespace pq

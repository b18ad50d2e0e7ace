/*
 * Two small components driven by update: one moves its object from input axes, the other adds to a
 * store integer. register_debug_components adds both to the type registry.
 */
#include "platform/runtime/debug_components.h"

#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

void AxisMover::update() {
  Input& in = world().input();
  vec3 step{in.axis(horizontal), 0.0f, in.axis(vertical)};
  // Axis 1 at speed 2 over a 0.5 s frame moves 1 unit; both axes at 1 move about 1.41 times as
  // far, since the step is not normalized.
  object().translate(step * speed * world().time().delta_time());
  if (in.button_down(jump_button)) ++jumps;
}

void AxisMover::reflect(TypeBuilder<AxisMover>& t) {
  t.field("horizontal", &AxisMover::horizontal)
      .field("vertical", &AxisMover::vertical)
      .field("speed", &AxisMover::speed)
      .field("jump_button", &AxisMover::jump_button)
      .field("jumps", &AxisMover::jumps);
}

void StoreCounter::Add(int32_t amount) { world().store().set_int(key, world().store().get_int(key) + amount); }

void StoreCounter::update() {
  if (count_frames) Add(1);
}

void StoreCounter::reflect(TypeBuilder<StoreCounter>& t) {
  t.field("key", &StoreCounter::key).field("count_frames", &StoreCounter::count_frames);
  t.method("Add", &StoreCounter::Add);
}

void register_debug_components() {
  types().add<AxisMover>();
  types().add<StoreCounter>();
}

}  // namespace pq

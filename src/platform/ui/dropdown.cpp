/*
 * Holds a drop-down's selection and reports its changes. A tap goes from pointer_up() to
 * set_selected(), which clamps, compares, stores and then calls the listeners; awake() corrects a
 * loaded index without calling them.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"

namespace pq {

int32_t Dropdown::clamp(int32_t index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int32_t>(options.size()) - 1);
}

void Dropdown::set_selected(int32_t index) {
  int32_t next = clamp(index);
  if (next == selected_) return;
  // Stored before the call, so a listener that asks selected() gets the new index.
  selected_ = next;
  listeners_.call(selected_);
}

const std::string* Dropdown::selected_option() const {
  // A negative index becomes a huge size_t, so one comparison covers both ends.
  size_t i = static_cast<size_t>(selected_);
  return i < options.size() ? &options[i] : nullptr;
}

void Dropdown::awake() {
  if (selected_ != clamp(selected_)) {
    world().log().once("ui.dropdown:" + object().path(),
                       "Dropdown \"" + object().path() + "\": selected " +
                           std::to_string(selected_) + " is not one of its " +
                           std::to_string(options.size()) + " options");
    selected_ = clamp(selected_);
  }
}

void Dropdown::pointer_up(int32_t, vec2, bool inside) {
  if (!inside || options.empty() || !interactable_in_groups(object())) return;
  // With 3 options, 2 steps to 3 % 3 = 0; the empty check above prevents a modulo by zero.
  set_selected((selected_ + 1) % static_cast<int32_t>(options.size()));
}

void Dropdown::reflect(TypeBuilder<Dropdown>& t) {
  t.field("options", &Dropdown::options).field("selected", &Dropdown::selected_);
  t.method("set_selected", &Dropdown::set_selected);
}

}  // namespace pq

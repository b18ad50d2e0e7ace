#pragma once
// Drop-down lists: options and a selected index. Changing the index tells
// the listeners the new one. On a phone a tap steps to the next option,
// back to the first after the last (the list is short: the shadow options).

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/listeners.h"
#include "platform/ui/ui.h"

namespace pq {

class Dropdown : public Component, public PointerTarget {
  PQ_COMPONENT(Dropdown)
 public:
  std::vector<std::string> options;

  int32_t selected() const { return selected_; }
  // Clamps `index` to the options (0 when there are none); listeners hear of
  // a change, not of setting the same index again.
  void set_selected(int32_t index);
  const std::string* selected_option() const;

  ListenerId add_listener(std::function<void(int32_t)> fn, const Component* owner = nullptr) {
    return listeners_.add(std::move(fn), owner);
  }
  bool remove_listener(ListenerId id) { return id != 0 && listeners_.remove(id); }

  void awake() override;
  void pointer_down(int32_t /*pointer*/, vec2 /*screen_pos*/) override {}
  // A tap that lifts over the list, in a group that takes touches, steps it.
  void pointer_up(int32_t pointer, vec2 screen_pos, bool inside) override;
  static void reflect(TypeBuilder<Dropdown>& t);

 private:
  int32_t clamp(int32_t index) const;

  int32_t selected_ = 0;
  ListenerList<int32_t> listeners_;
};

}  // namespace pq

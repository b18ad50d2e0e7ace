#pragma once
// Buttons. A press runs the scene's bindings (a component method by name,
// with an optional argument) and then the listeners added at run time, in the
// order they were added. A press on a button that is disabled, inactive,
// non-interactable or inside a non-interactable canvas group does nothing.
// Touches press on release over the button; the simulator's click presses
// at once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/pressable.h"
#include "platform/ui/listeners.h"
#include "platform/ui/ui.h"

namespace pq {

// The argument a binding passes: none, an integer, a number, a text or an
// object. In a scene file: absent or null, 3, 0.5, "text", {"object": "Path"}.
struct BindingArgument {
  MethodArg value;
};

template <>
struct Codec<BindingArgument> {
  static constexpr const char* kind = "method argument";
  static Json write(const BindingArgument& a, const WriteContext& w);
  static bool read(BindingArgument& a, const Json& j, ReadContext& c);
  static void remap(BindingArgument& a, const Remap& m);
};

// Calls `method` of the `component` (a type name) on the `target` object.
struct ButtonBinding {
  ObjectRef target;
  std::string component;
  std::string method;
  BindingArgument argument;

  static void reflect(TypeBuilder<ButtonBinding>& t);
};

class Button : public Component, public Pressable, public PointerTarget {
  PQ_COMPONENT(Button)
 public:
  bool interactable = true;
  std::vector<ButtonBinding> on_click;
  int32_t presses = 0;  // presses that ran (for tests and dumps)

  // --- pressing --------------------------------------------------------------
  // True when a press would run now.
  bool can_press() const;
  void press() override;

  // --- run-time listeners ----------------------------------------------------
  // Adds `fn`; returns its id (0 for an empty function).
  ListenerId add_listener(std::function<void()> fn);
  // The same, dropped once `owner` is destroyed.
  ListenerId add_listener(const Component& owner, std::function<void()> fn);
  // Calls `owner`'s registered method `method` (no argument). An unknown name
  // is logged once and adds nothing (returns 0).
  ListenerId add_listener(Component& owner, std::string_view method);
  // False when `id` is not registered (already removed, or 0).
  bool remove_listener(ListenerId id);
  void remove_listeners_of(const Component& owner) { listeners_.remove_owned_by(owner); }
  void remove_all_listeners() { listeners_.clear(); }
  size_t listener_count() { return listeners_.size(); }

  void start() override;
  void pointer_down(int32_t pointer, vec2 screen_pos) override;
  void pointer_up(int32_t pointer, vec2 screen_pos, bool inside) override;
  static void reflect(TypeBuilder<Button>& t);

 private:
  // The component and method binding `index` calls; null (logged once) when
  // it names something that is not there.
  Component* resolve(size_t index, const MethodInfo** method) const;

  ListenerList<> listeners_;
};

}  // namespace pq

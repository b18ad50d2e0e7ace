#pragma once
// incremnet_objects: a water spot (drink button while the cat is thirsty) or a
// health pickup (heals on entry and moves on to a random spot of its list by
// copying itself), or both, as its two flags say.

#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/button.h"

namespace pq {

class incremnet_objects : public Component {
  PQ_COMPONENT(incremnet_objects)
 public:
  static constexpr float kHeal = 20.0f;
  static constexpr float kFullWater = 100.0f;
  static constexpr float kDrinkExp = 0.1f;
  static constexpr float kJoystickBack = 4.5f;

  bool health = false;
  bool water = false;
  Ref<Button> water_btn;
  std::vector<ObjectRef> no_of_position;
  int32_t Currunt_pos = 0;

  void on_trigger_enter(GameObject& other) override;
  void on_trigger_exit(GameObject& other) override;
  void drink();
  void ShowGameGUI();

  static void reflect(TypeBuilder<incremnet_objects>& t);

 private:
  void collect_health();
};

}  // namespace pq

#pragma once
// Plays the success sound for the quest system, the countdown and the action
// checkpoints; as a trigger zone it reacts to the cat's arrival.

#include "platform/runtime/component.h"

namespace pq {

class GameManager;

class TriggerScript : public Component {
  PQ_COMPONENT(TriggerScript)
 public:
  Ref<GameManager> GM;

  void start() override;
  void on_trigger_enter(GameObject& other) override;
  void StayinParking();
  static void reflect(TypeBuilder<TriggerScript>& t);
};

}  // namespace pq

#pragma once
// Action checkpoints.
//   DirectionCheckpoint: a zone where the cat performs an action, at once or
//     on the press of its action button: an animation, an optional switch of
//     objects (ItemChange), then the next checkpoint's marker or, at the end
//     of a chain, the success sound and the zone's removal 1 s later. Eating
//     spots switch after 3 s, drinking spots after 0.6 s (and light the bar
//     over the cat, counting a drink in the drinking quest), plain spots at
//     once.
//   DeatBodyPick: a zone where the cat eats remains through the manager's
//     shared action button, once.

#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace pq {

class GameManager;

class DirectionCheckpoint : public Component {
  PQ_COMPONENT(DirectionCheckpoint)
 public:
  static constexpr float kEatingItemChange = 3.0f;
  static constexpr float kEatingJoystickBack = 4.0f;
  static constexpr float kDrinkingItemChange = 0.6f;
  static constexpr float kCanvasOff = 3.0f;
  static constexpr float kJoystickBack = 2.0f;
  static constexpr float kRemoveAfter = 1.0f;
  static constexpr int32_t kDrinkQuest = 2;
  static constexpr int32_t kClipLayer = 2;

  bool Eating = false;
  bool Drinking = false;
  bool b_Animator = false;
  bool RunCat = false;
  AnimationClipRef ActionAnim;
  Ref<Button> ActionButton;
  AudioClipRef EatSound;
  Ref<Canvas> PlayerCanvas;
  ObjectRef OnObject;
  std::vector<ObjectRef> OnItems;
  std::vector<ObjectRef> OffItems;
  ObjectRef NextParticle;
  Ref<GameManager> GM;
  ObjectRef Player;     // written on entry
  ObjectRef mainModel;  // written on entry

  void on_trigger_enter(GameObject& other) override;
  void on_trigger_exit(GameObject& other) override;
  void CheckPointTask();
  void ItemChange();

  static void reflect(TypeBuilder<DirectionCheckpoint>& t);

 private:
  bool play_sound();
  bool light_cat_canvas(GameManager& gm);
  bool play_action();
};

class DeatBodyPick : public Component {
  PQ_COMPONENT(DeatBodyPick)
 public:
  ObjectRef Player;     // written on entry
  ObjectRef mainModel;  // written on entry

  void on_trigger_enter(GameObject& other) override;
  void on_trigger_exit(GameObject& other) override;
  void CheckPointTask();

  static void reflect(TypeBuilder<DeatBodyPick>& t);
};

}  // namespace pq

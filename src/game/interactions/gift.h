#pragma once
// Gift delivery.
//   gift_pick_drop: on the gift; its pick button shows while the cat is near,
//     Pick puts it on the cat and shows Destination, Drop delivers it while
//     the cat is inside a delivery zone.
//   for_pick_true: a delivery zone; keeps gift_pick_drop::pick up to date.
//   house_object: a zone at the house that switches objects on and off when
//     the cat arrives.

#include <vector>

#include "platform/runtime/component.h"

namespace pq {

class gift_pick_drop : public Component {
  PQ_COMPONENT(gift_pick_drop)
 public:
  static constexpr float kJoystickBack = 2.0f;
  static constexpr float kDeliveredLifetime = 3.0f;

  // The cat is inside a delivery zone. One flag for every gift, set and
  // cleared by the zones; a scene start does not reset it.
  static inline bool pick = false;

  ObjectRef Gift_face;
  ObjectRef pic_btn;
  ObjectRef drop_btn;
  ObjectRef Destination;

  void on_trigger_stay(GameObject& other) override;
  void on_trigger_exit(GameObject& other) override;
  void Pick();
  void Drop();
  void ShowGameGUI();

  static void reflect(TypeBuilder<gift_pick_drop>& t);
};

class for_pick_true : public Component {
  PQ_COMPONENT(for_pick_true)
 public:
  void on_trigger_stay(GameObject& other) override;
  void on_trigger_exit(GameObject& other) override;
  static void reflect(TypeBuilder<for_pick_true>&) {}
};

class house_object : public Component {
  PQ_COMPONENT(house_object)
 public:
  std::vector<ObjectRef> Onobjects;
  std::vector<ObjectRef> Offobjects;

  void on_trigger_enter(GameObject& other) override;
  static void reflect(TypeBuilder<house_object>& t);
};

// Activates every entry of `on`, then deactivates every entry of `off`, in
// list order. A missing entry is logged once (as `on_field` / `off_field`
// with its index) and stops the switch there.
bool switch_objects(const Component& owner, const std::vector<ObjectRef>& on, const char* on_field,
                    const std::vector<ObjectRef>& off, const char* off_field);

}  // namespace pq

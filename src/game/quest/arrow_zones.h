#pragma once
// Trigger zones that show and hide the guidance arrow when the cat walks in.

#include "platform/runtime/component.h"

namespace pq {

class arrow_on_quest : public Component {
  PQ_COMPONENT(arrow_on_quest)
 public:
  ObjectRef Arrow;
  void on_trigger_enter(GameObject& other) override;
  static void reflect(TypeBuilder<arrow_on_quest>& t);
};

class arrow_off_quest : public Component {
  PQ_COMPONENT(arrow_off_quest)
 public:
  ObjectRef Arrow;
  void on_trigger_enter(GameObject& other) override;
  static void reflect(TypeBuilder<arrow_off_quest>& t);
};

}  // namespace pq

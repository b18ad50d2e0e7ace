#pragma once
// Shows `notice` (a small label) while the store cannot save progress, so a
// player is never silently losing it; hides it once saving works again.

#include "platform/runtime/component.h"

namespace pq {

class SaveNotice : public Component {
  PQ_COMPONENT(SaveNotice)
 public:
  ObjectRef notice;

  void start() override { show(); }
  void update() override { show(); }
  static void reflect(TypeBuilder<SaveNotice>& t);

 private:
  void show();
};

}  // namespace pq

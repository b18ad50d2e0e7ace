#pragma once
// LoadingBeforeMenu: holds the start-up screen for 12 seconds, then enables
// the MenuManager on its object (which waits its own 12 seconds).

#include "platform/runtime/component.h"

namespace pq {

class LoadingBeforeMenu : public Component {
  PQ_COMPONENT(LoadingBeforeMenu)
 public:
  void start() override;
  Routine hold();

  static void reflect(TypeBuilder<LoadingBeforeMenu>& t);
};

}  // namespace pq

#pragma once
// MenuManager: the start-up screen's hand-over. Its wait begins when it first
// runs (at scene start if enabled, else when LoadingBeforeMenu enables it);
// 12 seconds later the main canvas replaces the loading canvas.

#include "platform/runtime/component.h"

namespace pq {

class MenuManager : public Component {
  PQ_COMPONENT(MenuManager)
 public:
  ObjectRef MainCanvas;
  ObjectRef LoadingCanvas;

  void start() override;
  Routine wait();

  static void reflect(TypeBuilder<MenuManager>& t);
};

}  // namespace pq

#pragma once
// The guidance arrow: turns every frame to point at its target.

#include "platform/runtime/component.h"

namespace pq {

class arow : public Component {
  PQ_COMPONENT(arow)
 public:
  static inline Ref<arow> Instance;
  ObjectRef target;

  void start() override;
  void update() override;
  void on_destroy() override;
  static void reflect(TypeBuilder<arow>& t);
};

}  // namespace pq

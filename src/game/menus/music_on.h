#pragma once
// MusicOn: keeps exactly one background-music object alive across scene
// changes. A later copy (the menu scene entered again) removes itself.

#include "platform/runtime/component.h"

namespace pq {

class MusicOn : public Component {
  PQ_COMPONENT(MusicOn)
 public:
  static inline Ref<MusicOn> instance;

  void awake() override;
  static void reflect(TypeBuilder<MusicOn>& t);
};

}  // namespace pq

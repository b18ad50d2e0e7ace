#pragma once
// CLManager: the level list. Opens levels 0 to 14 whenever it starts, shows
// each open level's icon and a lock on the others, and starts play through
// the loading scene with an open one.

#include <string>
#include <vector>

#include "platform/runtime/component.h"

namespace pq {

class CLManager : public Component {
  PQ_COMPONENT(CLManager)
 public:
  // Its children, in order, are the level buttons; each has an Image, and its
  // own first child is hidden while locked.
  ObjectRef levelCanvas;
  std::vector<SpriteRef> levelIcons;
  SpriteRef lockImage;
  std::string levelKey = "Level";

  void start() override;

  void LevelSelect(int32_t level);
  void reset();

  static void reflect(TypeBuilder<CLManager>& t);
};

}  // namespace pq

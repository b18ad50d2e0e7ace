#pragma once
// Something a player can press on screen (buttons). The simulator's "click"
// and the client's touch layer press through this.

namespace pq {

class Pressable {
 public:
  virtual ~Pressable() = default;
  virtual void press() = 0;
};

}  // namespace pq

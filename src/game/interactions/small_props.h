#pragma once
// Small props: timed removals, a per-frame spin, a slide-in for menu panels,
// and a marker class with no behaviour. Each acts on its own object only.

#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/rect.h"

namespace pq {

// Removes its object 20 s after its start (remains of the cat and creatures).
class deadbody_destroy : public Component {
  PQ_COMPONENT(deadbody_destroy)
 public:
  static constexpr float kLifetime = 20.0f;
  void start() override;
  static void reflect(TypeBuilder<deadbody_destroy>&) {}
};

// Removes its object 8 s after its start.
class destroy_object : public Component {
  PQ_COMPONENT(destroy_object)
 public:
  static constexpr float kLifetime = 8.0f;
  void start() override;
  static void reflect(TypeBuilder<destroy_object>&) {}
};

// Defers "OffAfterFewSeconds" by 2 s at its start; that call removes the object.
class AfterSomeSeconds : public Component {
  PQ_COMPONENT(AfterSomeSeconds)
 public:
  static constexpr float kDelay = 2.0f;
  void start() override;
  // Destroys the object now (at the end of this frame).
  void OffAfterFewSeconds();
  static void reflect(TypeBuilder<AfterSomeSeconds>& t);
};

// Turns its object by (x, y, z) degrees every frame in its own frame.
class rotation : public Component {
  PQ_COMPONENT(rotation)
 public:
  int32_t x = 0;
  int32_t y = 2;
  int32_t z = 0;
  void update() override;
  static void reflect(TypeBuilder<rotation>& t);
};

// Slides Panel and then each Button to (0, 0) at its start; the first button
// takes ButtonTime seconds and each later one a second more.
class UIAnim : public Component {
  PQ_COMPONENT(UIAnim)
 public:
  float PanelTime = 1.0f;
  float ButtonTime = 1.0f;
  Ref<Rect> Panel;
  std::vector<Ref<Rect>> Button;
  void start() override;
  static void reflect(TypeBuilder<UIAnim>& t);
};

// A marker the scenes carry; it does nothing.
class instantiate : public Component {
  PQ_COMPONENT(instantiate)
 public:
  static void reflect(TypeBuilder<instantiate>&) {}
};

}  // namespace pq

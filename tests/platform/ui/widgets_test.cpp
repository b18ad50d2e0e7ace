/*
 * Drives the image fill, the dropdown selection and the rectangle tween straight from code,
 * without a scene file. Fill and selection take effect inside the setter, so those tests step no
 * frames. A tween advances with the world's frames, so the Rect tests count frames exactly, with
 * Slider starting the tween from inside a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "test_world.h"

namespace pq {
namespace {

TEST(ImageTest, FillIsKeptWithinZeroAndOne) {
  test::TestWorld w;
  Image* image = w.world->create_object("Bar")->add_component<Image>();
  struct Case {
    float start, add, expect;
  } cases[] = {
      {0.5f, 0.0f, 0.5f},  {-0.5f, 0.0f, 0.0f},
      {1.5f, 0.0f, 1.0f},  {0.7f, 0.4f, 1.0f},
      {0.1f, -0.4f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
      {0.95f, 0.1f, 1.0f},
  };
  // One image serves all cases, since each begins by setting its own start value. 0.7 + 0.4 = 1.1
  // is cut to 1 and 0.1 - 0.4 = -0.3 is raised to 0. NaN must come out as 0; it fails every
  // comparison, so a plain clamp would let it through.
  for (const Case& c : cases) {
    image->set_fill_amount(c.start);
    image->add_fill_amount(c.add);
    EXPECT_FLOAT_EQ(image->fill_amount(), c.expect) << c.start << " + " << c.add;
  }
}

TEST(DropdownTest, SelectionIsClampedAndOnlyChangesAreHeard) {
  test::TestWorld w;
  auto* list = w.world->create_object("Graphics")->add_component<Dropdown>();
  list->options = {"none", "soft", "hard"};
  std::vector<int32_t> heard;
  ListenerId id = list->add_listener([&](int32_t i) { heard.push_back(i); });
  list->set_selected(2);
  list->set_selected(2);   // same index: silent
  list->set_selected(9);   // clamps to 2: silent
  list->set_selected(-3);  // clamps to 0
  EXPECT_EQ(heard, (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(*list->selected_option(), "none");
  EXPECT_TRUE(list->remove_listener(id));
  // The index still changes after the listener has gone; only the callback stops.
  list->set_selected(1);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(list->selected(), 1);
}

// Starts a tween from inside update, as a slide-in component would.
class Slider : public Component {
  PQ_COMPONENT(Slider)
 public:
  // Borrowed from the same object; set it before the first frame, because update() uses it at
  // once.
  Rect* rect = nullptr;
  float duration = 1.0f;
  // Without this, each frame would replace the running tween with a new one of full length.
  bool started = false;
  void update() override {
    if (started) return;
    started = true;
    rect->tween_anchored_position({0.0f, 0.0f}, duration);
  }
  static void reflect(TypeBuilder<Slider>&) {}
};

TEST(RectTest, TweenReachesItsTargetAfterItsDuration) {
  for (float duration : {0.0f, 0.5f, 1.0f, 3.0f}) {
    // The slider updates both before and after its rectangle.
    for (bool slider_first : {true, false}) {
      test::TestWorld w;
      GameObject* o = w.world->create_object("Panel");
      // The order of adding the two components decides which updates first.
      Slider* slider = slider_first ? o->add_component<Slider>() : nullptr;
      Rect* rect = o->add_component<Rect>();
      if (!slider) slider = o->add_component<Slider>();
      rect->anchored_position = {300.0f, -120.0f};
      slider->rect = rect;
      slider->duration = duration;
      w.frames(1);  // the slider starts the tween in this frame
      if (duration > 0.0f) {
        // The starting frame must not count towards the duration. At 1 s the 300 units take 60
        // frames, at least 5 a frame around the middle, so being one frame off would miss 150 by
        // far more than the tolerance.
        w.seconds(duration * 0.5);
        EXPECT_NEAR(rect->anchored_position.x, 150.0f, 1e-3f)
            << duration;  // smooth: half way at half time
        EXPECT_NEAR(rect->anchored_position.y, -60.0f, 1e-3f) << duration;
        // Stops one frame short of the end: for 1 s, 30 + 29 frames, and the 60th must land it.
        w.seconds(duration * 0.5 - 1.0 / 60.0);
        EXPECT_GT(rect->anchored_position.x, 0.0f) << duration;
        EXPECT_TRUE(rect->tweening());
        w.frames(1);
      }
      // Compared exactly: the last step has to set the target itself, not merely come near it. A
      // zero duration gets here after the starting frame alone.
      EXPECT_EQ(rect->anchored_position, vec2(0.0f)) << duration << " " << slider_first;
      EXPECT_FALSE(rect->tweening());
    }
  }
}

TEST(RectTest, ANewTweenReplacesTheRunningOne) {
  test::TestWorld w;
  Rect* rect = w.world->create_object("Panel")->add_component<Rect>();
  rect->tween_anchored_position({100.0f, 0.0f}, 1.0f, Ease::Linear);
  w.seconds(0.5);
  EXPECT_NEAR(rect->anchored_position.x, 50.0f, 1e-3f);
  // Starts from (50, 0). If the first tween were still running, it would carry x on to 100 by the
  // final check.
  rect->tween_anchored_position({50.0f, 40.0f}, 0.5f, Ease::Linear);
  w.seconds(0.5);
  EXPECT_EQ(rect->anchored_position, vec2(50.0f, 40.0f));
}

}  // namespace
}  // namespace pq

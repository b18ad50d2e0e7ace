#include <gtest/gtest.h>

#include "test_world.h"

namespace pq {
namespace {

TEST(InputTest, PressedAndReleasedLastOneFrame) {
  Input in;
  in.new_frame();
  in.press("Jump");
  EXPECT_TRUE(in.button_down("Jump"));
  EXPECT_TRUE(in.button("Jump"));
  in.new_frame();
  EXPECT_FALSE(in.button_down("Jump"));
  EXPECT_TRUE(in.button("Jump"));
  in.release("Jump");
  EXPECT_TRUE(in.button_up("Jump"));
  EXPECT_FALSE(in.button("Jump"));
  in.new_frame();
  EXPECT_FALSE(in.button_up("Jump"));

  in.tap("Fire1");
  EXPECT_TRUE(in.button_down("Fire1"));
  in.new_frame();
  EXPECT_TRUE(in.button_up("Fire1"));
  EXPECT_FALSE(in.button("Fire1"));

  in.tap_key(Key::Escape);
  in.new_frame();
  EXPECT_TRUE(in.key_up(Key::Escape));
  EXPECT_EQ(key_from_name("LeftShift"), Key::LeftShift);
}

// Whether a control is shown is read at each poll: hidden at one poll only
// (a blink within a frame) it keeps its reading; hidden at two in a row it
// reads neutral until a poll finds it shown again.
TEST(InputTest, ControlHiddenAtTwoPollsReadsNeutral) {
  bool shown = true;
  Input in;
  in.bind_control("Horizontal", &shown, [&shown] { return shown; });
  in.set_axis("Horizontal", 0.8f);
  in.set_axis("Mouse X", 0.3f);
  struct Step {
    bool shown;
    float reads;
  };
  const Step steps[] = {{true, 0.8f}, {false, 0.8f}, {true, 0.8f}, {false, 0.8f}, {false, 0.0f},
                        {false, 0.0f}, {true, 0.8f}};
  int poll = 0;
  for (const Step& s : steps) {
    shown = s.shown;
    in.new_frame();
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), s.reads) << "poll " << poll;
    EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.3f);
    ++poll;
  }
  in.unbind_control("Horizontal", &shown);
  shown = false;
  in.new_frame();
  in.new_frame();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.8f);
}

}  // namespace
}  // namespace pq

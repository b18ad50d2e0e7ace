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

TEST(InputTest, ControlObjectInactiveReadsNeutral) {
  test::TestWorld w;
  GameObject* stick = w.world->create_object("Joystick");
  Input& in = w.world->input();
  in.bind_control("Horizontal", stick, [stick] { return stick->active_in_hierarchy(); });
  in.set_axis("Horizontal", 0.8f);
  in.set_axis("Mouse X", 0.3f);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.8f);
  stick->set_active(false);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 0.3f);
  stick->set_active(true);
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.8f);
}

}  // namespace
}  // namespace pq

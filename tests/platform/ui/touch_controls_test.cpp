#include "platform/ui/touch_controls.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect.h"
#include "test_world.h"

namespace pq {
namespace {

// The fixture HUD at 1280 x 720: joystick centred at (150, 150), 200 wide;
// jump button at (1110..1210, 170..270); play button at (1100..1260, 20..100);
// the look area covers the right half under them.
struct TouchTest : ::testing::Test {
  test::TestWorld w;
  Ui& ui = ui_of(*w.world);
  Input& in = w.world->input();

  void SetUp() override { ASSERT_TRUE(w.world->scenes().load_now("UiPanel")); }
  GameObject* at(const char* path) { return w.world->find(path); }
  // Runs one frame, feeding `events` from its input poll as the device layer does.
  void frame(const std::function<void()>& events) {
    w.world->input_poll = [&](Input&) { events(); };
    w.frames(1);
    w.world->input_poll = nullptr;
  }
};

TEST_F(TouchTest, HitTestFindsTheTopMostElementThatTakesTouches) {
  struct Case {
    vec2 point;
    const char* expect;  // null: nothing
  } cases[] = {
      {{150, 150}, "Hud/Joystick"},    {{60, 60}, "Hud/Joystick"}, {{20, 20}, nullptr},
      {{1160, 220}, "Hud/JumpButton"}, {{1150, 60}, "Hud/Play"},   {{900, 400}, "Hud/Look"},
      {{1270, 710}, "Hud/Look"},       {{640, 710}, "Hud/ExpBar"}, {{420, 710}, nullptr},
  };
  for (const Case& c : cases) {
    GameObject* hit = ui.hit_test(c.point);
    EXPECT_EQ(hit ? hit->path() : "none", c.expect ? c.expect : "none")
        << c.point.x << "," << c.point.y;
  }
  // A pop-up's backdrop shields everything under it.
  at("Hud/Backdrop")->set_active(true);
  EXPECT_EQ(ui.hit_test({150, 150}), at("Hud/Backdrop"));
  EXPECT_EQ(pointer_target_at(ui.hit_test({150, 150})), nullptr);

  // Rectangles scale with the screen: twice the pixels, twice the offsets.
  at("Hud/Backdrop")->set_active(false);
  ui.set_screen_size({2560, 1440});
  EXPECT_EQ(ui.hit_test({300, 300}), at("Hud/Joystick"));
  EXPECT_EQ(ui.hit_test({150, 150}), at("Hud/Joystick"));
  EXPECT_EQ(ui.hit_test({90, 90}), nullptr);
}

TEST_F(TouchTest, JoystickWritesTheClampedOffsetAndNeutralOnRelease) {
  struct Case {
    vec2 finger;
    float h, v;
  } cases[] = {
      {{150, 150}, 0.0f, 0.0f},
      {{200, 150}, 0.5f, 0.0f},
      {{150, 50}, 0.0f, -1.0f},
      {{150, 650}, 0.0f, 1.0f},
      {{450, 450}, 0.70710677f, 0.70710677f},
  };
  frame([&] { ui.pointer_down(3, {150, 150}); });
  for (const Case& c : cases) {
    frame([&] { ui.pointer_move(3, c.finger); });
    EXPECT_NEAR(in.axis("Horizontal"), c.h, 1e-5f) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(in.axis("Vertical"), c.v, 1e-5f) << c.finger.x << "," << c.finger.y;
  }
  frame([&] { ui.pointer_up(3, {450, 450}); });
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
}

// Hidden at two polls in a row, the joystick reads neutral whatever drives
// its names, and shown again it has let its finger go.
TEST_F(TouchTest, JoystickHiddenForLongerThanABlinkReadsNeutralAndLetsGo) {
  GameObject* stick = at("Hud/Joystick");
  frame([&] { ui.pointer_down(1, {250, 150}); });
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);

  stick->set_active(false);
  in.set_axis("Vertical", 1.0f);  // the keyboard drives the same name
  frame([&] { ui.pointer_move(1, {250, 250}); });
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);  // hidden at one poll: still reads
  frame([] {});
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_EQ(in.axis("Vertical"), 0.0f);

  // Shown again: the finger that held it when it hid no longer steers.
  stick->set_active(true);
  in.set_axis("Vertical", 1.0f);
  frame([&] { ui.pointer_move(1, {150, 250}); });
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_EQ(in.axis("Vertical"), 1.0f);  // the keyboard's again
  EXPECT_EQ(stick->get_component<Joystick>()->value, vec2(0.0f));
}

// Hidden in one frame and shown in the next (the bite's blink), the joystick
// keeps its finger and its reading; a finger lifted meanwhile still lets go.
TEST_F(TouchTest, JoystickBlinkKeepsItsFingerAndReading) {
  GameObject* stick = at("Hud/Joystick");
  frame([&] { ui.pointer_down(1, {150, 250}); });
  stick->set_active(false);
  frame([&] { ui.pointer_move(1, {150, 240}); });  // not heard while hidden
  EXPECT_FLOAT_EQ(in.axis("Vertical"), 1.0f);
  stick->set_active(true);
  frame([&] { ui.pointer_move(1, {250, 150}); });
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 1.0f);
  EXPECT_NEAR(in.axis("Vertical"), 0.0f, 1e-6);

  stick->set_active(false);
  frame([&] { ui.pointer_up(1, {250, 150}); });
  stick->set_active(true);
  frame([] {});
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_EQ(stick->get_component<Joystick>()->value, vec2(0.0f));
}

TEST_F(TouchTest, LookAreaWritesEachFramesDragInCanvasUnits) {
  ui.set_screen_size({2560, 1440});  // two pixels per canvas unit
  in.set_axis("Mouse X", 0.25f);     // a scripted source, left alone while no finger drags
  frame([&] { ui.pointer_down(2, {1800, 800}); });
  EXPECT_EQ(in.axis("Mouse X"), 0.25f);
  frame([&] {
    ui.pointer_move(2, {1820, 800});
    ui.pointer_move(2, {1840, 780});
  });
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);  // 40 px = 20 units, times 0.1
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -1.0f);
  frame([] {});
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  EXPECT_EQ(in.axis("Mouse Y"), 0.0f);
}

TEST_F(TouchTest, TouchButtonHoldsItsInputButtonAndLetsGoWhenHiddenPastABlink) {
  frame([&] { ui.pointer_down(4, {1160, 220}); });
  EXPECT_TRUE(in.button_down("Jump"));
  frame([] {});
  EXPECT_TRUE(in.button("Jump"));
  EXPECT_FALSE(in.button_down("Jump"));
  frame([&] { ui.pointer_up(4, {1160, 220}); });
  EXPECT_TRUE(in.button_up("Jump"));
  EXPECT_FALSE(in.button("Jump"));

  frame([&] { ui.pointer_down(4, {1160, 220}); });
  at("Hud/JumpButton")->set_active(false);
  at("Hud/JumpButton")->set_active(true);
  frame([] {});
  EXPECT_TRUE(in.button("Jump"));  // a blink keeps the finger
  at("Hud/JumpButton")->set_active(false);
  frame([] {});
  frame([] {});
  EXPECT_FALSE(in.button("Jump"));  // hidden at two polls: neutral
  at("Hud/JumpButton")->set_active(true);
  frame([] {});
  EXPECT_FALSE(in.button("Jump"));  // and let go
  EXPECT_FALSE(at("Hud/JumpButton")->get_component<TouchButton>()->held);
}

TEST_F(TouchTest, ButtonPressesWhenTheFingerLiftsOverIt) {
  auto* play = at("Hud/Play")->get_component<Button>();
  frame([&] {
    ui.pointer_down(0, {1150, 60});
    ui.pointer_up(0, {1150, 60});
  });
  EXPECT_EQ(play->presses, 1);
  frame([&] {
    ui.pointer_down(0, {1150, 60});
    ui.pointer_move(0, {900, 400});
    ui.pointer_up(0, {900, 400});  // slid off: no press
  });
  EXPECT_EQ(play->presses, 1);
  at("Hud")->get_component<CanvasGroup>()->set_interactable(false);
  frame([&] {
    ui.pointer_down(0, {1150, 60});
    ui.pointer_up(0, {1150, 60});
  });
  EXPECT_EQ(play->presses, 1);
}

}  // namespace
}  // namespace pq

/*
 * Feeds made-up SDL events to SdlInput and checks what the world's Input reports. Each call of
 * frame() queues its events and runs one world frame, in which the input_poll hook lets SdlInput
 * apply them to the fixture's HUD scene. Presses and releases are read straight after the frame
 * that carried them, while a frame() without events checks what stays held and what falls back to
 * zero.
 */
#include "platform/device/sdl_input.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/button.h"
#include "test_world.h"

namespace pq {
namespace {

// The fixture HUD on a 1280 x 720 window (window y runs down): joystick
// centred at window (150, 570), 200 wide; play button at (1100..1260,
// 620..700); jump button around (1160, 500); nothing at (300, 220).
struct SdlInputTest : ::testing::Test {
  test::TestWorld w;
  SdlInput devices;
  // Refers into the world owned by w, so w must be declared before it.
  Input& in = w.world->input();

  void SetUp() override {
    ASSERT_TRUE(w.world->scenes().load_now("UiPanel"));
    // Window positions and finger fractions in the tests are worked out for this size.
    ui_of(*w.world).set_screen_size({1280, 720});
    // The hook's own argument is ignored: apply() takes the whole world, as touches and clicks
    // have to be matched with its HUD.
    w.world->input_poll = [this](Input&) { devices.apply(*w.world); };
  }
  // Queues `events` and runs one frame.
  void frame(std::initializer_list<SDL_Event> events = {}) {
    // Everything passed in one call lands in the same frame, even a press and its release.
    for (const SDL_Event& e : events) devices.queue(e);
    w.frames(1);
  }
  // Only the scancode is filled in, so keys are matched by their place on the keyboard, not by the
  // letter they type.
  static SDL_Event key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
  }
  // SDL_Event is a union, so the type decides which member may be filled; the button is ignored
  // for a motion.
  static SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, not pixels. The id ties a
  // release to its press.
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
};

TEST_F(SdlInputTest, KeysDriveAxesButtonsAndKeys) {
  // One letter and one arrow key, so both sets of movement keys are covered.
  frame({key(SDL_SCANCODE_W, true), key(SDL_SCANCODE_LEFT, true), key(SDL_SCANCODE_SPACE, true),
         key(SDL_SCANCODE_LSHIFT, true)});
  EXPECT_EQ(in.axis("Vertical"), 1.0f);
  EXPECT_EQ(in.axis("Horizontal"), -1.0f);
  EXPECT_TRUE(in.button_down("Jump"));
  EXPECT_TRUE(in.key_down(Key::Space));
  EXPECT_TRUE(in.button("Sprint"));
  EXPECT_TRUE(in.key(Key::LeftShift));

  // Left and Space get no release here, so they must still read as held.
  frame({key(SDL_SCANCODE_W, false), key(SDL_SCANCODE_LSHIFT, false),
         key(SDL_SCANCODE_ESCAPE, true)});
  EXPECT_EQ(in.axis("Vertical"), 0.0f);
  EXPECT_EQ(in.axis("Horizontal"), -1.0f);  // still held
  EXPECT_TRUE(in.button("Jump"));
  EXPECT_TRUE(in.button_up("Sprint"));
  EXPECT_TRUE(in.key_up(Key::LeftShift));
  EXPECT_TRUE(in.key_down(Key::Escape));
}

TEST_F(SdlInputTest, TheOnScreenJoystickIsNotOverwrittenByAnIdleKeyboard) {
  frame({mouse(SDL_MOUSEBUTTONDOWN, 150, 570), mouse(SDL_MOUSEMOTION, 200, 570)});
  // 50 pixels right of the centre, on a stick with a radius of 100, is 0.5.
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.5f);
  // Two frames without events: polling a keyboard nobody touches must not reset the stick's axis.
  frame();
  frame();
  EXPECT_FLOAT_EQ(in.axis("Horizontal"), 0.5f);
  // The keyboard still wins when it changes, and lets go to neutral.
  frame({key(SDL_SCANCODE_D, true)});
  EXPECT_EQ(in.axis("Horizontal"), 1.0f);
  // Key and mouse let go together, so nothing is left to hold the axis.
  frame({key(SDL_SCANCODE_D, false), mouse(SDL_MOUSEBUTTONUP, 200, 570)});
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
}

TEST_F(SdlInputTest, ClicksPressButtonsAndFingersHoldTouchButtons) {
  auto* play = w.world->find("Hud/Play")->get_component<Button>();
  frame({mouse(SDL_MOUSEBUTTONDOWN, 1180, 660)});
  EXPECT_EQ(play->presses, 0);  // a button presses on release over it
  frame({mouse(SDL_MOUSEBUTTONUP, 1180, 660)});
  EXPECT_EQ(play->presses, 1);
  EXPECT_FALSE(in.button_down("Fire1"));  // the click was the button's

  // The division turns the jump button's pixel position into fractions; 77 is just an id that the
  // release below repeats.
  frame({finger(SDL_FINGERDOWN, 77, 1160.0f / 1280.0f, 500.0f / 720.0f)});
  EXPECT_TRUE(in.button_down("Jump"));
  // A resting finger sends no events but must still count as holding the button.
  frame();
  EXPECT_TRUE(in.button("Jump"));
  frame({finger(SDL_FINGERUP, 77, 1160.0f / 1280.0f, 500.0f / 720.0f)});
  EXPECT_TRUE(in.button_up("Jump"));
}

TEST_F(SdlInputTest, OutsideTheControlsADragLooksAndAClickFires) {
  frame({mouse(SDL_MOUSEBUTTONDOWN, 300, 220), mouse(SDL_MOUSEMOTION, 330, 200)});
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 3.0f);  // 30 pixels of a 720-high screen, times 0.1
  // The drag goes from y 220 to 200, and 20 pixels times 0.1 is 2.
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), 2.0f);  // up is positive
  frame();
  // The look axes carry one frame's movement, so they drop to zero though the button is still
  // down.
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  frame({mouse(SDL_MOUSEBUTTONUP, 330, 200)});
  EXPECT_FALSE(in.button_down("Fire1"));  // a drag is not a click

  // One pixel of movement still counts as a click, unlike the drag above, which ended about 36
  // pixels away.
  frame({mouse(SDL_MOUSEBUTTONDOWN, 300, 220), mouse(SDL_MOUSEBUTTONUP, 301, 220)});
  EXPECT_TRUE(in.button_down("Fire1"));
  frame({mouse(SDL_MOUSEBUTTONDOWN, 300, 220, SDL_BUTTON_RIGHT),
         mouse(SDL_MOUSEBUTTONUP, 300, 220, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(in.button_down("Fire2"));
}

}  // namespace
}  // namespace pq

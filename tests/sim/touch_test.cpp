#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui.h"
#include "sim/timeline.h"
#include "test_world.h"

namespace pq {
namespace {

// The UiPanel fixture played by a timeline of fingers, frame by frame.
struct Touches : test::TestWorld {
  explicit Touches(const std::string& text) {
    std::vector<TimelineEvent> events;
    std::string error;
    EXPECT_TRUE(parse_timeline(text, "t", events, error)) << error;
    player = std::make_unique<TimelinePlayer>(std::move(events));
    EXPECT_TRUE(world->scenes().load_now("UiPanel"));
    ui_of(*world).set_screen_size({1280, 720});
    world->input_poll = [this](Input&) { player->poll(*world, double(frame + 1) / 60.0); };
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i, ++frame) world->step(test::kFrame);
  }
  int presses(const char* path) { return world->find(path)->get_component<Button>()->presses; }
  float axis(const char* name) { return world->input().axis(name); }

  std::unique_ptr<TimelinePlayer> player;
  uint64_t frame = 0;
};

TEST(TouchTest, TapPressesOnTheLiftInTheNextFrame) {
  Touches t("0 tap Hud/Play\n0.1 tap Hud/Play\n");
  t.step();
  EXPECT_EQ(t.presses("Hud/Play"), 0);  // the finger is down
  t.step();
  EXPECT_EQ(t.presses("Hud/Play"), 1);
  t.step(10);
  EXPECT_EQ(t.presses("Hud/Play"), 2);
  EXPECT_EQ(t.store.get_int("score"), 10);
  EXPECT_FALSE(t.player->fingers_down());
}

// What lies over a button, or switches it off, stops a tap as it stops a finger.
TEST(TouchTest, TapsCountOverlapsInactiveObjectsAndGroups) {
  struct Case {
    const char* what;
    void (*setup)(World&);
  } cases[] = {
      {"a backdrop over it", [](World& w) { w.find("Hud/Backdrop")->set_active(true); }},
      {"an inactive button", [](World& w) { w.find("Hud/Play")->set_active(false); }},
      {"a non-interactable group", [](World& w) { w.find("Hud")->get_component<CanvasGroup>()->interactable = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Touches t("0 tap Hud/Play\n");
    c.setup(*t.world);
    t.step(3);
    EXPECT_EQ(t.presses("Hud/Play"), 0);
  }
}

// A held stick and a held touch button, two fingers at once.
TEST(TouchTest, TouchHoldsTheStickInItsDirectionAndAButtonWithIt) {
  Touches t("0 touch Hud/Joystick 0.5 up\n0.1 touch Hud/JumpButton 0.2\n0.7 touch Hud/Joystick 0.1 135\n");
  t.step();
  EXPECT_FLOAT_EQ(t.axis("Vertical"), 1.0f);
  EXPECT_NEAR(t.axis("Horizontal"), 0.0f, 1e-6f);
  t.step(7);
  EXPECT_TRUE(t.world->input().button("Jump"));
  EXPECT_FLOAT_EQ(t.axis("Vertical"), 1.0f);
  t.step(13);  // 0.35 s: the button has let go, the stick not yet
  EXPECT_FALSE(t.world->input().button("Jump"));
  EXPECT_FLOAT_EQ(t.axis("Vertical"), 1.0f);
  t.step(10);  // 0.52 s
  EXPECT_FLOAT_EQ(t.axis("Vertical"), 0.0f);
  t.step(12);  // 0.72 s: up and to the left
  EXPECT_NEAR(t.axis("Horizontal"), -0.7071f, 1e-3f);
  EXPECT_NEAR(t.axis("Vertical"), 0.7071f, 1e-3f);
}

TEST(TouchTest, TapAtAndDragUseScreenFractions) {
  // Play sits 20 from the bottom-right corner, 160 x 80 canvas units.
  Touches t("0 tap_at 0.9 0.08\n0.1 drag 0.3 0.5 0.5 0.5 0.5\n");
  t.step(2);
  EXPECT_EQ(t.presses("Hud/Play"), 1);
  auto* look = t.world->find("Hud/Look")->get_component<LookArea>();
  t.step(2);  // the drag starts at 0.3 of the width: left of the look area
  EXPECT_FLOAT_EQ(look->drag.x, 0.0f);
  // 0.3 of 1280 pixels over half a second, in even steps, times the sensitivity.
  Touches d("0 drag 0.6 0.5 0.9 0.5 0.5\n");
  float total = 0.0f;
  d.step();
  for (int i = 0; i < 29; ++i) {
    d.step();
    EXPECT_NEAR(d.axis("Mouse X"), 38.4f / 29.0f, 1e-3f) << i;
    total += d.axis("Mouse X");
  }
  EXPECT_NEAR(total, 38.4f, 0.1f);
  EXPECT_TRUE(d.player->fingers_down());
  d.step();  // past half a second: it lifts where it ended
  EXPECT_FALSE(d.player->fingers_down());
  EXPECT_FLOAT_EQ(d.axis("Mouse X"), 0.0f);
}

TEST(TouchTest, MissingTargetsAreLoggedAndTheRunGoesOn) {
  Touches t("0 tap Hud/Nope\n0 touch Score 1\n0.05 tap Hud/Play\n");
  t.step(6);
  EXPECT_TRUE(t.log.contains("timeline line 1: no object at \"Hud/Nope\""));
  EXPECT_TRUE(t.log.contains("timeline line 2: \"Score\" is not on a screen canvas"));
  EXPECT_EQ(t.presses("Hud/Play"), 1);
}

TEST(TouchTest, BadTouchLinesAreRejectedWithTheirLine) {
  struct Case {
    const char* timeline;
    const char* error;
  } cases[] = {
      {"0 tap\n", "t:1: expected: <time> <op> <name or numbers> ..."},
      {"0 tap A B\n", "t:1: expected: <time> tap <object path>"},
      {"0 touch A\n", "t:1: expected: <time> touch <object path> <seconds> [direction]"},
      {"0 touch A -1\n", "t:1: expected: <time> touch <object path> <seconds> [direction]"},
      {"0 touch A 1 sideways\n", "t:1: unknown direction \"sideways\" (right, up_right, up, ..., or degrees)"},
      {"0 tap_at 0.5\n", "t:1: expected: <time> tap_at <x> <y>"},
      {"0 drag 0 0 1 1\n", "t:1: expected: <time> drag <x0> <y0> <x1> <y1> <seconds>"},
  };
  for (const Case& c : cases) {
    std::vector<TimelineEvent> events;
    std::string error;
    EXPECT_FALSE(parse_timeline(c.timeline, "t", events, error)) << c.timeline;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace pq

#include "platform/ui/ui_draw.h"

#include <gtest/gtest.h>

#include "platform/render/scene_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/touch_controls.h"
#include "test_world.h"

namespace pq {
namespace {

// A 1280 x 720 canvas drawn on a screen twice that size: every rectangle
// doubles. The bar (200 x 20 canvas units at the centre) is a quarter full.
struct UiDrawTest : ::testing::Test {
  test::TestWorld w;
  GameObject* hud = nullptr;
  GameObject* bar = nullptr;

  void SetUp() override {
    ui_of(*w.world).set_screen_size({2560, 1440});
    hud = w.world->create_object("Hud");
    hud->add_component<Canvas>();
    bar = w.world->create_object("Bar", hud);
    bar->add_component<Rect>()->size = {200, 20};
    auto* image = bar->add_component<Image>();
    image->color = {1, 0, 0, 1};
    image->set_fill_amount(0.25f);
    auto* label = w.world->create_object("Text", bar)->add_component<Label>();
    label->text = "<color=#fff>Level</color> <b>3</b>";
    label->rich = true;
    label->font_size = 20.0f;
  }
  std::vector<UiShape> draw() {
    std::vector<UiShape> out;
    build_ui_draw_list(*w.world, out);
    return out;
  }
};

TEST_F(UiDrawTest, ImagesFillFromTheLeftAndLabelsTakeTheirParentsRectangle) {
  auto shapes = draw();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].kind, UiShape::Kind::Rect);
  EXPECT_EQ(shapes[0].min, vec2(1080, 700));
  EXPECT_EQ(shapes[0].max, vec2(1180, 740));  // a quarter of 400 pixels
  EXPECT_EQ(shapes[0].color, vec4(1, 0, 0, 1));
  EXPECT_EQ(shapes[1].kind, UiShape::Kind::Text);
  EXPECT_EQ(shapes[1].text, "Level 3");
  EXPECT_EQ(shapes[1].min, vec2(1080, 700));
  EXPECT_EQ(shapes[1].max, vec2(1480, 740));
  EXPECT_FLOAT_EQ(shapes[1].size, 40.0f);
}

// A sprite has no picture: a tinted image shows its tint as authored (the
// HUD's bars), only a white one stands in with its sprite's colour.
TEST_F(UiDrawTest, ASpritesStandInColourNeverDarkensATint) {
  auto* image = bar->get_component<Image>();
  image->sprite = SpriteRef{"bar"};
  EXPECT_EQ(draw()[0].color, vec4(1, 0, 0, 1));
  image->color = {1, 1, 1, 0.5f};
  EXPECT_EQ(draw()[0].color, vec4(vec3(color_of_name("bar")), 0.5f));
}

TEST_F(UiDrawTest, GroupsFadeHiddenThingsVanishAndHigherCanvasesDrawLast) {
  hud->add_component<CanvasGroup>()->alpha = 0.5f;
  auto shapes = draw();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_FLOAT_EQ(shapes[0].color.a, 0.5f);

  bar->get_component<Image>()->set_enabled(false);
  EXPECT_EQ(draw().size(), 1u);
  bar->set_active(false);
  EXPECT_TRUE(draw().empty());

  // A pop-up canvas made earlier but sorted higher draws over the HUD.
  bar->set_active(true);
  GameObject* popup = w.world->create_object("Popup");
  popup->add_component<Canvas>()->sort_order = 5;
  w.world->create_object("Panel", popup)->add_component<Rect>();
  popup->child(0)->add_component<Button>();
  hud->get_component<Canvas>()->sort_order = 1;
  shapes = draw();
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes.back().kind, UiShape::Kind::Rect);  // the button's plain panel
  EXPECT_EQ(shapes.back().min, vec2(1180, 620));

  // World-space canvases are not drawn on the screen.
  popup->get_component<Canvas>()->world_space = true;
  EXPECT_EQ(draw().size(), 1u);
}

TEST_F(UiDrawTest, JoystickKnobFollowsItsValue) {
  GameObject* stick = w.world->create_object("Stick", hud);
  stick->add_component<Rect>()->size = {100, 100};
  stick->add_component<Joystick>()->value = {1, 0};
  auto shapes = draw();
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(shapes[2].kind, UiShape::Kind::Ring);
  EXPECT_EQ(shapes[2].min, vec2(1280, 720));
  EXPECT_FLOAT_EQ(shapes[2].size, 100.0f);
  EXPECT_EQ(shapes[3].kind, UiShape::Kind::Circle);
  EXPECT_EQ(shapes[3].min, vec2(1380, 720));  // one radius to the right
}

TEST(StripMarkupTest, RemovesTagsAndKeepsLoneBrackets) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<b>Hi</b>", "Hi"}, {"<size=40>3</size> fish", "3 fish"}, {"a < b", "a < b"}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(strip_markup(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pq

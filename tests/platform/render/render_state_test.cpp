/*
 * Checks the state that rendering components keep, in a small world using the media fixtures,
 * without drawing anything. Each test gets a fresh world from the fixture, so changes to a shared
 * material do not reach the next test. Tests either set component fields directly or go through
 * scene JSON, advance the world where time matters, and then read the state back.
 */
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/runtime/scene_file.h"
#include "test_world.h"

namespace pq {
namespace {

struct RenderStateTest : ::testing::Test {
  test::TestWorld w{PQ_FIXTURES_DIR "/media"};

  // Only the name is set here; shared_material() resolves it when asked and gives null for an
  // empty name. Object names may repeat between calls.
  MeshRenderer* renderer(const char* name, const char* material) {
    auto* r = w.world->create_object(name)->add_component<MeshRenderer>();
    r->material.name = material;
    return r;
  }
};

TEST_F(RenderStateTest, ATextureSetThroughOneRendererShowsOnEveryRendererOfTheMaterial) {
  MeshRenderer* shop_cat = renderer("ShopCat", "CatFur");
  MeshRenderer* play_cat = renderer("PlayCat", "CatFur");
  ASSERT_NE(shop_cat->shared_material(), nullptr);
  // Reading the starting texture first shows that the later "cat_ginger" came from the write
  // through the other renderer.
  EXPECT_EQ(play_cat->shared_material()->main_texture.name, "cat_grey");
  shop_cat->shared_material()->main_texture.name = "cat_ginger";
  EXPECT_EQ(play_cat->shared_material()->main_texture.name, "cat_ginger");
  // A renderer made after the shop's objects are gone still wears the chosen texture.
  w.world->destroy(&shop_cat->object());
  w.world->destroy(&play_cat->object());
  // A frame runs so that work put off by the destroys is done before a new renderer looks the
  // material up.
  w.frames(1);
  EXPECT_EQ(renderer("Later", "CatFur")->shared_material()->main_texture.name, "cat_ginger");
  EXPECT_EQ(dump_materials(*w.world)["CatFur"]["main_texture"], "cat_ginger");
}

TEST_F(RenderStateTest, BadMaterialDataIsLoggedOnceAndFallsBack) {
  // The second pass asks for the same bad material through a new renderer, so logging per renderer
  // or per lookup would raise the count below.
  for (int i = 0; i < 2; ++i) {
    MeshRenderer* r = renderer("Bad", "BadFur");
    ASSERT_NE(r->shared_material(), nullptr);
    EXPECT_FALSE(r->shared_material()->main_texture);
    EXPECT_EQ(r->shared_material()->color, vec4(1.0f));
    EXPECT_EQ(renderer("None", "")->shared_material(), nullptr);
  }
  int lines = 0;
  // Each matching line adds one, as the comparison converts to 0 or 1; other log lines are
  // ignored.
  for (const auto& l : w.log.lines()) lines += l.find("material \"BadFur\"") != std::string::npos;
  EXPECT_EQ(lines, 2);  // one for the texture, one for the colour
}

TEST_F(RenderStateTest, ShadowModesAreChoicesInSceneFiles) {
  struct Case {
    const char* value;
    ShadowMode mode;
  };
  const Case cases[] = {
      {"none", ShadowMode::None}, {"hard", ShadowMode::Hard}, {"soft", ShadowMode::Soft}};
  for (const auto& c : cases) {
    // The value is pasted between the JSON quotes as it is, so a case must not need escaping.
    auto doc = Json::parse(
        R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "fields": {"shadows": ")" +
        std::string(c.value) + R"("}}]}]})");
    SceneDesc desc;
    std::string error;
    ASSERT_TRUE(parse_scene_json(w.content, doc, "x.json", desc, error)) << error;
    auto roots = instantiate_scene(*w.world, desc);
    EXPECT_EQ(roots[0]->get_component<Light>()->shadows, c.mode) << c.value;
  }
  SceneDesc desc;
  std::string error;
  auto bad = Json::parse(
      R"({"objects": [{"name": "Sun", "components": [{"type": "Light", "fields": {"shadows": "medium"}}]}]})");
  // A wrong choice already fails in parsing, before any object is made, and the error gives the
  // path to the field.
  EXPECT_FALSE(parse_scene_json(w.content, bad, "x.json", desc, error));
  EXPECT_EQ(error,
            "x.json: /objects/0/components/0/fields/shadows: expected one of: none, hard, soft");
}

TEST_F(RenderStateTest, ParticleEffectsPlayStopAndEndAfterTheirDuration) {
  auto* zone = w.world->create_object("Zone")->add_component<ParticleEffect>();
  // The effect plays from the moment it is added, with no call to play().
  EXPECT_TRUE(zone->is_playing());
  zone->stop();
  w.seconds(1.0);
  EXPECT_FALSE(zone->is_playing());
  zone->loop = false;
  zone->duration = 0.5f;
  zone->play();
  // The checks at 0.4 s and 0.6 s stand on either side of the 0.5 s duration, clear of rounding to
  // whole frames.
  w.seconds(0.4);
  EXPECT_TRUE(zone->is_playing());
  w.seconds(0.2);
  EXPECT_FALSE(zone->is_playing());
}

TEST_F(RenderStateTest, TheCameraOnScreenIsTheActiveOneOfHighestDepth) {
  auto* menu = w.world->create_object("BackCamera")->add_component<Camera>();
  auto* play = w.world->create_object("MainCamera")->add_component<Camera>();
  play->depth = 1.0f;
  EXPECT_EQ(Camera::on_screen(*w.world), play);
  play->object().set_active(false);  // the cat's death turns the play camera off
  EXPECT_EQ(Camera::on_screen(*w.world), menu);
  // Disabling the component takes a camera out just as deactivating its object does; with none
  // left the answer is null.
  menu->set_enabled(false);
  EXPECT_EQ(Camera::on_screen(*w.world), nullptr);
}

}  // namespace
}  // namespace pq

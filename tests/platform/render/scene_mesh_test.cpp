/*
 * Builds scene meshes from tiny worlds and checks where triangles and sprites land, which colour
 * they get and when they are left out. Tests set up objects, call build_scene_mesh and read the
 * opaque, debug or sprite list it fills. Several reuse one SceneMesh for a second build and count
 * on that build replacing the earlier contents. Changes made to objects between builds must show
 * in the next one without a frame being run.
 */
#include "platform/render/scene_mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/render/mesh_toggle.h"
#include "platform/ui/rect.h"
#include "platform/ui/world_canvas.h"
#include "test_world.h"

namespace pq {
namespace {

// The box starts inside out so that the first point sets both ends. An empty list leaves min above
// max, so check that there are vertices before using the result.
struct Bounds {
  vec3 min{1e9f};
  vec3 max{-1e9f};
};

Bounds bounds(const std::vector<SceneVertex>& v) {
  Bounds b;
  for (const auto& p : v) {
    b.min = glm::min(b.min, p.position);
    b.max = glm::max(b.max, p.position);
  }
  return b;
}

void expect_near(vec3 a, vec3 b, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " axis " << i;
}

// Each case puts one object in an empty world and says where its triangles
// land. Debug shapes (colliders, triggers, controllers) must draw in the
// debug view only, never by default.
TEST(SceneMeshTest, EachDrawableLandsWhereItsShapeIs) {
  // `debug` and `expect` together pick the list that must be filled: opaque, debug, or neither
  // when there are no bounds.
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
    bool debug;  // a debug shape: only in the debug view, see-through; no bounds: nothing drawn
    std::optional<Bounds> expect;
  } cases[] = {
      {"cube stand-in, moved and scaled",
       [](GameObject& o) {
         o.set_position({2, 0, 0});
         o.set_local_scale(vec3(2.0f));
         o.add_component<MeshRenderer>()->mesh.name = "cat_mesh";
       },
       false, Bounds{{1, -1, -1}, {3, 1, 1}}},
      {"sphere stand-in by its mesh name",
       [](GameObject& o) { o.add_component<MeshRenderer>()->mesh.name = "ball_sphere"; }, false,
       Bounds{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}},
      {"box collider",
       [](GameObject& o) {
         // Half of size (4, 1, 2) is (2, 0.5, 1), so at y = -0.5 the box spans y from -1 to 0.
         o.set_position({0, -0.5f, 0});
         o.add_component<BoxCollider>()->size = {4, 1, 2};
       },
       true, Bounds{{-2, -1, -1}, {2, 0, 1}}},
      {"trigger",
       [](GameObject& o) {
         auto* c = o.add_component<SphereCollider>();
         c->is_trigger = true;
         c->radius = 2.0f;
       },
       true, Bounds{{-2, -2, -2}, {2, 2, 2}}},
      {"character controller capsule",
       [](GameObject& o) {
         // The height includes the round ends: centre y 0.5 with height 1 gives 0 to 1, and the
         // radius gives x from 0.7 to 1.3.
         o.set_position({1, 0, 0});
         auto* cc = o.add_component<CharacterController>();
         cc->radius = 0.3f;
         cc->height = 1.0f;
         cc->center = {0, 0.5f, 0};
       },
       true, Bounds{{0.7f, 0, -0.3f}, {1.3f, 1, 0.3f}}},
      {"inactive object",
       [](GameObject& o) {
         o.add_component<MeshRenderer>();
         o.set_active(false);
       },
       false, std::nullopt},
      {"disabled renderer", [](GameObject& o) { o.add_component<MeshRenderer>()->hide(); }, false,
       std::nullopt},
      {"mesh toggled off",
       [](GameObject& o) {
         // The hiding goes through the separate toggle component here, not through the renderer's
         // own hide().
         o.add_component<MeshRenderer>();
         o.add_component<MeshToggle>()->hide();
       },
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the bounds to this one object.
    test::TestWorld w;
    c.make(*w.world->create_object("Thing"));
    SceneMesh mesh;
    build_scene_mesh(*w.world, mesh);
    EXPECT_TRUE(mesh.debug.empty()) << c.name << ": debug shapes drawn by default";
    // After a default build the opaque list is filled only for cases that are not debug shapes and
    // expect bounds.
    EXPECT_EQ(mesh.opaque.empty(), c.debug || !c.expect) << c.name;

    build_scene_mesh(*w.world, mesh, {.debug = true});
    // The debug view adds shapes without moving any: a solid case must still fill only the opaque
    // list, a debug case only the debug list.
    const auto& drawn = c.debug ? mesh.debug : mesh.opaque;
    const auto& other = c.debug ? mesh.opaque : mesh.debug;
    EXPECT_TRUE(other.empty()) << c.name;
    if (!c.expect) {
      EXPECT_TRUE(drawn.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(drawn.empty()) << c.name;
    // The lists hold plain triangles, three vertices each, with no index list.
    EXPECT_EQ(drawn.size() % 3, 0u) << c.name;
    Bounds b = bounds(drawn);
    expect_near(b.min, c.expect->min, c.name);
    expect_near(b.max, c.expect->max, c.name);
    // Comparing the two truth values checks both ways: debug vertices must be see-through, and
    // opaque ones must not be.
    for (const auto& v : drawn) EXPECT_EQ(c.debug, v.color.a < 1.0f) << c.name;
  }
}

TEST(SceneMeshTest, RenderersTheCallerDrawsAreLeftOut) {
  test::TestWorld w;
  w.world->create_object("Cat")->add_component<MeshRenderer>()->mesh.name = "cat_mesh";
  w.world->create_object("Rock")->add_component<MeshRenderer>()->mesh.name = "rock_mesh";
  SceneMesh mesh;
  build_scene_mesh(*w.world, mesh);
  size_t both = mesh.opaque.size();
  build_scene_mesh(*w.world, mesh,
                   {.drawn_elsewhere = [](const MeshRenderer& r) { return r.mesh.name == "cat_mesh"; }});
  EXPECT_EQ(mesh.opaque.size() * 2, both);  // two cubes, one left
}

TEST(SceneMeshTest, RendererColourComesFromItsMaterialOrItsTextureName) {
  test::TestWorld w(PQ_FIXTURES_DIR "/media");
  auto* r = w.world->create_object("Cat")->add_component<MeshRenderer>();
  r->material.name = "CatFur";  // white, textured cat_grey
  SceneMesh mesh;
  build_scene_mesh(*w.world, mesh);
  ASSERT_FALSE(mesh.opaque.empty());
  // With a white material the colour is made from the texture's name; the next check makes sure
  // that two names do not simply share one colour.
  EXPECT_EQ(mesh.opaque[0].color, color_of_name("cat_grey"));
  EXPECT_NE(color_of_name("cat_grey"), color_of_name("cat_ginger"));

  r->shared_material()->color = {1, 0, 0, 1};
  build_scene_mesh(*w.world, mesh);
  // Once the material has a colour of its own, that colour comes through unchanged, although the
  // texture is still named.
  EXPECT_EQ(mesh.opaque[0].color, vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace pq

namespace pq {
namespace {

// The bar over the cat: a world-space canvas at its object, one canvas unit
// a centimetre (scale 0.01); the panel behind, the bar filled from the left.
TEST(SceneMeshTest, WorldSpaceCanvasImagesBecomeSpritesAtTheirObject) {
  test::TestWorld w;
  GameObject* cat = w.world->create_object("Cat");
  cat->set_position({3, 0, 1});
  GameObject* canvas = w.world->create_object("Canvas");
  canvas->set_parent(cat);
  // Local values are set after parenting, so they count from the cat: (3, 0, 1) plus (0, 1.2, 0)
  // is the canvas centre expected below.
  canvas->set_local_position({0, 1.2f, 0});
  canvas->set_local_scale(vec3(0.01f));
  auto* c = canvas->add_component<Canvas>();
  c->world_space = true;
  canvas->add_component<Rect>()->size = {120, 20};
  canvas->add_component<Image>()->color = {0, 0, 0, 0.5f};
  GameObject* bar = w.world->create_object("Bar");
  bar->set_parent(canvas);
  auto* r = bar->add_component<Rect>();
  // With anchor and pivot both at the left middle, x = 10 is the gap between the two left edges. A
  // bar 100 wide in a panel 120 wide then leaves 10 on the right as well.
  r->anchor = {0, 0.5f};
  r->pivot = {0, 0.5f};
  r->anchored_position = {10, 0};
  r->size = {100, 10};
  auto* fill = bar->add_component<Image>();
  fill->set_fill_amount(0.25f);
  SceneMesh mesh;
  SceneMeshOptions options;
  // Canvas sprites enter the mesh only through this callback, run anew in each build. It captures
  // the world by reference, so the options must not be used after the world is gone.
  options.more_sprites = [&](std::vector<SceneSprite>& out) { append_world_canvas_sprites(*w.world, out); };
  build_scene_mesh(*w.world, mesh, options);
  ASSERT_EQ(mesh.sprites.size(), 2u);
  // The parent's image comes before its child's, so drawing in list order puts the bar on top of
  // the panel.
  const SceneSprite& back = mesh.sprites[0];
  const SceneSprite& front = mesh.sprites[1];
  expect_near(back.center, {3, 1.2f, 1}, "canvas centre");
  // The canvas scale turns units into metres: 120 by 20 at 0.01 is 1.2 by 0.2.
  EXPECT_NEAR(back.size.x, 1.2f, 1e-5f);
  EXPECT_NEAR(back.size.y, 0.2f, 1e-5f);
  EXPECT_FALSE(back.round);
  // The bar starts 10 units in from the panel's left edge (-60): its centre is at -50 + 50.
  EXPECT_NEAR(front.offset.x, 0.0f, 1e-5f);
  // The sprite keeps its full width of 1.0 when a quarter full; the filled share travels
  // separately in `fill`.
  EXPECT_NEAR(front.size.x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(front.fill, 0.25f);

  // Deactivating the canvas object removes the bar's sprite too, since the bar is its child.
  canvas->set_active(false);  // hidden until the game shows it
  build_scene_mesh(*w.world, mesh, options);
  EXPECT_TRUE(mesh.sprites.empty());
  // The canvas is switched on again first, so the empty list below can only come from world_space
  // being false.
  canvas->set_active(true);
  c->world_space = false;  // a screen canvas is the HUD's
  build_scene_mesh(*w.world, mesh, options);
  EXPECT_TRUE(mesh.sprites.empty());
}

TEST(SceneMeshTest, PlayingParticleEffectsSparkRoundTheirObject) {
  test::TestWorld w;
  GameObject* o = w.world->create_object("Fx");
  o->set_position({0, 0, 5});
  auto* fx = o->add_component<ParticleEffect>();
  // Let the effect run for a while before its sprites are read.
  w.frames(10);
  SceneMesh mesh;
  build_scene_mesh(*w.world, mesh);
  ASSERT_FALSE(mesh.sprites.empty());
  for (const SceneSprite& s : mesh.sprites) {
    EXPECT_TRUE(s.round);
    // This is the distance from the vertical line through the object, which stands at z = 5;
    // height is checked separately.
    EXPECT_LT(glm::length(vec2(s.center.x, s.center.z - 5)), 1.0f);
    EXPECT_GE(s.center.y, 0.0f);
  }
  // A scaled effect spreads its ring and its sparks by that scale.
  o->set_local_scale(vec3(2.0f));
  SceneMesh big;
  // No frame runs between the two builds, so both show the same moment and sprites can be compared
  // by index. One 0.4 away in the first must be 0.8 away in the second.
  build_scene_mesh(*w.world, big);
  ASSERT_EQ(big.sprites.size(), mesh.sprites.size());
  for (size_t i = 0; i < big.sprites.size(); ++i) {
    EXPECT_NEAR(glm::length(big.sprites[i].center - vec3(0, 0, 5)),
                2.0f * glm::length(mesh.sprites[i].center - vec3(0, 0, 5)), 1e-4f);
    EXPECT_FLOAT_EQ(big.sprites[i].size.x, 2.0f * mesh.sprites[i].size.x);
  }
  fx->stop();
  build_scene_mesh(*w.world, mesh);
  EXPECT_TRUE(mesh.sprites.empty());
}

}  // namespace
}  // namespace pq

#include "platform/render/scene_mesh.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_toggle.h"
#include "test_world.h"

namespace pq {
namespace {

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

// Each case puts one object in an empty world and says where its triangles land.
TEST(SceneMeshTest, EachDrawableLandsWhereItsShapeIs) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
    bool translucent;  // where the triangles go; no bounds: nothing drawn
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
         o.set_position({0, -0.5f, 0});
         o.add_component<BoxCollider>()->size = {4, 1, 2};
       },
       false, Bounds{{-2, -1, -1}, {2, 0, 1}}},
      {"trigger drawn see-through",
       [](GameObject& o) {
         auto* c = o.add_component<SphereCollider>();
         c->is_trigger = true;
         c->radius = 2.0f;
       },
       true, Bounds{{-2, -2, -2}, {2, 2, 2}}},
      {"character controller capsule",
       [](GameObject& o) {
         o.set_position({1, 0, 0});
         auto* cc = o.add_component<CharacterController>();
         cc->radius = 0.3f;
         cc->height = 1.0f;
         cc->center = {0, 0.5f, 0};
       },
       false, Bounds{{0.7f, 0, -0.3f}, {1.3f, 1, 0.3f}}},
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
         o.add_component<MeshRenderer>();
         o.add_component<MeshToggle>()->hide();
       },
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    test::TestWorld w;
    c.make(*w.world->create_object("Thing"));
    SceneMesh mesh;
    build_scene_mesh(*w.world, mesh);
    const auto& drawn = c.translucent ? mesh.translucent : mesh.opaque;
    const auto& other = c.translucent ? mesh.opaque : mesh.translucent;
    EXPECT_TRUE(other.empty()) << c.name;
    if (!c.expect) {
      EXPECT_TRUE(drawn.empty()) << c.name;
      continue;
    }
    ASSERT_FALSE(drawn.empty()) << c.name;
    EXPECT_EQ(drawn.size() % 3, 0u) << c.name;
    Bounds b = bounds(drawn);
    expect_near(b.min, c.expect->min, c.name);
    expect_near(b.max, c.expect->max, c.name);
    for (const auto& v : drawn) EXPECT_EQ(c.translucent, v.color.a < 1.0f) << c.name;
  }
}

TEST(SceneMeshTest, RendererColourComesFromItsMaterialOrItsTextureName) {
  test::TestWorld w(PQ_FIXTURES_DIR "/media");
  auto* r = w.world->create_object("Cat")->add_component<MeshRenderer>();
  r->material.name = "CatFur";  // white, textured cat_grey
  SceneMesh mesh;
  build_scene_mesh(*w.world, mesh);
  ASSERT_FALSE(mesh.opaque.empty());
  EXPECT_EQ(mesh.opaque[0].color, color_of_name("cat_grey"));
  EXPECT_NE(color_of_name("cat_grey"), color_of_name("cat_ginger"));

  r->shared_material()->color = {1, 0, 0, 1};
  build_scene_mesh(*w.world, mesh);
  EXPECT_EQ(mesh.opaque[0].color, vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace pq

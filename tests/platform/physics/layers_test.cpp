#include "physics_fixture.h"

namespace pq {
namespace {

using test::PhysicsFixture;

class LayersTest : public PhysicsFixture {};

// Two controllers block each other only when each one's mask holds the
// other's layer; by default everything collides. Each case walks a lane of its own.
TEST_F(LayersTest, ControllersPassWhenEitherMaskLeavesTheOtherOut) {
  struct Case {
    const char* what;
    int32_t cat_layer, cat_mask, mate_layer, mate_mask;
    bool blocked;
  } cases[] = {
      {"defaults", 0, -1, 0, -1, true},
      {"same layer, masks hold it", 1, -1, 1, -1, true},
      {"the cat's mask leaves the mate out", 2, ~(1 << 1), 1, -1, false},
      {"the mate's mask leaves the cat out", 2, -1, 1, ~(1 << 2), false},
  };
  ground(20.0f);
  std::vector<CharacterController*> cats;
  float x = -15.0f;
  for (const Case& c : cases) {
    CharacterController* cat = controller(std::string("Cat ") + c.what, {x, 0.08f, 0});
    CharacterController* mate = controller(std::string("Mate ") + c.what, {x, 0.08f, 2});
    cat->layer = c.cat_layer;
    cat->collision_mask = c.cat_mask;
    mate->layer = c.mate_layer;
    mate->collision_mask = c.mate_mask;
    cats.push_back(cat);
    x += 10.0f;
  }
  for (int i = 0; i < 60; ++i) {
    w.frames(1);
    for (auto* cat : cats) cat->simple_move({0, 0, 3});
  }
  for (size_t i = 0; i < cats.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    float z = cats[i]->object().position().z;
    if (cases[i].blocked)
      EXPECT_NEAR(z, 2.0f - 2 * cats[i]->radius - cats[i]->skin_width, 0.05f);
    else
      EXPECT_NEAR(z, 3.0f, 0.05f);
  }
}

// A body falls through ground whose mask leaves its layer out; rays see every layer.
TEST_F(LayersTest, BodiesAndRaysFollowTheMasks) {
  GameObject* g = ground();
  g->get_component<BoxCollider>()->collision_mask = ~(1 << 3);
  GameObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  crate->get_component<BoxCollider>()->layer = 3;
  crate->add_component<RigidBody>();
  GameObject* kept = box("Kept", {3, 2, 0}, {1, 1, 1});
  kept->add_component<RigidBody>();
  w.seconds(1.5);
  EXPECT_LT(crate->position().y, -2.0f);
  EXPECT_NEAR(kept->position().y, 0.5f, 0.05f);

  RaycastHit hit;
  EXPECT_TRUE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.object.get(), g);
}

// What stands on a layer of its own still meets the bodies: a crate lands on
// ground of layer 4, and a wall and a controller of layer 5 moved into
// resting crates push them.
TEST_F(LayersTest, BodiesMeetWhatStandsOnOtherLayers) {
  GameObject* g = ground(20.0f);
  g->get_component<BoxCollider>()->layer = 4;
  GameObject* falling = box("Falling", {-10, 3, 0}, {1, 1, 1});
  falling->add_component<RigidBody>();
  GameObject* crate_a = box("CrateA", {0, 0.5f, 0}, {1, 1, 1});
  crate_a->add_component<RigidBody>();
  GameObject* crate_b = box("CrateB", {0, 0.5f, 10}, {1, 1, 1});
  crate_b->add_component<RigidBody>();
  GameObject* wall = box("Wall", {6, 1, 0}, {1, 2, 2});
  wall->get_component<BoxCollider>()->layer = 5;
  CharacterController* cat = controller("Cat", {6, 0, 10});
  cat->layer = 5;
  w.seconds(1.0);
  EXPECT_NEAR(falling->position().y, 0.5f, 0.05f);
  vec3 rest_a = crate_a->position(), rest_b = crate_b->position();
  wall->set_position({0.8f, 1, 0});  // into each crate's side
  cat->object().set_position({0.6f, 0, 10});
  w.seconds(0.5);
  EXPECT_LT(crate_a->position().x, rest_a.x - 0.1f) << "wall";
  EXPECT_LT(crate_b->position().x, rest_b.x - 0.1f) << "controller";
}

TEST_F(LayersTest, ALayerOutOfRangeIsLoggedOnceAndTakenAsZero) {
  ground();
  GameObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  crate->get_component<BoxCollider>()->layer = 40;
  crate->add_component<RigidBody>();
  w.seconds(1.5);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.05f);
  int lines = 0;
  for (const auto& l : w.log.lines()) lines += l.find("layer 40 is not between 0 and 31") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace pq

/*
 * Checks what survives a scene change, how prefab overrides land, how an async load advances and
 * how a failed load leaves the world untouched. Tests load Alpha at once with load_now, request a
 * second scene if they need one, then step the world with w.frames, because requested loads take
 * effect only as frames run. Objects looked up by name and lines in the log serve as evidence.
 */
#include <gtest/gtest.h>

#include "platform/runtime/debug_components.h"
#include "test_world.h"

namespace pq {
namespace {

struct SceneManagerTest : ::testing::Test {
  test::TestWorld w;
  // Refers into w.world, so w must stay declared above it: members are initialised in declaration
  // order.
  SceneManager& scenes = w.world->scenes();
};

TEST_F(SceneManagerTest, LoadAtTheEndOfTheFrameKeepsOnlyKeepAliveObjects) {
  ASSERT_TRUE(scenes.load_now("Alpha"));
  GameObject* made_at_run_time = w.world->create_object("Spawned");
  // A ref turns false once its object is destroyed, where a raw pointer would dangle and could not
  // be tested.
  ObjectRef keeper(w.world->find("Keeper"));
  ObjectRef cat(w.world->find("Cat"));
  ObjectRef spawned(made_at_run_time);

  scenes.load("Beta");
  EXPECT_TRUE(cat);  // nothing changes before the end of the frame
  w.frames(1);
  EXPECT_EQ(scenes.current(), "Beta");
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(cat);
  EXPECT_FALSE(spawned);
  EXPECT_NE(w.world->find("Dog"), nullptr);
  // The keeper went on counting frames across the change.
  w.frames(2);
  EXPECT_EQ(w.store.get_int("keeper_frames"), 3);
}

TEST_F(SceneManagerTest, PrefabInstanceTakesOverridesAndKeepsTheRest) {
  ASSERT_TRUE(scenes.load_now("Alpha"));
  GameObject* crate = w.world->find("Crate1");
  ASSERT_NE(crate, nullptr);
  auto* mover = crate->get_component<AxisMover>();
  EXPECT_FLOAT_EQ(mover->speed, 5.0f);
  EXPECT_EQ(mover->horizontal, "CrateX");
  EXPECT_EQ(crate->tag(), "Prop");
  EXPECT_NEAR(w.world->find("Crate1/Lid")->position().x, 4.0f, 1e-6);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressThenDone) {
  ASSERT_TRUE(scenes.load_now("Alpha"));
  auto load = scenes.load_async("Beta");
  EXPECT_FALSE(load->done());
  EXPECT_FLOAT_EQ(load->progress(), 0.0f);
  w.frames(1);
  EXPECT_FALSE(load->done());
  // Progress waits at 0.9 while Alpha is still up; the swap comes with the second frame.
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_NE(w.world->find("Cat"), nullptr);
  w.frames(1);
  EXPECT_TRUE(load->done());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(w.world->find("Cat"), nullptr);
  EXPECT_NE(w.world->find("Dog"), nullptr);
}

TEST_F(SceneManagerTest, UnknownOrBadScenesChangeNothing) {
  ASSERT_TRUE(scenes.load_now("Alpha"));
  scenes.load("Gamma");
  auto load = scenes.load_async("Gamma");
  w.frames(3);
  // A good async load is done after two frames, so three are enough to show that this one does not
  // finish.
  EXPECT_FALSE(load->done());
  EXPECT_TRUE(w.log.contains("scene load: unknown scene \"Gamma\""));

  scenes.load("Broken");
  w.frames(1);
  EXPECT_EQ(scenes.current(), "Alpha");
  EXPECT_NE(w.world->find("Cat"), nullptr);
  EXPECT_EQ(w.world->find("Half"), nullptr);  // never half-loaded
  EXPECT_TRUE(w.log.contains("unknown component type \"Nope\""));
}

}  // namespace
}  // namespace pq

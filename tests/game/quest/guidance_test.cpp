/*
 * Checks the guidance around quests: zones that switch the arrow, the arrow's aim, the sound
 * setting and the zone that hides the joystick. Zone handlers are called directly with the object
 * that enters, so no test depends on physics to bring the two together.
 */
#include <gtest/gtest.h>

#include "game/core/keys.h"
#include "game/hub_fixture.h"
#include "game/quest/arrow_zones.h"
#include "game/quest/trigger_script.h"

namespace pq {
namespace {

TEST(GuidanceTest, ArrowZonesReactToTheCatOnly) {
  // Quest 9 starts with the arrow shown, which gives the off zone something to hide.
  test::Hub h([](Store& s) { s.set_int(keys::curr_quest, 9); });
  GameObject* dog = h.world->create_object("Dog");
  dog->set_tag("Enemy");
  auto* off = h.at("ArrowOff").get_component<arrow_off_quest>();
  auto* on = h.at("ArrowOn").get_component<arrow_on_quest>();
  off->on_trigger_enter(*dog);
  EXPECT_TRUE(h.active("Arrow"));
  off->on_trigger_enter(h.at("Cat"));
  EXPECT_FALSE(h.active("Arrow"));
  // Tried while the arrow is hidden, so a zone that answered to the dog would show it.
  on->on_trigger_enter(*dog);
  EXPECT_FALSE(h.active("Arrow"));
  on->on_trigger_enter(h.at("Cat"));
  EXPECT_TRUE(h.active("Arrow"));

  // The arrow turns to its target every frame.
  h.frames(1);
  vec3 to_house = glm::normalize(h.at("House").position() - h.at("Arrow").position());
  EXPECT_NEAR(glm::dot(h.at("Arrow").forward(), to_house), 1.0f, 1e-4);

  h.world->destroy(&h.at("Arrow"));
  // A frame passes so that the arrow is really gone while the zone still refers to it.
  h.frames(1);
  on->on_trigger_enter(*h.world->find("Cat"));  // a destroyed arrow: nothing, no crash
}

TEST(GuidanceTest, SoundOffSilencesCompletionButNothingElse) {
  test::Hub h([](Store& s) { s.set_int(keys::Sound, 1); });
  // The first quest asks for two pieces of meat, so the second one completes it.
  h.quest().RemaningFood(food_code::meat);
  h.quest().RemaningFood(food_code::meat);
  EXPECT_EQ(h.sounds("success"), 0);
  EXPECT_EQ(h.quest().LevelID, 1);
  EXPECT_EQ(h.store.get_int(keys::totalplayedquests), 1);
  EXPECT_NEAR(h.fill("Quest/ExpBar"), 0.4f, 1e-6);
}

TEST(GuidanceTest, TriggerZoneHidesTheJoystickForTheCat) {
  test::Hub h;
  // Brings up the controls, so that the joystick is visible before anything enters the zone.
  h.gm().ShowCanvas();
  GameObject* zone = h.world->create_object("Zone");
  auto* trigger = zone->add_component<TriggerScript>();
  h.frames(1);
  trigger->on_trigger_enter(h.at("Mate"));
  EXPECT_TRUE(h.active("Controls/Joystick"));
  trigger->on_trigger_enter(h.at("Cat"));
  EXPECT_FALSE(h.active("Controls/Joystick"));
  // Counted after both entries, so the mate's made no sound.
  EXPECT_EQ(h.sounds("success"), 1);
}

}  // namespace
}  // namespace pq

/*
 * Tests carrying a gift from pick to delivery, and the house door that switches objects for the
 * cat. Picking parents the gift to the cat's model, shows the destination and aims the arrow at
 * it. Dropping delivers only while the static flag gift_pick_drop::pick is set, which the cat's
 * presence in a zone does. That flag outlives a scene, so the Scene fixture clears it before
 * loading.
 */
#include "game/interactions/gift.h"

#include "game/quest/arow.h"
#include "meadow.h"
#include "platform/physics/character_controller.h"

namespace pq::test {
namespace {

TEST(GiftTest, PickCarriesTheGiftAndShowsTheWay) {
  Meadow m;
  m.walk_to("Gift");
  EXPECT_TRUE(m.shown("UI/GiftPick"));
  m.press("UI/GiftPick");
  // The path itself is a check: the gift is found under the model only once it has been parented
  // there.
  GameObject& gift = m.at("Cat/Model/Gift");
  EXPECT_EQ(gift.position(), m.at("Cat/Model/PickPoint").position());
  EXPECT_EQ(m.cat_state(), "DrinkShort");
  EXPECT_TRUE(m.shown("UI/GiftDrop"));
  EXPECT_FALSE(m.joystick());
  EXPECT_TRUE(m.shown("Destination"));
  EXPECT_EQ(m.on<arow>("Arrow").target.get(), &m.at("Destination"));
  m.seconds(2.05);
  EXPECT_TRUE(m.joystick());
}

// The guidance arrow is display: without one the gift is still carried and
// the joystick still comes back.
TEST(GiftTest, PickWithoutAnArrowStillGivesTheJoystickBack) {
  Meadow m;
  m.world->destroy(&m.at("Arrow"));
  // Lets the arrow's removal finish before the pick looks for one.
  m.frames(1);
  m.walk_to("Gift");
  m.press("UI/GiftPick");
  EXPECT_FALSE(m.gone("Cat/Model/Gift"));
  EXPECT_FALSE(m.joystick());
  m.seconds(2.05);
  EXPECT_TRUE(m.joystick());
  EXPECT_TRUE(m.logged("no guidance arrow (arow) in the scene"));
}

TEST(GiftTest, DropDeliversOnlyInsideAZoneAndCountsOnlyInTheGiftQuest) {
  for (int32_t quest : {3, 5}) {
    SCOPED_TRACE(quest);
    Meadow m;
    m.quest().LevelID = quest;
    m.quest().value1 = 5;
    m.walk_to("Gift");
    m.press("UI/GiftPick");
    m.place("Cat", m.at("Destination").position() + vec3(4, 0, 0));  // just outside
    m.press("UI/GiftDrop");
    // The button staying visible means the drop was refused and can be tried again.
    EXPECT_TRUE(m.shown("UI/GiftDrop"));
    EXPECT_EQ(m.quest().value1, 5);

    m.walk_to("Destination");
    EXPECT_TRUE(gift_pick_drop::pick);
    EXPECT_TRUE(m.logged("collide"));
    // Switched on by hand, so that the delivery hiding it can be seen.
    m.at("UI/Drop").set_active(true);
    m.press("UI/GiftDrop");
    EXPECT_FALSE(m.shown("UI/GiftDrop"));
    EXPECT_FALSE(m.shown("UI/Drop"));
    EXPECT_EQ(m.quest().value1, quest == 3 ? 4 : 5);
    EXPECT_EQ(m.logged("gift_drop"), quest == 3);
    EXPECT_FALSE(m.shown("Arrow"));
    GameObject& gift = m.at("Gift");  // back at the root, where the cat stands
    EXPECT_EQ(gift.position(), m.at("Cat").position());
    // Counted from the drop: the gift is still there at 2.9 s and gone by 3.1 s.
    m.seconds(2.9);
    EXPECT_FALSE(m.gone("Gift"));
    m.seconds(0.2);
    EXPECT_TRUE(m.gone("Gift"));
  }
}

TEST(GiftTest, AnyColliderLeavingAZoneClearsTheFlagUntilTheCatsNextStep) {
  Meadow m;
  // Normally a pick reveals the destination; here no gift is carried, so the test does it.
  m.at("Destination").set_active(true);
  m.walk_to("Destination");
  EXPECT_TRUE(gift_pick_drop::pick);
  // The cat's pair ends silently (a disabled collider): only the creature leaves.
  m.on<CharacterController>("Cat").set_enabled(false);
  m.walk_to("Destination", "Wolf");
  m.place("Wolf", {0, 0, -50});
  EXPECT_FALSE(gift_pick_drop::pick);
  m.on<CharacterController>("Cat").set_enabled(true);
  m.frames(4);
  EXPECT_TRUE(gift_pick_drop::pick);
}

TEST(GiftTest, TheHouseZoneSwitchesItsObjectsForTheCatOnly) {
  Meadow m;
  // The wolf goes first, while the curtain is still showing, so a switch made for any collider
  // would be caught.
  m.walk_to("HouseDoor", "Wolf");
  EXPECT_TRUE(m.shown("House/Curtain"));
  m.walk_to("HouseDoor");
  EXPECT_TRUE(m.shown("House/Lamp"));
  EXPECT_TRUE(m.shown("House/Rug"));
  EXPECT_FALSE(m.shown("House/Curtain"));
}

}  // namespace
}  // namespace pq::test

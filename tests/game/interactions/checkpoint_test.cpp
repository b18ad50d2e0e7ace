#include "game/interactions/direction_checkpoint.h"
#include "meadow.h"
#include "platform/anim/clip_player.h"
#include "platform/physics/character_controller.h"

namespace pq::test {
namespace {

TEST(CheckpointTest, APlainCheckpointActsOnThePressSwitchesAtOnceAndRevealsTheNext) {
  Meadow m;
  m.walk_to("Chain/Plain");
  EXPECT_TRUE(m.shown("UI/Action"));
  EXPECT_EQ(m.on<DirectionCheckpoint>("Chain/Plain").Player.get(), &m.at("Cat"));
  m.press("UI/Action");
  EXPECT_FALSE(m.shown("UI/Action"));
  EXPECT_TRUE(m.shown("Props/P1"));
  EXPECT_FALSE(m.shown("Props/P2"));
  EXPECT_EQ(m.sounds("purr"), 2);  // in the middle of a chain it sounds twice
  EXPECT_EQ(m.cat_state(), "cat_sit");
  EXPECT_TRUE(m.shown("Chain/Drinking"));
  EXPECT_FALSE(m.joystick());
  m.seconds(2.05);
  EXPECT_TRUE(m.joystick());
  EXPECT_FALSE(m.gone("Chain/Plain"));  // not the last: stays to act again

  // Leaving takes the listener off: the button does nothing for it now.
  m.walk_away();
  EXPECT_FALSE(m.shown("UI/Action"));
  m.at("UI/Action").set_active(true);
  m.press("UI/Action");
  EXPECT_EQ(m.sounds("purr"), 2);
}

// A cat whose collider was switched off leaves without a leave; entering
// again must not add a second listener, so one press acts once.
TEST(CheckpointTest, EnteringTwiceWithoutALeaveListensOnce) {
  Meadow m;
  m.walk_to("Chain/Plain");
  auto& collider = m.on<CharacterController>("Cat");
  collider.set_enabled(false);
  m.frames(2);
  collider.set_enabled(true);
  m.frames(4);
  EXPECT_EQ(m.on<Button>("UI/Action").listener_count(), 1u);
  m.press("UI/Action");
  EXPECT_EQ(m.sounds("purr"), 2);  // one action: two purrs in the middle of a chain
}

TEST(CheckpointTest, ADrinkingCheckpointLightsTheCatsBarAndCountsInTheDrinkQuest) {
  for (int32_t quest : {2, 6}) {
    SCOPED_TRACE(quest);
    Meadow m;
    m.quest().LevelID = quest;
    m.quest().waterValue = 5;
    m.at("Chain/Drinking").set_active(true);
    m.walk_to("Chain/Drinking");  // no button: acts on entry
    EXPECT_TRUE(m.shown("Cat/Canvas"));
    EXPECT_EQ(m.on<Image>("Cat/Canvas/Frame/Bar").color, vec4(0, 0, 1, 1));
    EXPECT_EQ(m.quest().waterValue, quest == 2 ? 4 : 5);
    auto& clips = m.on<ClipPlayer>("Cat/Model");
    EXPECT_EQ(clips.current(2), "cat_sit");
    EXPECT_TRUE(m.shown("Chain/Eating"));
    EXPECT_FALSE(m.shown("Props/D1"));
    m.seconds(0.62);
    EXPECT_TRUE(m.shown("Props/D1"));
    m.seconds(2.4);
    EXPECT_FALSE(m.shown("Cat/Canvas"));
    EXPECT_FLOAT_EQ(m.on<Image>("Cat/Canvas/Frame/Bar").fill_amount(), 0.0f);
  }
}

TEST(CheckpointTest, ALastEatingCheckpointGoesBeforeItsItemsSwitch) {
  for (int32_t sound : {0, 1}) {
    SCOPED_TRACE(sound);
    Meadow m;
    m.store.set_int(keys::Sound, sound);
    m.at("Chain/Eating").set_active(true);
    m.walk_to("Chain/Eating");
    EXPECT_EQ(m.sounds("purr"), 1);  // its own sound ignores the setting
    EXPECT_EQ(m.sounds("success"), sound == 0 ? 1 : 0);
    m.seconds(0.9);
    EXPECT_FALSE(m.gone("Chain/Eating"));
    m.seconds(0.2);
    EXPECT_TRUE(m.gone("Chain/Eating"));
    m.seconds(3);
    EXPECT_FALSE(m.shown("Props/E1"));  // the 3 s ItemChange went with it
    EXPECT_TRUE(m.joystick());          // the manager's 4 s call still ran
  }
}

TEST(CheckpointTest, ALastDrinkingCheckpointSwitchesItsItemsBeforeItGoes) {
  Meadow m;
  m.walk_to("LastDrink");
  m.seconds(0.7);
  EXPECT_TRUE(m.shown("Props/L1"));
  m.seconds(0.4);
  EXPECT_TRUE(m.gone("LastDrink"));
}

TEST(CheckpointTest, ARemainsZoneEatsOnceAndSharesTheButtonWithACheckpoint) {
  Meadow m;
  m.walk_to("Food");
  m.walk_away();
  // The plain checkpoint's listener and the zone's on the same button: the
  // cat's pair with the checkpoint ends silently, so it never leaves it.
  m.walk_to("Chain/Plain");
  m.on<CharacterController>("Cat").set_enabled(false);
  m.walk_to("BodyZone");
  m.on<CharacterController>("Cat").set_enabled(true);
  m.frames(4);
  EXPECT_TRUE(m.shown("UI/Action"));
  m.press("UI/Action");
  EXPECT_TRUE(m.shown("Bones/A"));
  EXPECT_TRUE(m.shown("Bones/B"));
  EXPECT_FALSE(m.at("Food").active_self());
  EXPECT_EQ(m.cat_state(), "cat_eat");
  EXPECT_TRUE(m.shown("Props/P1"));  // the checkpoint acted on the same press
  m.frames(1);
  EXPECT_TRUE(m.gone("BodyZone"));
  EXPECT_EQ(m.on<Button>("UI/Action").listener_count(), 1u);  // the plain checkpoint's
}

TEST(CheckpointTest, ARemainsZoneNeedsTwoObjectsToShow) {
  Meadow m;
  m.gm().DeathBodyObject.pop_back();
  m.walk_to("Food");
  m.walk_to("BodyZone");
  m.press("UI/Action");
  EXPECT_FALSE(m.shown("Bones/A"));
  EXPECT_TRUE(m.at("Food").active_self());
  EXPECT_FALSE(m.gone("BodyZone"));
  EXPECT_TRUE(
      m.logged("DeatBodyPick (BodyZone): GameManager.DeathBodyObject needs two set entries"));
}

}  // namespace
}  // namespace pq::test

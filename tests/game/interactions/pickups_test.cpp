/*
 * Tests the things the cat collects or bumps: water spots, health pickups, coins and score props.
 * Each test sets the quest or the cat's values, moves the cat onto the object so the triggers
 * fire, then reads the counters, store, sounds and positions. Collected health pickups and coins
 * are replaced by a copy at a spot drawn from the world's random source, which the tests script to
 * make the spot predictable. Quest counters move only in the quest that matches the object.
 */
#include "game/interactions/coins.h"
#include "game/interactions/incremnet_objects.h"
#include "meadow.h"
#include "platform/physics/rigid_body.h"

namespace pq::test {
namespace {

// Root objects named `name` (copies keep their source's name).
std::vector<GameObject*> roots_named(Meadow& m, const std::string& name) {
  // Looks at root objects only. After a collection, a single entry means that the original is gone
  // and just its copy remains.
  std::vector<GameObject*> out;
  for (GameObject* o : m.world->roots())
    if (o->name() == name) out.push_back(o);
  return out;
}

// ---------------------------------------------------------------------------
// Water spots

TEST(WaterTest, TheDrinkButtonShowsOnlyWhileTheCatIsThirsty) {
  Meadow m;
  m.cat().water = 100.0f;
  m.on<PlayerHealthBehaviour>("Cat").set_enabled(false);  // no drain: exactly 100
  m.walk_to("Water");
  EXPECT_FALSE(m.shown("UI/Drink"));
  m.walk_away();
  m.cat().water = 99.9f;
  m.walk_to("Water");
  EXPECT_TRUE(m.shown("UI/Drink"));

  // A creature leaving hides it; it comes back only on the cat's next entry.
  m.walk_to("Water", "Wolf");
  m.place("Wolf", {0, 0, -50});
  EXPECT_FALSE(m.shown("UI/Drink"));
  // The cat is still standing in the water, so these stay steps show that staying alone does not
  // bring the button back.
  m.frames(10);
  EXPECT_FALSE(m.shown("UI/Drink"));
}

TEST(WaterTest, DrinkingFillsWaterCountsInTheDrinkQuestAndGivesTheJoystickBack) {
  for (int32_t quest : {2, 3}) {
    SCOPED_TRACE(quest);
    Meadow m;
    m.quest().LevelID = quest;
    m.quest().waterValue = 5;
    m.cat().water = 40.0f;
    m.walk_to("Water");
    m.press("UI/Drink");
    // Drinking fills to 100 whatever the level was, here from 40.
    EXPECT_EQ(m.cat().water, 100.0f);
    EXPECT_EQ(m.quest().waterValue, quest == 2 ? 4 : 5);
    EXPECT_EQ(m.cat_state(), "Drink");
    EXPECT_EQ(m.sounds("drink"), 1);
    EXPECT_FALSE(m.shown("UI/Drink"));
    EXPECT_FLOAT_EQ(m.stored_exp(), 0.1f);
    EXPECT_FLOAT_EQ(m.exp_fill(), 0.1f);
    EXPECT_FALSE(m.joystick());
    // The joystick returns between 4.45 and 4.55 s after the drink.
    m.seconds(4.45);
    EXPECT_FALSE(m.joystick());
    m.seconds(0.1);
    EXPECT_TRUE(m.joystick());
  }
}

// ---------------------------------------------------------------------------
// Health pickups

TEST(HealthPickupTest, CollectingHealsCountsAndMovesACopyToADrawnSpot) {
  struct Case {
    float health, healed;
    int spot;
    // Healing adds 20 whenever health is below 100 and is not capped, so 90 becomes 110. At 100
    // nothing is added, yet the pickup is still collected and counted.
    const char* spot_path;
  } cases[] = {{90, 110, 1, "Spots/B"}, {100, 100, 0, "Spots/A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    Meadow m;
    m.quest().LevelID = 12;
    m.quest().foodValue = 5;
    m.cat().health = c.health;
    // Fixes the next draw, so index 1 selects Spots/B and index 0 Spots/A.
    m.world->random().script({c.spot});
    m.walk_to("Health");
    EXPECT_FLOAT_EQ(m.cat().health, c.healed);
    EXPECT_EQ(m.quest().foodValue, 4);
    EXPECT_EQ(m.sounds("pickup"), 1);
    auto pickups = roots_named(m, "Health");
    ASSERT_EQ(pickups.size(), 1u);  // the collected one is gone
    EXPECT_EQ(pickups[0]->position(), m.at(c.spot_path).position());
    auto* copy = pickups[0]->get_component<incremnet_objects>();
    // The copy must carry its spot index, its kind and the list of spots, or it could not be
    // collected and moved on in its turn.
    EXPECT_EQ(copy->Currunt_pos, c.spot);
    EXPECT_TRUE(copy->health);
    EXPECT_EQ(copy->no_of_position.size(), 2u);
  }
}

// Without spots to respawn at, a pickup or coin is collected once: it pays
// and counts once, is deactivated, and the fault is logged once.
TEST(PickupTest, WithoutSpotsAPickupIsCollectedOnce) {
  struct Case {
    const char* item;
    int32_t quest;  // the quest it counts for
    const char* line;
  };
  for (const Case c : {Case{"Health", 12, "incremnet_objects (Health): no_of_position is empty"},
                       Case{"Coin", 7, "coins (Coin): GameManager.coin_no_of_position is empty"}}) {
    SCOPED_TRACE(c.item);
    Meadow m;
    // Both lists are emptied in both cases; only the item being visited matters.
    m.on<incremnet_objects>("Health").no_of_position.clear();
    m.gm().coin_no_of_position.clear();
    m.quest().LevelID = c.quest;
    m.quest().foodValue = 5;
    m.cat().health = 50.0f;
    // The second round is the real check: an item still active would pay, count and log again.
    for (int i = 0; i < 2; ++i) {
      m.walk_to(c.item);
      m.walk_away();
    }
    EXPECT_FALSE(m.at(c.item).active_self());
    EXPECT_EQ(m.quest().foodValue, 4);
    if (std::string(c.item) == "Health") {
      EXPECT_FLOAT_EQ(m.cat().health, 70.0f);
    } else {
      EXPECT_EQ(m.store.get_int(keys::TotalMoney), 10);
    }
    auto n = std::count_if(m.log.lines().begin(), m.log.lines().end(),
                           [&](const std::string& l) { return l.find(c.line) != std::string::npos; });
    EXPECT_EQ(n, 1);
  }
}

// ---------------------------------------------------------------------------
// Coins

TEST(CoinTest, ACoinAddsTenStoresAtOnceCountsAndMovesOn) {
  for (int32_t quest : {7, 0}) {
    SCOPED_TRACE(quest);
    Meadow m;
    m.quest().LevelID = quest;
    m.quest().foodValue = 5;
    m.world->random().script({0});
    m.walk_to("Coin");
    // The running score and the stored total both change on collection, with no later save needed.
    EXPECT_EQ(m.gm().T_Score, 10);
    EXPECT_EQ(m.store.get_int(keys::TotalMoney), 10);
    EXPECT_EQ(m.quest().foodValue, quest == 7 ? 4 : 5);
    EXPECT_EQ(m.sounds("coin"), 1);
    EXPECT_EQ(m.gm().coin_Currunt_pos, 0);
    auto coins = roots_named(m, "Coin");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->position(), m.at("Spots/A").position());
  }
}

TEST(CoinTest, ACoinAfterTheSuccessBoxKeepsTheBonus) {
  Meadow m;
  m.store.set_int(keys::TotalMoney, 30);
  // Score and store start equal at 30, and the success box adds 200 to the store. A coin that
  // saved a stale score plus ten would write 40 and lose the bonus; adding to the current total
  // gives 240.
  m.gm().T_Score = 30;
  m.gm().ShowSuccessBox();
  EXPECT_EQ(m.store.get_int(keys::TotalMoney), 230);
  m.walk_to("Coin");
  EXPECT_EQ(m.store.get_int(keys::TotalMoney), 240);
}

TEST(CoinTest, CoinsSpinTwoDegreesAFrame) {
  Meadow m;
  GameObject& coin = m.at("Coin");
  float before = coin.euler().y;
  m.frames(10);
  // Ten frames at two degrees make 20, measured as a difference so the starting angle does not
  // matter.
  EXPECT_NEAR(coin.euler().y - before, 20.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Score props

TEST(ScorePropTest, ABumpPushesAlongThePropsFacingAndScoresForItsQuest) {
  struct Case {
    const char* prop;
    // Each prop's other quest is the one the other prop scores in, so a prop that scored in both
    // would be caught.
    int32_t quest, other_quest, points;
  } cases[] = {{"Ball", 4, 9, 3}, {"Vase", 9, 4, 7}};
  for (const Case& c : cases) {
    for (bool own_quest : {true, false}) {
      SCOPED_TRACE(std::string(c.prop) + (own_quest ? " in its quest" : " elsewhere"));
      Meadow m;
      m.quest().LevelID = own_quest ? c.quest : c.other_quest;
      // The cat comes from the prop's side, the push still follows its facing (+X).
      m.place("Cat", m.at(c.prop).position() + vec3(0, 0, 0.8f));
      EXPECT_EQ(m.quest().counter_for_all, own_quest ? c.points : 0);
      // The sound plays in either quest; only the points depend on it.
      EXPECT_EQ(m.sounds("pickup"), 1);
      m.frames(3);
      vec3 v = m.on<RigidBody>(c.prop).velocity;
      EXPECT_NEAR(v.x, 5.0f, 1e-3f);
      EXPECT_NEAR(v.z, 0.0f, 1e-3f);
      // Bumping again scores again.
      m.walk_away();
      // Reads the prop's position afresh, because the first push has moved it. The total then
      // doubles, to 6 for the ball and 14 for the vase.
      m.place("Cat", m.at(c.prop).position());
      EXPECT_EQ(m.quest().counter_for_all, own_quest ? 2 * c.points : 0);
    }
  }
}

TEST(ScorePropTest, APushOnlyPropScoresAndSoundsNothing) {
  Meadow m;
  m.quest().LevelID = 4;
  // With this flag set the prop keeps its push but loses both score and sound, even in quest 4,
  // where the ball would otherwise give 3.
  m.on<AddForce>("Ball").ScoreRemanings = true;
  m.walk_to("Ball");
  m.frames(2);
  EXPECT_EQ(m.quest().counter_for_all, 0);
  EXPECT_EQ(m.sounds("pickup"), 0);
  EXPECT_GT(m.on<RigidBody>("Ball").velocity.x, 1.0f);
}

}  // namespace
}  // namespace pq::test

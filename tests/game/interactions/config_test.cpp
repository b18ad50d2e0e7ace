// Authoring errors: logged once with the type, the object and the field; an
// operation missing what it needs does nothing, one missing only a display
// piece skips that step.
#include "game/interactions/coins.h"
#include "game/interactions/direction_checkpoint.h"
#include "game/interactions/food_items.h"
#include "game/interactions/incremnet_objects.h"
#include "meadow.h"
#include "platform/physics/rigid_body.h"

namespace pq::test {
namespace {

// Counts the log lines that contain the text. Meadow::logged only answers whether there is at
// least one, so it would still pass if an error were repeated on every trigger step.
size_t lines_with(Meadow& m, const std::string& part) {
  return static_cast<size_t>(
      std::count_if(m.log.lines().begin(), m.log.lines().end(),
                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// Each case breaks one piece of a live scene, since the Meadow constructor has already run its
// starts. It then performs the action, checks what did or did not happen, and expects the error
// text on exactly one line.
TEST(ConfigTest, MissingPiecesAreLoggedOnceAndStopTheOperation) {
  struct Case {
    const char* what;
    std::function<void(Meadow&)> break_it;
    std::function<void(Meadow&)> act;
    const char* logged;
    std::function<void(Meadow&)> check;
  } cases[] = {
      {"food without its manager", [](Meadow& m) { m.on<food_collector>("Food").GM = nullptr; },
       [](Meadow& m) { m.walk_to("Food"); }, "food_collector (Food): GM is not set",
       [](Meadow& m) {
         // With no manager, entering the zone neither shows the eat button nor makes the item
         // current.
         EXPECT_FALSE(m.shown("UI/FoodEat"));
         EXPECT_EQ(m.gm().EnemyDeathBody.get(), nullptr);
       }},
      {"a meal on a model without an animator",
       [](Meadow& m) { m.world->destroy(m.at("Cat/Model").get_component<Animator>()); },
       [](Meadow& m) {
         m.walk_to("Food");
         m.press("UI/FoodEat");
       },
       "food_collector (Food): the cat model Cat/Model has no Animator",
       [](Meadow& m) {
         EXPECT_FALSE(m.at("Food").active_self());  // the animation is display: the meal happens
         EXPECT_FALSE(m.joystick());
       }},
      {"a meal without the experience bar", [](Meadow& m) { m.gm().exp_bar = nullptr; },
       [](Meadow& m) {
         m.cat().hunger = 50.0f;
         m.walk_to("Food");
         m.press("UI/FoodEat");
       },
       "food_collector (Food): GameManager.exp_bar is not set",
       [](Meadow& m) {
         EXPECT_TRUE(m.at("Food").active_self());  // nothing of the meal happens
         // Only an upper bound, so hunger that falls during the walk's frames still passes. A meal
         // would add 10 and end near 60.
         EXPECT_LT(m.cat().hunger, 50.0f + 1e-3f);
         EXPECT_FLOAT_EQ(m.stored_exp(), 0.0f);
       }},
      {"a drink without the experience bar", [](Meadow& m) { m.gm().exp_bar = nullptr; },
       [](Meadow& m) {
         m.cat().water = 50.0f;
         m.quest().LevelID = 2;
         m.quest().waterValue = 3;
         // Calls drink directly, so no frame runs between setting water to 50 and the check, which
         // can therefore ask for exactly 50.
         m.on<incremnet_objects>("Water").drink();
       },
       "incremnet_objects (Water): GameManager.exp_bar is not set",
       [](Meadow& m) {
         EXPECT_FLOAT_EQ(m.cat().water, 50.0f);  // neither filled nor counted
         EXPECT_EQ(m.quest().waterValue, 3);
       }},
      {"a coin with no spots", [](Meadow& m) { m.gm().coin_no_of_position.clear(); },
       [](Meadow& m) {
         // The second visit shows that the coin left play: one still active would pay again,
         // giving 20, and log again.
         m.walk_to("Coin");
         m.walk_away();
         m.walk_to("Coin");
       },
       "coins (Coin): GameManager.coin_no_of_position is empty",
       [](Meadow& m) {
         EXPECT_FALSE(m.at("Coin").active_self());  // collected once, then gone from play
         EXPECT_EQ(m.store.get_int(keys::TotalMoney), 10);
       }},
      {"a prop without a body",
       [](Meadow& m) { m.world->destroy(m.at("Ball").get_component<RigidBody>()); },
       [](Meadow& m) {
         // Quest 4 is the one the ball scores 3 points in, so a counter left at 0 shows that the
         // score was dropped along with the push.
         m.quest().LevelID = 4;
         m.walk_to("Ball");
       },
       "AddForce (Ball): no RigidBody on the prop",
       [](Meadow& m) { EXPECT_EQ(m.quest().counter_for_all, 0); }},
      {"a checkpoint without its manager",
       [](Meadow& m) { m.on<DirectionCheckpoint>("LastDrink").GM = nullptr; },
       [](Meadow& m) { m.walk_to("LastDrink"); }, "DirectionCheckpoint (LastDrink): GM is not set",
       [](Meadow& m) {
         // A working LastDrink is gone about 1.1 s after entry, so 1.5 s is long enough to prove
         // that it stays.
         m.seconds(1.5);
         EXPECT_FALSE(m.gone("LastDrink"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Meadow m;
    c.break_it(m);
    // Gives the world a frame to settle after the break, before anything acts on it.
    m.frames(1);
    c.act(m);
    c.check(m);
    EXPECT_EQ(lines_with(m, c.logged), 1u);
  }
}

TEST(ConfigTest, AHealthPickupThatIsAlsoAWaterSpotDoesBoth) {
  Meadow m;
  auto& pickup = m.on<incremnet_objects>("Health");
  pickup.water = true;
  pickup.water_btn = Ref<Button>(&m.on<Button>("UI/Drink"));
  m.cat().health = 50.0f;
  // Below 100 the cat counts as thirsty, which the water half needs to show its button. The health
  // half adds 20, taking 50 to 70.
  m.cat().water = 80.0f;
  m.walk_to("Health");
  EXPECT_FLOAT_EQ(m.cat().health, 70.0f);
  EXPECT_TRUE(m.shown("UI/Drink"));
}

}  // namespace
}  // namespace pq::test

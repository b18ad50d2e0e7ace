#include "game/interactions/food_items.h"
#include "meadow.h"
#include "platform/physics/character_controller.h"

namespace pq::test {
namespace {

TEST(FoodTest, StandingInAnItemMakesItCurrentAndAnyLeaverHidesItsButtons) {
  Meadow m;
  m.walk_to("Food");
  EXPECT_EQ(m.gm().EnemyDeathBody.get(), &m.at("Food"));
  EXPECT_TRUE(m.shown("UI/FoodEat"));
  EXPECT_TRUE(m.shown("UI/Pick"));
  EXPECT_FALSE(m.shown("UI/Eat"));  // the manager's eat button is the remains'

  // Any collider leaving hides them, not only the cat (whose pair here ends
  // silently, as a disabled collider's does).
  m.on<CharacterController>("Cat").set_enabled(false);
  m.walk_to("Food", "Wolf");
  m.place("Wolf", {0, 0, -50});
  EXPECT_FALSE(m.shown("UI/FoodEat"));
  EXPECT_FALSE(m.shown("UI/Pick"));
  m.on<CharacterController>("Cat").set_enabled(true);
  m.frames(4);
  EXPECT_TRUE(m.shown("UI/FoodEat"));

  // The last item to report the cat wins.
  m.walk_to("Apple");
  EXPECT_EQ(m.gm().EnemyDeathBody.get(), &m.at("Apple"));
  EXPECT_TRUE(m.shown("UI/AppleEat"));
}

// Each member through its own eat button: what it reports and what it adds.
TEST(FoodTest, EveryMemberEatsTheCurrentItem) {
  struct Case {
    const char* item;
    const char* eat_button;
    int32_t counting_quest;  // -1: reports nothing
    float stored_exp;
  } cases[] = {
      {"Food", "UI/FoodEat", 0, 0.2f},
      {"Apple", "UI/AppleEat", 5, 0.1f},
      {"Mushroom", "UI/MushroomEat", 10, 0.1f},
      {"Remains", "UI/Eat", -1, 0.2f},
  };
  for (const Case& c : cases) {
    for (int32_t quest : {c.counting_quest, 14}) {
      SCOPED_TRACE(std::string(c.item) + " in quest " + std::to_string(quest));
      Meadow m;
      m.quest().LevelID = quest;
      m.quest().foodValue = 5;
      m.walk_to(c.item);
      m.cat().hunger = 99.5f;
      m.press(c.eat_button);

      EXPECT_FALSE(m.at(c.item).active_self());
      EXPECT_FALSE(m.gone(c.item));  // deactivated, not destroyed
      EXPECT_FLOAT_EQ(m.cat().hunger, 109.5f);
      const bool counted = quest >= 0 && quest == c.counting_quest;
      EXPECT_EQ(m.quest().foodValue, counted ? 4 : 5);
      EXPECT_EQ(m.quest().counter_for_all, counted ? 1 : 0);
      EXPECT_FLOAT_EQ(m.stored_exp(), c.stored_exp);
      EXPECT_FLOAT_EQ(m.exp_fill(), 0.1f);
      EXPECT_EQ(m.cat_state(), "DrinkShort");
      EXPECT_EQ(m.sounds("eat"), 1);
      EXPECT_FALSE(m.shown(c.eat_button));
      EXPECT_FALSE(m.shown("UI/Pick"));
      EXPECT_FALSE(m.shown("UI/Drop"));
      EXPECT_FALSE(m.joystick());
      m.seconds(1.95);
      EXPECT_FALSE(m.joystick());
      m.seconds(0.1);
      EXPECT_TRUE(m.joystick());  // the deferred call runs on the deactivated item
    }
  }
}

TEST(FoodTest, AFedCatStaysFedAndSoundOffIsSilent) {
  Meadow m;
  m.store.set_int(keys::Sound, 1);
  m.walk_to("Food");
  m.cat().hunger = 100.0f;
  m.press("UI/FoodEat");
  EXPECT_FLOAT_EQ(m.cat().hunger, 100.0f);
  EXPECT_EQ(m.sounds("eat"), 0);
  EXPECT_FALSE(m.at("Food").active_self());
  EXPECT_FLOAT_EQ(m.stored_exp(), 0.2f);
}

TEST(FoodTest, PickCarriesDropLeavesBehindAndEatTakesWhatIsCarried) {
  Meadow m;
  m.walk_to("Food");
  m.press("UI/Pick");
  GameObject& food = m.at("Cat/Model/Food");  // rides on the model
  EXPECT_EQ(food.position(), m.at("Cat/Model/PickPoint").position());
  EXPECT_FALSE(m.shown("UI/FoodEat"));
  EXPECT_FALSE(m.shown("UI/Pick"));
  EXPECT_TRUE(m.shown("UI/Drop"));
  EXPECT_FALSE(m.joystick());

  m.place("Cat", {5, 0, 5});
  EXPECT_EQ(food.position(), m.at("Cat/Model/PickPoint").position());
  m.press("UI/Drop");
  EXPECT_EQ(food.parent(), nullptr);  // the cat's parent: the scene root
  EXPECT_EQ(food.position(), m.at("Cat/DropPoint").position());
  EXPECT_TRUE(food.active_self());
  EXPECT_FALSE(m.shown("UI/Drop"));

  m.press("UI/Pick");
  food.get_component<food_collector>()->Eat();
  EXPECT_FALSE(food.active_self());
  EXPECT_FALSE(m.shown("UI/Drop"));
}

// While the cat carries an item, its trigger overlapping the cat brings no
// eat or pick button back, and another remains' wait leaves it alone.
TEST(FoodTest, ACarriedItemStaysCarried) {
  Meadow m;
  m.walk_to("Food");
  m.press("UI/Pick");
  m.walk_away();
  EXPECT_FALSE(m.shown("UI/FoodEat"));
  EXPECT_FALSE(m.shown("UI/Pick"));
  EXPECT_TRUE(m.shown("UI/Drop"));
  m.seconds(42);  // the scene's remains ran their wait at 41 s
  EXPECT_TRUE(m.at("Cat/Model/Food").active_self());
  EXPECT_TRUE(m.shown("UI/Drop"));
  EXPECT_FALSE(m.shown("UI/Pick"));
  m.press("UI/Drop");
  EXPECT_TRUE(m.at("Food").active_self());
}

TEST(FoodTest, WithoutACurrentItemTheButtonsDoNothing) {
  Meadow m;
  for (const char* b : {"UI/FoodEat", "UI/Pick", "UI/Drop", "UI/Eat"})
    m.on<Button>(b).object().set_active(true);
  m.cat().hunger = 50.0f;
  for (const char* b : {"UI/FoodEat", "UI/Pick", "UI/Drop", "UI/Eat"}) m.press(b);
  EXPECT_FLOAT_EQ(m.cat().hunger, 50.0f);
  EXPECT_EQ(m.sounds("eat"), 0);
  EXPECT_TRUE(m.joystick());
  EXPECT_TRUE(m.shown("UI/Drop"));

  // An eaten item that has since been destroyed counts as none.
  m.walk_to("Food");
  m.world->destroy(&m.at("Food"));
  m.frames(1);
  m.on<food_collector_apple>("Apple").Eat();
  EXPECT_EQ(m.sounds("eat"), 0);
  EXPECT_TRUE(m.at("Apple").active_self());
}

// The remains in the scene appeared at its start (time 0 of their wait).
TEST(FoodTest, UntouchedRemainsDeactivateWhateverIsCurrentAfter41Seconds) {
  Meadow m;
  m.walk_to("Apple");
  m.walk_away();
  m.seconds(40.8);
  EXPECT_TRUE(m.at("Apple").active_self());
  m.at("UI/Drop").set_active(true);
  m.seconds(0.3);
  EXPECT_FALSE(m.at("Apple").active_self());  // not the remains: the current item
  EXPECT_TRUE(m.at("Remains").active_self());
  EXPECT_FALSE(m.shown("UI/Drop"));
}

TEST(FoodTest, PickedOrEatenRemainsNeverRunTheirRemoval) {
  for (bool eat : {false, true}) {
    SCOPED_TRACE(eat ? "eaten" : "picked");
    Meadow m;
    auto& remains = m.on<pick_drop_eat>("Remains");
    remains.destory();  // a second wait pending on the same remains
    m.walk_to("Remains");
    if (eat)
      m.press("UI/Eat");
    else
      m.press("UI/Pick");  // the shared button's target is a food item
    m.walk_to("Mushroom");
    m.seconds(42);
    EXPECT_TRUE(m.at("Mushroom").active_self());
    if (!eat) {
      EXPECT_TRUE(m.at("Cat/Model/Remains").active_self());
    }
  }
}

TEST(FoodTest, RemainsPickPlaysTheAnimationAndEachDestoryWaitsAgain) {
  Meadow m;
  m.seconds(30);
  m.on<pick_drop_eat>("Remains").destory();  // ends at 71 s
  m.seconds(11.2);                           // the first wait ran at 41 s
  m.at("UI/Pick").set_active(true);
  m.walk_to("Food");
  m.seconds(29);
  EXPECT_TRUE(m.at("Food").active_self());
  m.seconds(1);
  EXPECT_FALSE(m.at("Food").active_self());

  Meadow p;
  p.walk_to("Remains");
  p.on<pick_drop_eat>("Remains").Pick();
  EXPECT_EQ(p.cat_state(), "DrinkShort");
  EXPECT_FALSE(p.gone("Cat/Model/Remains"));
}

}  // namespace
}  // namespace pq::test

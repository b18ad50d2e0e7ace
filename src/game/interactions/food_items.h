#pragma once
// Food items and remains. The cat standing in an item makes it the scene
// manager's current item (EnemyDeathBody); the eat, pick and drop buttons then
// act on whatever that slot holds, whichever member of the family receives
// the press. With no current item the three operations do nothing.
//
//   food_collector, food_collector_apple, food_collector_mashroom: food the
//     scene places, each with its own eat button and a meal report.
//   pick_drop_eat: a creature's remains; they use the manager's eat button,
//     report no meal, and deactivate the current item 41 s after appearing
//     unless picked or eaten first (a carried current item is left alone).
//
// A carried item does not report the cat that carries it.

#include <vector>

#include "platform/runtime/component.h"
#include "platform/ui/button.h"

namespace pq {

class GameManager;

class FoodFamily : public Component {
 public:
  void on_trigger_stay(GameObject& other) override;
  void on_trigger_exit(GameObject& other) override;

  void Eat();
  void Pick();
  void Drop();
  // Shows the joystick again; Eat and Pick defer it by name.
  void ShowGameGUI();

  static constexpr float kJoystickBack = 2.0f;

 protected:
  struct Meal {
    int32_t quest_num;  // the RemaningFood code; negative: no report
    float stored_exp;   // added to "currunt_exp__bar"
  };
  virtual GameManager* manager() = 0;
  virtual Button* eat_button(GameManager& gm) = 0;
  virtual Meal meal() const = 0;
  // Runs first in Pick; false stops it.
  virtual bool before_pick(GameManager& /*gm*/) { return true; }

  template <class T>
  static void reflect_family(TypeBuilder<T>& t) {
    t.method("Eat", static_cast<void (T::*)()>(&FoodFamily::Eat))
        .method("Pick", static_cast<void (T::*)()>(&FoodFamily::Pick))
        .method("Drop", static_cast<void (T::*)()>(&FoodFamily::Drop))
        .method("ShowGameGUI", static_cast<void (T::*)()>(&FoodFamily::ShowGameGUI));
  }

  static bool carried(GameManager& gm, const GameObject& item);

 private:
  GameObject* current_item(GameManager& gm);
};

// The three food kinds share their fields: their own eat button and the manager.
class FoodKind : public FoodFamily {
 public:
  Ref<Button> eat_btn;
  Ref<GameManager> GM;

 protected:
  GameManager* manager() override;
  Button* eat_button(GameManager&) override { return eat_btn.get(); }

  template <class T>
  static void reflect_kind(TypeBuilder<T>& t) {
    t.field("eat_btn", static_cast<Ref<Button> T::*>(&FoodKind::eat_btn))
        .field("GM", static_cast<Ref<GameManager> T::*>(&FoodKind::GM));
    reflect_family(t);
  }
};

class food_collector : public FoodKind {
  PQ_COMPONENT(food_collector)
 public:
  static void reflect(TypeBuilder<food_collector>& t);

 protected:
  Meal meal() const override;
};

class food_collector_apple : public FoodKind {
  PQ_COMPONENT(food_collector_apple)
 public:
  static void reflect(TypeBuilder<food_collector_apple>& t);

 protected:
  Meal meal() const override;
};

class food_collector_mashroom : public FoodKind {
  PQ_COMPONENT(food_collector_mashroom)
 public:
  static void reflect(TypeBuilder<food_collector_mashroom>& t);

 protected:
  Meal meal() const override;
};

class pick_drop_eat : public FoodFamily {
  PQ_COMPONENT(pick_drop_eat)
 public:
  static constexpr float kRemovalWait = 41.0f;

  void start() override;
  // Starts one more removal wait.
  void destory();
  Routine justwait();
  // Ends every removal wait pending on these remains.
  void cancel_waits();

  static void reflect(TypeBuilder<pick_drop_eat>& t);

 protected:
  GameManager* manager() override;
  Button* eat_button(GameManager& gm) override;
  Meal meal() const override;
  bool before_pick(GameManager& gm) override;

 private:
  std::vector<RoutineId> waits_;
};

}  // namespace pq

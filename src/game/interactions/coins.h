#pragma once
// Coins and score props.
//   coins: spins 2 degrees a frame; the cat walking in adds 10 to the coin
//     balance (GameManager::T_Score), stores it at once, reports to the coin
//     quest and moves the coin to a random spot of the manager's list.
//   AddForce, AddForce_for_destruction: a prop the cat bumps; the bump pushes
//     it along its own forward and, unless ScoreRemanings, earns ScoreAdd
//     points for the football (9) or house-object (10) quest.

#include "platform/runtime/component.h"

namespace pq {

class coins : public Component {
  PQ_COMPONENT(coins)
 public:
  static constexpr float kSpinPerFrame = 2.0f;
  static constexpr int32_t kValue = 10;

  void update() override;
  void on_trigger_enter(GameObject& other) override;
  static void reflect(TypeBuilder<coins>&) {}
};

class ScoreProp : public Component {
 public:
  bool ScoreRemanings = false;
  float ForcePower = 0.0f;
  int32_t ScoreAdd = 0;

  void on_trigger_enter(GameObject& other) override;

 protected:
  virtual int32_t quest_code() const = 0;

  template <class T>
  static void reflect_prop(TypeBuilder<T>& t) {
    t.field("ScoreRemanings", static_cast<bool T::*>(&ScoreProp::ScoreRemanings))
        .field("ForcePower", static_cast<float T::*>(&ScoreProp::ForcePower))
        .field("ScoreAdd", static_cast<int32_t T::*>(&ScoreProp::ScoreAdd));
  }
};

class AddForce : public ScoreProp {
  PQ_COMPONENT(AddForce)
 public:
  static void reflect(TypeBuilder<AddForce>& t) { reflect_prop(t); }

 protected:
  int32_t quest_code() const override;
};

class AddForce_for_destruction : public ScoreProp {
  PQ_COMPONENT(AddForce_for_destruction)
 public:
  static void reflect(TypeBuilder<AddForce_for_destruction>& t) { reflect_prop(t); }

 protected:
  int32_t quest_code() const override;
};

}  // namespace pq

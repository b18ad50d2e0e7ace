#pragma once
// QuestGame: the quest table, the current quest's state, story and random
// progression, the counters that gameplay events feed, the quest texts, the
// task panel, and the experience bar with the level.

#include <string>
#include <vector>

#include "game/quest/quest_records.h"
#include "platform/runtime/component.h"

namespace pq {

class GameManager;

// Event codes of the counter operations.
namespace food_code {
inline constexpr int32_t apple = 0, meat = 1, coin = 2, milk = 3, mushroom = 4;
}
namespace kill_code {
inline constexpr int32_t hen = 0, rabbit = 1, wolf = 2, spider = 3, rat = 4, chick = 5;
}
namespace points_code {
inline constexpr int32_t football = 9, house = 10;
}

class QuestGame : public Component {
  PQ_COMPONENT(QuestGame)
 public:
  static inline Ref<QuestGame> instance;

  int32_t Target_value = 0;
  int32_t randomfp = 0;
  std::vector<int32_t> increment;
  int32_t totalplayedquests = 0;
  Ref<Label> InfoText;
  Ref<Label> level_up_text;
  Ref<Label> level_text;
  ObjectRef Profile;
  Ref<Image> exp_bar;
  ObjectRef Arrow;
  int32_t counter_for_all = 0;
  ObjectRef Level_up_part;
  ObjectRef cathouse;
  bool Now_Random = false;
  ObjectRef Gift_foor_quest;
  ObjectRef drop_point;
  ObjectRef arrow_on_cube, arrow_off_cube;
  std::string InfoString;
  int32_t LevelID = 0;
  ObjectRef TP, TP_btn_on, TP_btn_off;
  ReplacedImage RplImage;
  ReplacedText RplTxt;
  std::vector<QuestID> QID;
  int32_t value = 0;
  int32_t value1 = 0;
  int32_t foodValue = 0;
  int32_t waterValue = 0;
  int32_t Scoretarget = 0;

  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  // Progression
  void CheckQuest();
  void LoadNextQuest();
  void Load_Random_Quest(int32_t ID);
  // Counters and their filters
  void RemaningFood(int32_t num);
  void RemaningEnemies(int32_t num);
  void RemaningScore(int32_t Score, int32_t num);
  void RemaningWater();
  void RemaningGift();
  void Food_function();
  void Water_function();
  void Enemies_function();
  void Remaining_score_function(int32_t Score);
  // Texts and panels
  void LoadNextQuestInfo();
  void ShowInfoBox();
  void Task_panel_on();
  void Task_panel_off();
  // Experience
  void UpdateXp(float exp);
  Routine Stop_part();

  static void reflect(TypeBuilder<QuestGame>& t);

 private:
  GameManager* manager();
  // Configuration lookups: log once and return null when missing.
  GameObject* need(const ObjectRef& ref, const char* field);
  const QuestID* record(int32_t id);
  Label* first(std::vector<Ref<Label>>& list, const char* field);
  Image* task_panel();

  bool set_active(const ObjectRef& ref, bool active, const char* field);
  bool aim_arrow_at_house();
  void count_one(int32_t& counter);
  void show_task(const QuestID& q, int32_t target);
  void show_house_arrows();
  void hide_arrows();
  void level_up_test();
  void join_kittens();
  int32_t draw_quest_id();
  int32_t draw_count();
};

}  // namespace pq

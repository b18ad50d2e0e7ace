/*
 * Runs the quests: reports of food, kills, drinks, gifts and points come in through the Remaning
 * methods, are matched with the kQuests entry for LevelID, and change a remaining counter or the
 * running total counter_for_all. CheckQuest then decides whether the quest is finished and loads
 * the next one, in table order through the story and by random draw afterwards. Story position,
 * quests played, experience and unlocks go to the store, and start picks them up from there. Most
 * display steps log a missing reference and let the rest go on.
 */
#include "game/quest/quest_game.h"

#include <array>

#include "game/core/keys.h"
#include "game/quest/arow.h"
#include "game/quest/trigger_script.h"
#include "game/scene/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

namespace {

constexpr int32_t kLastStoryQuest = 14;
constexpr int32_t kMateQuest = 10;
// These are positions in kQuests and QID. 10 appears twice: it is the mushroom quest and also the
// point where the mate joins.
constexpr int32_t kFootballQuest = 4, kGiftQuest = 3, kHouseQuest = 9, kMushroomQuest = 10;
constexpr int32_t kFootballTarget = 80, kHouseTarget = 120;
constexpr int32_t kStoryStartTarget = 2;
// A level needs a full bar of 1.0, so from empty the third quest brings it: 0.4, 0.8, then past
// 1.0.
constexpr float kExperiencePerQuest = 0.4f;
constexpr float kInfoBoxDelay = 1.5f;
constexpr float kLevelUpShown = 8.0f;
// The kittens, each joining once so many quests have been played.
struct Kitten {
  int32_t after_quests;
  // A pointer to member, so the table can name a GameManager field and the loops read it with
  // gm->*k.object.
  ObjectRef GameManager::*object;
  const char* field;
  const char* unlock;  // the shop's key
};
// Entry 0 must keep the lowest threshold, because start tests that one alone to learn whether a
// kitten can be due.
constexpr std::array<Kitten, 3> kKittens{{
    {20, &GameManager::PlayerKid1, "GameManager.PlayerKid1", keys::inapp_Kid},
    {30, &GameManager::PlayerKid2, "GameManager.PlayerKid2", keys::inapp_Kid2},
    {40, &GameManager::PlayerKid3, "GameManager.PlayerKid3", keys::inapp_Kid3},
}};

// What each quest counts: food eaten, creatures killed, a drink, a gift
// delivered or points; `code` is the report (RemaningFood, RemaningEnemies,
// RemaningScore) that counts for it.
enum class QuestKind { Food, Kill, Drink, Gift, Football, House };

// Random mode puts the drawn number between prefix and suffix: a drawn 3 makes "kill 3 rats." A
// row with a prefix also needs a suffix, which is appended without a null test.
struct QuestText {
  const char* story;
  const char* prefix;  // null: the same text in both modes
  const char* suffix;
};

struct Quest {
  QuestKind kind;
  int32_t code;
  QuestText text;  // blanks inside the texts are part of them
};

// Drink and gift quests have no item code; their reports pass this value so that the comparison in
// counts still matches.
constexpr int32_t kNone = -1;
using enum QuestKind;
// A row's position is its quest number. Moving or inserting a row renumbers the ones after it, and
// the constants above, the QID records and the stored quest position would all have to follow.
constexpr std::array<Quest, 15> kQuests{{
    {Food, food_code::meat, {"Cat is hungry! Eat 2 Meat pieces .", nullptr, nullptr}},
    {Kill, kill_code::hen, {"kill 1 hen.", "kill ", " hen."}},
    {Drink, kNone, {"Cat is thirsty! drink water.", nullptr, nullptr}},
    {Gift, kNone, {"pick a gift and deliver in the house.", nullptr, nullptr}},
    {Football, points_code::football, {"Hit footballs to gain points .", nullptr, nullptr}},
    {Food, food_code::apple, {"Eat five apples.", "Eat ", " apples."}},
    {Kill, kill_code::wolf, {"Kill two wolfs.", "Kill ", "  wolfs."}},
    {Food, food_code::coin, {"Collect ten coins to complete the quest.", "Collect  ", "  coins to complete the quest."}},
    {Kill, kill_code::rat, {"Kill four rats.", "kill ", " rats."}},
    {House, points_code::house, {"Hit objects to gain points in the house.", nullptr, nullptr}},
    {Food, food_code::mushroom, {"Cat is hungry!.eat four mashrooms", "Cat is hungry!.eat ", " mashrooms."}},
    {Kill, kill_code::rabbit, {"kill three rabbits.", "kill ", " rabbits."}},
    {Food, food_code::milk, {"Pick two milk bottles to heal-up.", "Pick ", " milk bottles to heal-up."}},
    {Kill, kill_code::spider, {"kill two spiders.", "kill ", " spiders."}},
    {Kill, kill_code::chick, {"kill one Chick.", "kill ", " chick."}},
}};

// The quest `id` in the table; null outside it.
const Quest* quest_of(int32_t id) {
  // The sign is tested before the cast, since a negative id would become a huge index.
  return id >= 0 && id < static_cast<int32_t>(kQuests.size()) ? &kQuests[static_cast<size_t>(id)] : nullptr;
}

// A report of `kind` and `code` counts for quest `id`.
bool counts(int32_t id, QuestKind kind, int32_t code) {
  const Quest* q = quest_of(id);
  // Reports that do not belong to the current quest are dropped here: while LevelID is 6, a wolf
  // kill counts and a rat kill does not.
  return q && q->kind == kind && q->code == code;
}

int32_t count(const std::vector<ObjectRef>& list) { return static_cast<int32_t>(list.size()); }

}  // namespace

// ---------------------------------------------------------------------------
// Configuration lookups

GameObject* QuestGame::need(const ObjectRef& ref, const char* field) {
  // Hands back null after logging, so callers can skip one step and carry on with the others.
  if (GameObject* o = ref.get()) return o;
  log_config_error(*this, std::string(field) + " is not set");
  return nullptr;
}

// The result says whether the reference resolved, which is what the task panel methods chain on.
bool QuestGame::set_active(const ObjectRef& ref, bool active, const char* field) {
  GameObject* o = need(ref, field);
  if (o) o->set_active(active);
  return o != nullptr;
}

const QuestID* QuestGame::record(int32_t id) {
  // QID is configured apart from kQuests, so an id with a table row may still have no record.
  if (id >= 0 && id < static_cast<int32_t>(QID.size())) return &QID[id];
  log_config_error(*this, "QID has no record " + std::to_string(id));
  return nullptr;
}

Label* QuestGame::first(std::vector<Ref<Label>>& list, const char* field) {
  if (!list.empty())
    if (Label* t = list[0].get()) return t;
  log_config_error(*this, std::string(field) + " has no entry 0");
  return nullptr;
}

Image* QuestGame::task_panel() {
  if (!RplImage.TaskPanel.empty())
    if (Image* i = RplImage.TaskPanel[0].get()) return i;
  log_config_error(*this, "TaskPanel has no entry 0");
  return nullptr;
}

GameManager* QuestGame::manager() {
  // A manager on the same object is preferred to the shared Instance.
  if (auto* gm = object().get_component<GameManager>()) return gm;
  if (GameManager* gm = GameManager::Instance.get()) return gm;
  log_config_error(*this, "no GameManager");
  return nullptr;
}

// The draw starts at 1, which keeps quest 0 out of random mode.
int32_t QuestGame::draw_quest_id() { return world().random().range(1, static_cast<int32_t>(QID.size())); }

// An empty range gives 1: a count target is never below 1.
int32_t QuestGame::draw_count() { return world().random().range(1, static_cast<int32_t>(increment.size())); }

// ---------------------------------------------------------------------------
// Hooks

void QuestGame::awake() { instance = Ref<QuestGame>(this); }

void QuestGame::on_destroy() {
  // An older object must not wipe the reference that a newer one set in awake.
  if (instance.get() == this) instance = nullptr;
}

// Restores the stored progress and then takes one of two paths. Random mode draws a new quest and
// returns early; story mode resumes the stored quest with its counters filled again from the QID
// lists.
void QuestGame::start() {
  Store& store = world().store();
  // Saved before LevelID is overwritten below, because the mate test needs the configured value.
  const int32_t configured_id = LevelID;

  totalplayedquests = store.get_int(keys::totalplayedquests);
  if (level_text) level_text->text = std::to_string(store.get_int(keys::currunt_lvl));
  else log_missing(*this, "level_text");
  // The stored experience is added to the fill the bar already has, so a bar that begins at 0
  // shows just the stored amount.
  if (exp_bar) exp_bar->set_fill_amount(exp_bar->fill_amount() + store.get_float(keys::currunt_exp__bar));
  else log_missing(*this, "exp_bar");

  // Steps 4-6 need the manager only when someone joins.
  const bool mate = store.get_int(keys::mate_unlock) == 1 || configured_id >= kMateQuest;
  const int32_t played = store.get_int(keys::totalplayedquests);
  if (mate || played >= kKittens[0].after_quests) {
    // Each companion is its own step.
    if (GameManager* gm = manager()) {
      if (mate) set_active(gm->Mate, true, "GameManager.Mate");
      for (const Kitten& k : kKittens)
        if (played >= k.after_quests) set_active(gm->*k.object, true, k.field);
    }
  }

  if (store.get_int(keys::now_random) == 1) {
    Now_Random = true;
    LevelID = draw_quest_id();
    // Loading comes before the text: it may replace quest 3 by 4 and it sets Target_value, and
    // LoadNextQuestInfo reads both.
    Load_Random_Quest(LevelID);
    LoadNextQuestInfo();
    invoke("  ShowInfoBox", kInfoBoxDelay);  // matches no method: does nothing
    return;
  }

  LevelID = store.get_int(keys::curr_quest);
  const QuestID* q = record(LevelID);
  if (!q) return;
  // All four counters are filled whatever the kind of quest, and CheckQuest wants none of them
  // above zero. A record that also lists items of another kind would therefore keep its quest
  // open.
  value = count(q->Enemies);
  value1 = count(q->Gift);
  foodValue = count(q->Food);
  waterValue = count(q->Water);
  // LoadNextQuest stores the target for quests 1 to 14 but does not handle quest 0, so its target
  // is stored here.
  if (LevelID == 0) store.set_int(keys::targer_score, kStoryStartTarget);
  // The arrows, the task panel's texts and icon are display: each skips on its own.
  if (LevelID == kGiftQuest) {
    set_active(Arrow, true, "Arrow");
    set_active(Gift_foor_quest, true, "Gift_foor_quest");
  }
  // Points quests are not measured by the size of a list; their targets come from the same
  // constants that LoadNextQuest uses.
  if (LevelID == kHouseQuest) {
    Scoretarget = kHouseTarget;
    show_house_arrows();
  } else if (LevelID == kFootballQuest) {
    Scoretarget = kFootballTarget;
  }
  if (Label* target = first(RplTxt.targettext, "targettext"))
    target->text = std::to_string(store.get_int(keys::targer_score));
  if (Image* panel = task_panel()) panel->sprite = q->QuestImage;
  LoadNextQuestInfo();
}

void QuestGame::update() {
  // Polled each frame: UpdateXp only fills the bar, and a full one is noticed here.
  level_up_test();
  if (Label* progress = first(RplTxt.CountText, "CountText")) progress->text = std::to_string(counter_for_all);
}

// ---------------------------------------------------------------------------
// Progression

void QuestGame::CheckQuest() {
  // A quest is finished when no remaining counter is above zero and the total has reached
  // Scoretarget. In the house quest 119 points return here and 120 go on; with Scoretarget at 0
  // the counters alone decide.
  if (value > 0 || foodValue > 0 || waterValue > 0 || value1 > 0 || counter_for_all < Scoretarget) return;
  // LevelID changes below, and the random branch compares its draw with the quest just finished.
  const int32_t finished = LevelID;
  // Cleared before loading: a random load may draw a new Target_value, and a value of 0 makes
  // LoadNextQuestInfo use the story text.
  Target_value = 0;
  counter_for_all = 0;
  Store& store = world().store();

  if (Now_Random) {
    int32_t next = draw_quest_id();
    if (next == finished) next = draw_quest_id();  // one more draw, kept whatever it is
    LevelID = next;
    store.set_int(keys::levelID, LevelID);
    Load_Random_Quest(LevelID);
  } else {
    // Finishing quest 14 does not lead here, because loading it has already set Now_Random.
    LevelID = finished + 1;
    LoadNextQuest();
  }
  LoadNextQuestInfo();
  invoke("  ShowInfoBox", kInfoBoxDelay);  // matches no method: does nothing
  if (auto* trigger = object().get_component<TriggerScript>()) trigger->StayinParking();
  else log_config_error(*this, "no TriggerScript on the quest object");
  UpdateXp(kExperiencePerQuest);
  totalplayedquests += 1;
  // The count has to be stored before join_kittens runs, since that method reads it back from the
  // store.
  store.set_int(keys::totalplayedquests, totalplayedquests);
  world().log().line("TotalPlayedQuests :" + std::to_string(store.get_int(keys::totalplayedquests)));
  join_kittens();
}

void QuestGame::join_kittens() {
  GameManager* gm = manager();
  if (!gm) return;
  Store& store = world().store();
  for (const Kitten& k : kKittens) {
    // Thresholds already passed match again after each quest: at 30 the first two kittens are
    // switched on and their unlock keys written, while the third waits for 40.
    if (store.get_int(keys::totalplayedquests) < k.after_quests) continue;
    set_active(gm->*k.object, true, k.field);
    store.set_int(k.unlock, 1);
  }
}

bool QuestGame::aim_arrow_at_house() {
  GameObject* arrow = Arrow.get();
  arow* a = arrow ? arrow->get_component<arow>() : nullptr;
  if (!a) {
    log_config_error(*this, "Arrow has no arow");
    return false;
  }
  // Setting the target is enough; arow turns towards it in its own update.
  a->target = cathouse;
  return true;
}

void QuestGame::LoadNextQuest() {
  const int32_t id = LevelID;
  // Past this line the id is 1 to 14, so quest_of cannot give null further down. Other ids change
  // nothing.
  if (id < 1 || id > kLastStoryQuest) return;

  // 1. The quest's own steps.
  switch (id) {
    case kGiftQuest:
      set_active(Gift_foor_quest, true, "Gift_foor_quest");
      set_active(Arrow, true, "Arrow");
      break;
    case kFootballQuest:
      set_active(drop_point, false, "drop_point");
      break;
    case kHouseQuest:
      show_house_arrows();
      set_active(drop_point, false, "drop_point");
      break;
    case kMateQuest: {
      if (GameManager* gm = manager()) set_active(gm->Mate, true, "GameManager.Mate");
      // Storing the unlock lets start bring the mate back in later sessions, whatever quest is
      // then current.
      world().store().set_int(keys::mate_unlock, 1);
      world().store().set_int(keys::inapp_mate, 1);
      hide_arrows();
      break;
    }
    default:
      break;
  }

  // 2, 3. Progress and the quest's own counter or points target.
  counter_for_all = 0;
  // Removes the 80 or 120 left by a points quest. Otherwise the five apples of quest 5 would bring
  // the total to 5, still below 80, and the quest would not finish.
  if (id >= 3) Scoretarget = 0;
  const QuestID* q = record(id);
  // Without a record nothing is stored, so the stored position stays at the earlier quest.
  if (!q) return;
  int32_t target = 0;
  switch (quest_of(id)->kind) {
    // The counter and the shown target start equal: three entries in Enemies give value 3 and
    // target 3. Kills then lower value while counter_for_all climbs towards the target.
    case Kill: target = value = count(q->Enemies); break;
    case Drink: target = waterValue = count(q->Water); break;
    case Gift: target = value1 = count(q->Gift); break;
    case Football: target = Scoretarget = kFootballTarget; break;
    case House: target = Scoretarget = kHouseTarget; break;
    case Food: target = foodValue = count(q->Food); break;
  }

  // 4, 5. Task panel (display).
  show_task(*q, target);

  // 6. Store the story position.
  world().store().set_int(keys::targer_score, target);
  // Only the position and target are stored. After a restart, start fills the counters from the
  // whole lists again.
  world().store().set_int(keys::curr_quest, LevelID);

  // 7. The last story quest switches random mode on.
  if (id == kLastStoryQuest) {
    // Set while quest 14 is still to be played, so that the next CheckQuest takes the random
    // branch. A restart from here draws a random quest and does not resume 14.
    Now_Random = true;
    world().store().set_int(keys::now_random, 1);
  }
}

// Works on LevelID and ignores its argument, so callers have to set LevelID first. It may also
// change LevelID, which matters to code that reads it afterwards.
void QuestGame::Load_Random_Quest(int32_t /*ID*/) {
  counter_for_all = 0;
  Target_value = 0;
  if (LevelID == kGiftQuest) LevelID = kFootballQuest;  // random mode never plays the gift quest
  Scoretarget = 0;
  if (Label* progress = first(RplTxt.CountText, "CountText")) progress->text = "0";

  int32_t target = 0;
  const Quest* drawn = quest_of(LevelID);
  switch (drawn ? drawn->kind : Gift) {  // outside the table: nothing to set up
    case Kill:
      // The amount is drawn here and not taken from the Enemies list. A draw of 3 goes to the
      // counter, the panel target and the info text alike.
      value = Target_value = draw_count();
      target = Target_value;
      set_active(Arrow, false, "Arrow");
      break;
    case Drink:
      // A drink quest always asks for one drink, so nothing is drawn.
      waterValue = Target_value = 1;
      target = Target_value;
      set_active(Arrow, false, "Arrow");
      break;
    case Football:
      randomfp = kFootballTarget;
      // Target_value stays 0 for points quests; Scoretarget holds their goal and their text has no
      // number in it.
      Scoretarget = randomfp;
      target = Scoretarget;
      set_active(Arrow, false, "Arrow");
      set_active(drop_point, false, "drop_point");
      break;
    case Food:
      foodValue = Target_value = draw_count();
      target = Target_value;
      // The mushroom quest switches the arrow zones off too; the other food quests leave them as
      // they are.
      if (LevelID == kMushroomQuest) hide_arrows();
      else set_active(Arrow, false, "Arrow");
      break;
    case House:
      randomfp = kHouseTarget;
      Scoretarget = randomfp;
      target = Scoretarget;
      show_house_arrows();
      set_active(drop_point, false, "drop_point");
      break;
    // Reached only for an id outside the table, since quest 3 was replaced above.
    case Gift:
      break;
  }

  // Looked up after the counters are set, so a missing record costs the panel display but not the
  // quest.
  const QuestID* q = record(LevelID);
  if (q) show_task(*q, target);
}

// Icon and target on the task panel, progress from counter_for_all; each
// piece on its own.
void QuestGame::show_task(const QuestID& q, int32_t target) {
  if (Image* panel = task_panel()) {
    panel->sprite = q.QuestImage;
    panel->object().set_active(true);
  }
  if (Label* target_label = first(RplTxt.targettext, "targettext")) target_label->text = std::to_string(target);
  if (Label* progress = first(RplTxt.CountText, "CountText")) progress->text = std::to_string(counter_for_all);
}

// The house quest's guidance: the arrow aimed at the house and the arrow zones on.
void QuestGame::show_house_arrows() {
  set_active(Arrow, true, "Arrow");
  aim_arrow_at_house();
  set_active(arrow_on_cube, true, "arrow_on_cube");
  set_active(arrow_off_cube, true, "arrow_off_cube");
}

// The zones go off together with the arrow, because walking into an active one could show the
// arrow again.
void QuestGame::hide_arrows() {
  set_active(arrow_on_cube, false, "arrow_on_cube");
  set_active(arrow_off_cube, false, "arrow_off_cube");
  set_active(Arrow, false, "Arrow");
}

// ---------------------------------------------------------------------------
// Counters

void QuestGame::RemaningFood(int32_t num) {
  if (counts(LevelID, Food, num)) Food_function();
}

void QuestGame::RemaningEnemies(int32_t num) {
  if (counts(LevelID, Kill, num)) Enemies_function();
}

void QuestGame::RemaningScore(int32_t Score, int32_t num) {
  // Two kinds of quest take points, and the code keeps them apart: football points do not count in
  // the house.
  if (counts(LevelID, Football, num) || counts(LevelID, House, num)) Remaining_score_function(Score);
}

void QuestGame::RemaningWater() {
  if (counts(LevelID, Drink, kNone)) Water_function();
}

void QuestGame::RemaningGift() {
  if (!counts(LevelID, Gift, kNone)) return;
  world().log().line("gift_drop");
  count_one(value1);
}

// These three are registered by name and do not test the quest, so a direct call counts towards
// whatever quest is current. The Remaning methods do the matching first.
void QuestGame::Food_function() { count_one(foodValue); }
void QuestGame::Water_function() { count_one(waterValue); }
void QuestGame::Enemies_function() { count_one(value); }

// Takes the counter by reference so that food, water, kills and gifts share one path. With one rat
// left of four, value goes from 1 to 0 and the total from 3 to 4. CheckQuest has to come last,
// because it may load the next quest and reset both.
void QuestGame::count_one(int32_t& counter) {
  counter -= 1;
  counter_for_all += 1;
  CheckQuest();
}

void QuestGame::Remaining_score_function(int32_t Score) {
  counter_for_all += Score;
  Label* progress = first(RplTxt.CountText, "CountText");
  if (!progress) return;
  // With a target of 80, 75 + 5 is exactly 80 and passes CheckQuest, while 75 + 10 is 85 and takes
  // this branch, so the quest goes on from 0.
  if (counter_for_all > Scoretarget) {
    // Overshoot: the target shows for an instant and the count starts again.
    progress->text = std::to_string(Scoretarget);
    counter_for_all = 0;
  } else {
    progress->text = std::to_string(counter_for_all);
  }
  CheckQuest();
}

// ---------------------------------------------------------------------------
// Texts and panels

void QuestGame::LoadNextQuestInfo() {
  // Guards the table index below. Random ids are drawn from the size of QID, which may differ from
  // that of kQuests.
  if (LevelID < 0 || LevelID > kLastStoryQuest) return;
  // The box opens after the delay, by which time the text set below is in place.
  invoke("ShowInfoBox", kInfoBoxDelay);
  const QuestText& t = kQuests[static_cast<size_t>(LevelID)].text;
  // The random form shows a drawn target (never below 1); a quest the random
  // mode did not draw (story quest 14, which switches the mode on) keeps its
  // story text rather than a "kill 0".
  const bool drawn = Now_Random && Target_value > 0;
  // A null prefix wins over a drawn number: the drink quest has Target_value 1 in random mode and
  // still shows its story text.
  InfoString = (drawn && t.prefix) ? std::string(t.prefix) + std::to_string(Target_value) + t.suffix
                                   : std::string(t.story);
  if (!InfoText) return log_config_error(*this, "InfoText is not set");
  InfoText->text = InfoString;
}

void QuestGame::ShowInfoBox() {
  GameManager* gm = manager();
  if (!gm) return;
  // The references are checked one by one and the first missing one ends the method, so HideCanvas
  // runs only once all three objects are on.
  if (!gm->BackPoppImage) return log_config_error(*this, "GameManager.BackPoppImage is not set");
  gm->BackPoppImage->object().set_active(true);
  if (!gm->MainCamera) return log_config_error(*this, "GameManager.MainCamera is not set");
  gm->MainCamera->object().set_active(true);
  if (!gm->InfoBox) return log_config_error(*this, "GameManager.InfoBox is not set");
  gm->InfoBox->object().set_active(true);
  gm->HideCanvas();
}

void QuestGame::Task_panel_on() {
  // The && chain stops at the first reference that is not set: without TP neither button changes.
  set_active(TP, true, "TP") && set_active(TP_btn_on, false, "TP_btn_on") && set_active(TP_btn_off, true, "TP_btn_off");
}

void QuestGame::Task_panel_off() {
  set_active(TP, false, "TP") && set_active(TP_btn_on, true, "TP_btn_on") && set_active(TP_btn_off, false, "TP_btn_off");
}

// ---------------------------------------------------------------------------
// Experience and level

void QuestGame::UpdateXp(float exp) {
  if (!exp_bar) return log_config_error(*this, "exp_bar is not set");
  exp_bar->set_fill_amount(exp_bar->fill_amount() + exp);
  // The fill is read back from the bar, so the store holds what the bar kept and not a separately
  // computed sum.
  world().store().set_float(keys::currunt_exp__bar, exp_bar->fill_amount());
}

// The level and the emptied bar happen whole; the effect, the texts and the
// profile animation are display and each skips on its own.
void QuestGame::level_up_test() {
  if (!exp_bar || exp_bar->fill_amount() < 1.0f) return;
  Store& store = world().store();
  store.set_int(keys::currunt_lvl, store.get_int(keys::currunt_lvl) + 1);
  // Emptied at once, or the next update would raise the level again. Experience above 1.0 is not
  // carried over.
  exp_bar->set_fill_amount(0.0f);
  store.set_float(keys::currunt_exp__bar, 0.0f);

  set_active(Level_up_part, true, "Level_up_part");
  if (level_up_text) level_up_text->object().set_active(true);
  else log_missing(*this, "level_up_text");
  // The effect and text switched on above are switched off by this routine after kLevelUpShown
  // seconds.
  start_routine(Stop_part());
  if (level_text) level_text->text = std::to_string(store.get_int(keys::currunt_lvl));
  else log_missing(*this, "level_text");
  GameObject* profile = need(Profile, "Profile");
  Animator* animator = profile ? profile->get_component<Animator>() : nullptr;
  if (animator) animator->play("profile");
  else if (profile) log_config_error(*this, "Profile has no animator");
}

Routine QuestGame::Stop_part() {
  co_await wait_seconds(kLevelUpShown);
  // Both references are tested again, since either object may have gone during the wait.
  if (Level_up_part) Level_up_part->set_active(false);
  if (level_up_text) level_up_text->object().set_active(false);
}

// ---------------------------------------------------------------------------

void QuestGame::reflect(TypeBuilder<QuestGame>& t) {
  t.field("Target_value", &QuestGame::Target_value)
      .field("randomfp", &QuestGame::randomfp)
      .field("increment", &QuestGame::increment)
      .field("totalplayedquests", &QuestGame::totalplayedquests)
      .field("InfoText", &QuestGame::InfoText)
      .field("level_up_text", &QuestGame::level_up_text)
      .field("level_text", &QuestGame::level_text)
      .field("Profile", &QuestGame::Profile)
      .field("exp_bar", &QuestGame::exp_bar)
      .field("Arrow", &QuestGame::Arrow)
      .field("counter_for_all", &QuestGame::counter_for_all)
      .field("Level_up_part", &QuestGame::Level_up_part)
      .field("cathouse", &QuestGame::cathouse)
      .field("Now_Random", &QuestGame::Now_Random)
      .field("Gift_foor_quest", &QuestGame::Gift_foor_quest)
      .field("drop_point", &QuestGame::drop_point)
      .field("arrow_on_cube", &QuestGame::arrow_on_cube)
      .field("arrow_off_cube", &QuestGame::arrow_off_cube)
      .field("InfoString", &QuestGame::InfoString)
      .field("LevelID", &QuestGame::LevelID)
      .field("TP", &QuestGame::TP)
      .field("TP_btn_on", &QuestGame::TP_btn_on)
      .field("TP_btn_off", &QuestGame::TP_btn_off)
      .field("RplImage", &QuestGame::RplImage)
      .field("RplTxt", &QuestGame::RplTxt)
      .field("QID", &QuestGame::QID)
      .field("value", &QuestGame::value)
      .field("value1", &QuestGame::value1)
      .field("foodValue", &QuestGame::foodValue)
      .field("waterValue", &QuestGame::waterValue)
      .field("Scoretarget", &QuestGame::Scoretarget);
  // Delayed calls go by these names: LoadNextQuestInfo depends on "ShowInfoBox" being registered
  // with exactly this spelling.
  t.method("CheckQuest", &QuestGame::CheckQuest)
      .method("LoadNextQuest", &QuestGame::LoadNextQuest)
      .method("Load_Random_Quest", &QuestGame::Load_Random_Quest)
      .method("RemaningFood", &QuestGame::RemaningFood)
      .method("RemaningEnemies", &QuestGame::RemaningEnemies)
      .method("RemaningWater", &QuestGame::RemaningWater)
      .method("RemaningGift", &QuestGame::RemaningGift)
      .method("Food_function", &QuestGame::Food_function)
      .method("Water_function", &QuestGame::Water_function)
      .method("Enemies_function", &QuestGame::Enemies_function)
      .method("Remaining_score_function", &QuestGame::Remaining_score_function)
      .method("LoadNextQuestInfo", &QuestGame::LoadNextQuestInfo)
      .method("ShowInfoBox", &QuestGame::ShowInfoBox)
      .method("Task_panel_on", &QuestGame::Task_panel_on)
      .method("Task_panel_off", &QuestGame::Task_panel_off)
      .method("UpdateXp", &QuestGame::UpdateXp);
}

}  // namespace pq

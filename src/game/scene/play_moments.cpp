#include "game/scene/play_moments.h"

#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"
#include "game/quest/quest_game.h"
#include "game/scene/game_manager.h"
#include "platform/ui/image.h"

namespace pq {

namespace {
constexpr int32_t kLastStoryQuest = 14;
}

void SuccessMoments::update() {
  GameManager* gm = GameManager::Instance.get();
  QuestGame* quest = QuestGame::instance.get();
  if (!gm || !quest) return log_config_error(*this, "needs a GameManager and a QuestGame in the scene");

  if (counting_ && !gm->TimeBool && gm->TimeCount <= 0.0f) gm->ShowSuccessBox();
  counting_ = gm->TimeBool;

  // A quest ends when the played count goes up; the next one is a story quest
  // only if random mode was still off when it began.
  if (!seen_) {
    seen_ = true;
    quest_ = quest->LevelID;
    story_quest_ = !quest->Now_Random;
  } else if (quest->totalplayedquests > played_) {
    if (quest_ == kLastStoryQuest && story_quest_) gm->ShowSuccessBox();
    quest_ = quest->LevelID;
    story_quest_ = !was_random_;
  }
  played_ = quest->totalplayedquests;
  was_random_ = quest->Now_Random;
}

void SuccessMoments::reflect(TypeBuilder<SuccessMoments>&) {}

void PlayBackKey::update() {
  if (!world().input().key_down(Key::Escape)) return;
  GameManager* gm = GameManager::Instance.get();
  if (!gm) return log_config_error(*this, "no GameManager in the scene");
  if (gm->BackPoppImage && gm->BackPoppImage->object().active_in_hierarchy()) return;  // a pop-up is open
  gm->Pause();
}

void PlayBackKey::reflect(TypeBuilder<PlayBackKey>&) {}

}  // namespace pq

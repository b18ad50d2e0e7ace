#pragma once
// Two helpers of the gameplay scene that no quest rule covers, each a small
// component of the manager's object:
//
// SuccessMoments calls GameManager::ShowSuccessBox at the two moments the
// success pop-up belongs to: the countdown running out (TimeBool cleared with
// no time left; a watcher spotting the cat clears it with time left, and that
// is a failure) and the story's last quest (14) being finished.
//
// PlayBackKey opens the pause box through GameManager::Pause when the back
// key (Escape) goes down while no pop-up is open.

#include "platform/runtime/component.h"

namespace pq {

class SuccessMoments : public Component {
  PQ_COMPONENT(SuccessMoments)
 public:
  void update() override;
  static void reflect(TypeBuilder<SuccessMoments>& t);

 private:
  bool seen_ = false;
  bool counting_ = false;     // the countdown ran last frame
  int32_t played_ = 0;        // QuestGame::totalplayedquests last frame
  int32_t quest_ = 0;         // the quest in play
  bool story_quest_ = false;  // it was entered as a story quest
  bool was_random_ = false;   // QuestGame::Now_Random last frame
};

class PlayBackKey : public Component {
  PQ_COMPONENT(PlayBackKey)
 public:
  void update() override;
  static void reflect(TypeBuilder<PlayBackKey>& t);
};

}  // namespace pq

/*
 * Adds the quest area's five component types to the shared type registry; a new quest component
 * needs its own line here.
 */
#include "game/quest/register_quest.h"

#include "game/quest/arow.h"
#include "game/quest/arrow_zones.h"
#include "game/quest/quest_game.h"
#include "game/quest/trigger_script.h"
#include "platform/runtime/reflect.h"

namespace pq {

void register_quest_types() {
  types().add<QuestGame>();
  types().add<arow>();
  types().add<arrow_on_quest>();
  types().add<arrow_off_quest>();
  types().add<TriggerScript>();
}

}  // namespace pq

/*
 * Adds the component types of the interactions to the registry returned by types(), so scene files
 * can refer to them. It holds no state and does nothing but these registrations.
 */
#include "game/interactions/register_interactions.h"

#include "game/interactions/coins.h"
#include "game/interactions/direction_checkpoint.h"
#include "game/interactions/food_items.h"
#include "game/interactions/gift.h"
#include "game/interactions/incremnet_objects.h"
#include "game/interactions/small_props.h"

namespace pq {

void register_interactions_types() {
  types().add<food_collector>();
  types().add<food_collector_apple>();
  types().add<food_collector_mashroom>();
  types().add<pick_drop_eat>();
  types().add<incremnet_objects>();
  types().add<DirectionCheckpoint>();
  types().add<DeatBodyPick>();
  types().add<gift_pick_drop>();
  types().add<for_pick_true>();
  types().add<house_object>();
  types().add<coins>();
  types().add<AddForce>();
  types().add<AddForce_for_destruction>();
  types().add<deadbody_destroy>();
  types().add<destroy_object>();
  types().add<AfterSomeSeconds>();
  types().add<rotation>();
  types().add<UIAnim>();
  // Here instantiate is the marker class from small_props.h, not a call that copies something; it
  // is registered because scenes carry it.
  types().add<instantiate>();
}

}  // namespace pq

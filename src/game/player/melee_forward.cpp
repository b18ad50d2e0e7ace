#include "game/player/melee_forward.h"

#include "game/creatures/health_behaviour.h"
#include "game/player/cat_model.h"
#include "platform/runtime/config_error.h"
#include "platform/runtime/world.h"

namespace pq {

void MeleeForward::start() {
  start_routine(expire());
}

Routine MeleeForward::expire() {
  co_await wait_seconds(WaitBeforeDestroy);
  world().destroy(&object());
}

void MeleeForward::on_trigger_enter(GameObject& other) {
  if (!other.compare_tag("Enemy")) return;
  auto* health = other.get_component<HealthBehaviour>();
  if (!health) {
    log_config_error(*this, "Enemy " + other.path() + " has no HealthBehaviour");
  } else {
    health->TakeDamage(Demage);
  }
  // Destroyed, the object hears no further entry: a second Enemy found in
  // the same step is spared.
  world().destroy(&object());
}

void MeleeForward::reflect(TypeBuilder<MeleeForward>& t) {
  t.field("WaitBeforeDestroy", &MeleeForward::WaitBeforeDestroy)
      .field("Demage", &MeleeForward::Demage);
}

}  // namespace pq

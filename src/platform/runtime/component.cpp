/*
 * Forwards a component's enabling, deferred calls and routines to its world, which does the work
 * and must therefore be set first.
 */
#include "platform/runtime/component.h"

#include "platform/runtime/object.h"
#include "platform/runtime/world.h"

namespace pq {

void Component::set_enabled(bool enabled) {
  // Setting the current value again never reaches the world.
  if (enabled_ == enabled) return;
  // Stored before the call, so the world already reads the new state.
  enabled_ = enabled;
  if (enabled) world().enable_component(*this);
  else world().disable_component(*this);
}

void Component::invoke(std::string_view method, float delay) { world().invoke(*this, method, delay); }
void Component::cancel_invoke(std::string_view method) { world().cancel_invoke(*this, method); }
bool Component::is_invoking(std::string_view method) const { return world().is_invoking(*this, method); }
RoutineId Component::start_routine(Routine routine) { return world().start_routine(*this, std::move(routine)); }
void Component::stop_routine(RoutineId id) { world().stop_routine(id); }
void Component::stop_all_routines() { world().stop_all_routines(*this); }

}  // namespace pq

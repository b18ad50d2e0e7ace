/*
 * Reports a component's setup problems through its world's log; the helpers for unset fields end
 * in log_config_error, which passes the whole text as both key and message.
 */
#include "platform/runtime/config_error.h"

#include "platform/runtime/world.h"

namespace pq {

void log_config_error(const Component& c, const std::string& what) {
  std::string where = std::string(c.type_info().name) + " (" + c.object().path() + ")";
  c.world().log().once(where + ": " + what, where + ": " + what);
}

void log_missing(const Component& c, const char* field) {
  Handle h = c.handle();
  // Tested before the path string is built; a component without a handle goes straight on.
  if (h && !c.world().log().first_time(h.key(), field)) return;  // asked again every frame
  log_config_error(c, std::string(field) + " is not set");
}

void set_active_or_log(const Component& c, const ObjectRef& o, bool active, const char* field) {
  if (GameObject* g = o.get())
    g->set_active(active);
  else
    log_missing(c, field);
}

}  // namespace pq

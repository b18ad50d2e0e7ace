#pragma once
// One log line per authoring error, naming the component type and its object.

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"
#include "platform/runtime/world.h"

namespace pq {

// "<Type> (<object path>): <what>", logged once per type, object and problem.
inline void log_config_error(const Component& c, const std::string& what) {
  std::string where = std::string(c.type_info().name) + " (" + c.object().path() + ")";
  c.world().log().once(where + what, where + ": " + what);
}

inline void log_missing(const Component& c, const char* field) {
  log_config_error(c, std::string(field) + " is not set");
}

// Sets a configured object's active flag; logs when it is missing.
inline void set_active_or_log(const Component& c, const ObjectRef& o, bool active,
                              const char* field) {
  if (GameObject* g = o.get())
    g->set_active(active);
  else
    log_missing(c, field);
}

template <class T>
void set_active_or_log(const Component& c, const Ref<T>& ref, bool active, const char* field) {
  if (T* t = ref.get())
    t->object().set_active(active);
  else
    log_missing(c, field);
}

}  // namespace pq

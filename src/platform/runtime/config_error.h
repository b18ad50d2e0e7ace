#pragma once
// Configuration errors: one log line per problem, naming the component type
// and its object, "<Type> (<object path>): <what>". Authoring errors repeat
// every frame, so each distinct line is logged once.

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace pq {

void log_config_error(const Component& c, const std::string& what);

// "<field> is not set".
void log_missing(const Component& c, const char* field);

// Sets a configured object's active flag; logs when it is missing.
void set_active_or_log(const Component& c, const ObjectRef& o, bool active, const char* field);

template <class T>
void set_active_or_log(const Component& c, const Ref<T>& ref, bool active, const char* field) {
  if (T* t = ref.get())
    t->object().set_active(active);
  else
    log_missing(c, field);
}

}  // namespace pq

#include "platform/runtime/routine.h"

#include <cstdio>
#include <exception>

namespace pq {

void Routine::promise_type::unhandled_exception() {
  // Game code does not throw; a throw here is a broken invariant.
  std::fprintf(stderr, "fatal: exception escaped a routine\n");
  std::terminate();
}

}  // namespace pq

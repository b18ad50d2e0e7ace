#include "platform/runtime/hook_list.h"

#include <exception>

namespace pq {

namespace {
// Never started, never asked for its type.
class Gap final : public Component {
 public:
  const TypeInfo& type_info() const override { std::terminate(); }
};
}  // namespace

Component* HookList::gap() {
  static Gap gap;
  return &gap;
}

}  // namespace pq

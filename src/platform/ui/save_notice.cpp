/*
 * Each start and update compares whether the store can save with the notice object's own active
 * flag, and switches the object only when the two disagree.
 */
#include "platform/ui/save_notice.h"

#include "platform/runtime/world.h"
#include "platform/store/store.h"

namespace pq {

void SaveNotice::reflect(TypeBuilder<SaveNotice>& t) { t.field("notice", &SaveNotice::notice); }

void SaveNotice::show() {
  GameObject* o = notice.get();
  if (!o) {
    world().log().once("ui.save_notice:" + object().path(), object().path() + ": SaveNotice has no notice object");
    return;
  }
  bool failing = !world().store().saving();
  if (o->active_self() != failing) o->set_active(failing);
}

}  // namespace pq

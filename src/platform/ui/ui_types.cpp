/*
 * Adds the UI component classes to the registry that types() returns, one call for each class. A
 * new UI component needs its own line here to be registered along with the others.
 */
#include "platform/ui/ui_types.h"

#include "platform/ui/active_switch.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/save_notice.h"
#include "platform/ui/touch_controls.h"

namespace pq {

void register_ui_types() {
  types().add<Canvas>();
  types().add<CanvasGroup>();
  types().add<Rect>();
  types().add<Image>();
  types().add<Label>();
  types().add<Button>();
  types().add<Dropdown>();
  types().add<ActiveSwitch>();
  types().add<LabelMirror>();
  types().add<Joystick>();
  types().add<LookArea>();
  types().add<TouchButton>();
  types().add<SaveNotice>();
}

}  // namespace pq

/*
 * Registers the label fields and copies one label's text to another.
 */
#include "platform/ui/label.h"

#include "platform/runtime/world.h"

namespace pq {

void Label::reflect(TypeBuilder<Label>& t) {
  t.field("text", &Label::text)
      .field("rich", &Label::rich)
      .field("color", &Label::color)
      .field("font_size", &Label::font_size);
}

void LabelMirror::late_update() {
  Label* own = object().get_component<Label>();
  if (!source || !own) {
    // Keyed by path, so a broken mirror does not log every frame.
    world().log().once("ui.mirror:" + object().path(),
                       "LabelMirror \"" + object().path() + "\": needs a source and a Label of its own");
    return;
  }
  // Only the text is copied; colour, size and `rich` stay the label's own.
  own->text = source->text;
}

void LabelMirror::reflect(TypeBuilder<LabelMirror>& t) { t.field("source", &LabelMirror::source); }

}  // namespace pq

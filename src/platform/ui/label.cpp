#include "platform/ui/label.h"

namespace pq {

void Label::reflect(TypeBuilder<Label>& t) {
  t.field("text", &Label::text)
      .field("rich", &Label::rich)
      .field("color", &Label::color)
      .field("font_size", &Label::font_size);
}

}  // namespace pq

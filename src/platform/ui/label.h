#pragma once
// Text labels. A rich label's text may carry markup tags for the client to
// draw; the model keeps the text as given.

#include <string>

#include "platform/runtime/component.h"

namespace pq {

class Label : public Component {
  PQ_COMPONENT(Label)
 public:
  std::string text;
  bool rich = false;
  vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  float font_size = 32.0f;

  void set_text(std::string value) { text = std::move(value); }
  static void reflect(TypeBuilder<Label>& t);
};

// Shows another label's text on the label of its own object, every frame
// (the goal of the quest box, repeated in the task panel once the box is
// closed). A missing source or own label is logged once and shows nothing.
class LabelMirror : public Component {
  PQ_COMPONENT(LabelMirror)
 public:
  Ref<Label> source;

  void late_update() override;
  static void reflect(TypeBuilder<LabelMirror>& t);
};

}  // namespace pq

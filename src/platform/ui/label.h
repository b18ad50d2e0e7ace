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

}  // namespace pq

#pragma once
// What the HUD and menus show, as a flat list of shapes in screen pixels
// (origin bottom-left, y up, like the UI model), in drawing order. The
// client's ImGui layer draws the list; building it needs no library, so the
// headless build can check what the client would draw.
//
// Drawn: screen canvases by sort order (world-space canvases are not drawn
// yet), and under them, parents before children: enabled images (colour,
// horizontal fill amount; a sprite, which has no pixels yet, tints the image
// with a colour of its name), labels (rich text with its tags removed),
// buttons without an image as a plain panel, joysticks as a ring and a knob,
// touch buttons without an image as a disc with their name, drop-downs as
// their selected option. Canvas groups fade their subtree by their alpha.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/math.h"

namespace pq {

class World;

struct UiShape {
  enum class Kind { Rect, Text, Circle, Ring };
  Kind kind = Kind::Rect;
  vec2 min{0.0f};  // rect and text box; a circle's centre
  vec2 max{0.0f};
  float size = 0.0f;  // text height or circle radius, pixels
  vec4 color{1.0f};
  std::string text;
  bool centered = true;  // text: centred in its box, else from its top-left corner
};

// Rebuilds `out` from the world's UI model at the UI's screen size.
void build_ui_draw_list(World& world, std::vector<UiShape>& out);

// `text` without markup tags ("<b>Hi</b>" -> "Hi").
std::string strip_markup(std::string_view text);

}  // namespace pq

/*
 * Flattens the screen canvases into rectangles, circles, rings and texts with final pixel
 * positions and colours. build_ui_draw_list empties the list, sorts the outermost canvases and has
 * Builder walk each one. Rectangle, scale and alpha travel down by value, so a change in one
 * branch does not reach its siblings. Shapes are drawn in the order they are appended, so within
 * draw the later blocks land on top.
 */
#include "platform/ui/ui_draw.h"

#include <algorithm>

#include "platform/render/scene_mesh.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui.h"

namespace pq {

namespace {

const vec4 kPanel{0.25f, 0.27f, 0.32f, 0.85f};
const vec4 kRing{1.0f, 1.0f, 1.0f, 0.55f};
const vec4 kKnob{1.0f, 1.0f, 1.0f, 0.80f};

// `alpha` is the product of the enabled group alphas from the canvas down to the current object.
struct Frame {
  ScreenRect rect;
  float scale = 1.0f;
  float alpha = 1.0f;
};

vec4 faded(vec4 c, float alpha) {
  return {c.r, c.g, c.b, c.a * alpha};
}

class Builder {
 public:
  Builder(World& world, std::vector<UiShape>& out) : ui_(ui_of(world)), out_(out) {}

  void canvas(Canvas& canvas) {
    vec2 screen = ui_.screen_size();
    walk(canvas.object(), Frame{{vec2(0.0f), screen}, canvas.scale_for(screen), 1.0f});
  }

 private:
  void walk(GameObject& o, Frame f) {
    if (!o.active_in_hierarchy() || o.destroy_pending()) return;
    if (auto* rect = o.get_component<Rect>(); rect && !o.get_component<Canvas>()) {
      // An object without a placement keeps the rectangle handed down by its parent.
      if (auto r = ui_.screen_rect(*rect)) f.rect = *r;
      f.scale = ui_.scale_at(*rect);
    }
    // Groups multiply, so 0.5 inside 0.5 draws at 0.25. Clamping each one first keeps a group from
    // making its subtree more opaque.
    for (auto* g : o.get_components<CanvasGroup>())
      if (g->enabled()) f.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    // No factor further down exceeds 1, so nothing in this subtree could become visible again.
    if (f.alpha <= 0.0f) return;
    draw(o, f);
    for (GameObject* child : o.children()) walk(*child, f);
  }

  void draw(GameObject& o, const Frame& f) {
    auto* image = o.get_component<Image>();
    // An enabled image replaces the plain look of buttons, touch buttons and drop-downs; a
    // disabled one brings it back.
    bool has_image = image && image->enabled();
    if (has_image) {
      // Sprites have no pictures yet: a white image shows its sprite's stand-in
      // colour, a tinted one its own colour (the tint is the look authored).
      vec4 c = image->color;
      // Only the colour is swapped; the authored alpha stays, so a faint image remains faint.
      if (image->sprite && vec3(c) == vec3(1.0f)) c = vec4(vec3(color_of_name(image->sprite.name)), c.a);
      ScreenRect r = f.rect;
      // The left edge stays put: from x 100 and width 200, a fill of 0.25 ends at 150. A fill of 0
      // leaves no width, and rect() drops the shape.
      r.max.x = r.min.x + r.size().x * image->fill_amount();
      rect(r, faded(c, f.alpha));
    }
    if (auto* b = o.get_component<Button>(); b && b->enabled() && !has_image)
      rect(f.rect, faded(kPanel, f.alpha * (b->can_press() ? 1.0f : 0.5f)));
    if (auto* j = o.get_component<Joystick>(); j && j->enabled()) {
      // Joystick::drive uses the same radius, half the smaller side, so a `value` of length 1 puts
      // the knob's centre on the ring.
      float radius = std::min(f.rect.size().x, f.rect.size().y) * 0.5f;
      circle(UiShape::Kind::Ring, f.rect.center(), radius, faded(kRing, f.alpha));
      circle(UiShape::Kind::Circle, f.rect.center() + j->value * radius, radius * 0.35f,
             faded(kKnob, f.alpha));
    }
    if (auto* t = o.get_component<TouchButton>(); t && t->enabled() && !has_image) {
      float radius = std::min(f.rect.size().x, f.rect.size().y) * 0.5f;
      circle(UiShape::Kind::Circle, f.rect.center(), radius,
             faded(t->held ? kKnob : kPanel, f.alpha));
      // Text sizes are in canvas units, so the scale turns them into pixels: 24 at scale 1.5 is
      // 36.
      text(f.rect, t->button, 24.0f * f.scale, faded(vec4(1.0f), f.alpha));
    }
    if (auto* d = o.get_component<Dropdown>(); d && d->enabled()) {
      if (!has_image) rect(f.rect, faded(kPanel, f.alpha));
      // The pointer is null when there is no option to show, and then only the panel is drawn.
      if (const std::string* option = d->selected_option())
        text(f.rect, *option, 28.0f * f.scale, faded(vec4(1.0f), f.alpha));
    }
    // The label comes last so that it lies over whatever else its own object draws.
    if (auto* l = o.get_component<Label>(); l && l->enabled() && !l->text.empty())
      text(f.rect, l->rich ? strip_markup(l->text) : l->text, l->font_size * f.scale,
           faded(l->color, f.alpha));
  }

  void rect(const ScreenRect& r, vec4 color) {
    if (r.size().x <= 0.0f || r.size().y <= 0.0f || color.a <= 0.0f) return;
    out_.push_back({UiShape::Kind::Rect, r.min, r.max, 0.0f, color, {}});
  }
  void circle(UiShape::Kind kind, vec2 center, float radius, vec4 color) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    // The centre fills both `min` and `max`; the radius alone gives the extent.
    out_.push_back({kind, center, center, radius, color, {}});
  }
  void text(const ScreenRect& r, std::string value, float size, vec4 color) {
    if (size <= 0.0f || color.a <= 0.0f) return;
    out_.push_back({UiShape::Kind::Text, r.min, r.max, size, color, std::move(value)});
  }

  Ui& ui_;
  std::vector<UiShape>& out_;
};

bool nested(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->get_component<Canvas>()) return true;
  return false;
}

}  // namespace

std::string strip_markup(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // In "a<b>c" the tag opens at 1 and closes at 3, so reading resumes at 4 and the result is
    // "ac". Whatever stands between the two signs is dropped, whether or not it names a tag.
    size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += text[i++];  // a lone '<' is text
    } else {
      i = close + 1;
    }
  }
  return out;
}

void build_ui_draw_list(World& world, std::vector<UiShape>& out) {
  out.clear();
  std::vector<Canvas*> canvases;
  // Nested canvases are skipped because the walk of the outer canvas already draws their objects.
  for (Canvas* c : world.find_objects_of_type<Canvas>())
    if (c->enabled() && !c->world_space && !nested(c->object())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  Builder builder(world, out);
  for (Canvas* c : canvases) builder.canvas(*c);
}

}  // namespace pq

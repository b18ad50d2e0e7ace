/*
 * Turns the images of world-space canvases into scene sprites. Boxes are laid out in canvas units
 * around the canvas's middle, and one world scale then converts them. Each sprite has the canvas
 * position as its centre and its own place as an offset from it.
 */
#include "platform/ui/world_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/colliders.h"
#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"

namespace pq {

namespace {

struct CanvasBox {
  vec2 min, max;
};

// Images under a world-space canvas, parents before children, as sprites.
void canvas_sprites(const GameObject& o, CanvasBox parent, vec3 center, float unit,
                    std::vector<SceneSprite>& out) {
  CanvasBox box = parent;
  if (auto* r = o.get_component<Rect>(); r && r->enabled()) {
    // For a parent from -50 to 50 with anchor 1, position -10, pivot 1 and size 20, the box spans
    // 20 to 40.
    vec2 anchor = parent.min + r->anchor * (parent.max - parent.min);
    box.min = anchor + r->anchored_position - r->pivot * r->size;
    box.max = box.min + r->size;
  }
  if (auto* image = o.get_component<Image>(); image && image->enabled() && image->color.a > 0.0f) {
    SceneSprite s;
    s.center = center;
    s.offset = (box.min + box.max) * 0.5f * unit;
    s.size = (box.max - box.min) * unit;
    s.color = image->color;
    s.fill = std::clamp(image->fill_amount(), 0.0f, 1.0f);
    out.push_back(s);
  }
  for (const GameObject* k : o.children())
    if (k->active_self()) canvas_sprites(*k, box, center, unit, out);
}

void world_canvas(const Canvas& canvas, std::vector<SceneSprite>& out) {
  const GameObject& o = canvas.object();
  vec2 size = canvas.reference_size;
  if (auto* r = o.get_component<Rect>()) size = r->size;
  // The x scale alone sizes both axes, and its absolute value keeps sprite sizes positive on a
  // mirrored canvas.
  float unit = std::abs(world_scale(o).x);
  canvas_sprites(o, {-size * 0.5f, size * 0.5f}, o.position(), unit, out);
}

}  // namespace

void append_world_canvas_sprites(World& world, std::vector<SceneSprite>& out) {
  for (Canvas* c : world.find_objects_of_type<Canvas>())
    if (c->enabled() && c->world_space) world_canvas(*c, out);
}

}  // namespace pq

/*
 * Works out where UI objects land on the screen and routes pointers to the controls there. For a
 * single object frame_of climbs to its canvas by recursion, while placed walks whole canvases
 * downwards; both get their rectangles from place. A press passes through hit_test and
 * pointer_target_at to find its owner, which is kept in owners_. Later moves and the release go to
 * that owner wherever the pointer is by then.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <vector>

#include "platform/runtime/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"

namespace pq {

namespace {

// The result is in pixels: offset and size are scaled, while the stretch share already is in
// pixels through the parent. Across a parent from 0 to 800 at scale 2, with anchor and pivot 0.5,
// position 10 and size 100, the pivot lands at 420 and the rectangle spans 320 to 520.
ScreenRect place(const Rect& r, const ScreenRect& parent, float scale) {
  vec2 anchor = parent.min + parent.size() * r.anchor;
  vec2 pivot_at = anchor + r.anchored_position * scale;
  vec2 size = r.size * scale + parent.size() * r.stretch;
  ScreenRect out;
  out.min = pivot_at - size * r.pivot;
  out.max = out.min + size;
  return out;
}

}  // namespace

bool Ui::takes_touches(const GameObject& o) {
  if (!o.get_component<Rect>()) return false;
  for (size_t i = 0; i < o.component_count(); ++i) {
    Component* c = o.component(i);
    if (!c->enabled()) continue;
    if (dynamic_cast<PointerTarget*>(c)) return true;
    if (auto* image = dynamic_cast<Image*>(c); image && image->raycast_target) return true;
  }
  return false;
}

namespace {

bool under_canvas(const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->get_component<Canvas>()) return true;
  return false;
}

}  // namespace

std::optional<Ui::Frame> Ui::frame_of(const GameObject& object) const {
  // A canvas ends the climb and takes the whole screen, even when its object also has a Rect.
  if (auto* canvas = object.get_component<Canvas>()) {
    if (canvas->world_space) return std::nullopt;
    return Frame{ScreenRect{vec2(0.0f), screen_}, canvas->scale_for(screen_)};
  }
  if (!object.parent()) return std::nullopt;
  auto parent = frame_of(*object.parent());
  if (!parent) return std::nullopt;
  auto* rect = object.get_component<Rect>();
  if (!rect) return parent;
  return Frame{place(*rect, parent->rect, parent->scale), parent->scale};
}

std::optional<ScreenRect> Ui::screen_rect(const Rect& rect) const { return screen_rect(rect.object()); }

std::optional<ScreenRect> Ui::screen_rect(const GameObject& object) const {
  auto f = frame_of(object);
  if (!f) return std::nullopt;
  return f->rect;
}

float Ui::scale_at(const Rect& rect) const {
  auto f = frame_of(rect.object());
  return f ? f->scale : 0.0f;
}

std::vector<PlacedObject> Ui::placed() const {
  std::vector<Canvas*> canvases;
  // A canvas below another one is left out, because the walk of the outer canvas reaches its
  // objects and they would be listed twice.
  for (Canvas* c : world_.find_objects_of_type<Canvas>())
    if (c->enabled() && !c->world_space && !under_canvas(c->object())) canvases.push_back(c);
  // The stable sort keeps canvases of equal sort_order in the order they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });

  std::vector<PlacedObject> drawn;
  // The lambda receives itself as `self`, since it has no name to call for the recursion.
  auto walk = [&](auto& self, GameObject* o, const Frame& parent) -> void {
    // Returning here skips the whole subtree, not just this object.
    if (!o->active_in_hierarchy() || o->destroy_pending()) return;
    Frame f = parent;
    if (auto* rect = o->get_component<Rect>(); rect && !o->get_component<Canvas>())
      f.rect = place(*rect, parent.rect, parent.scale);
    drawn.push_back({o, f.rect, f.scale});
    for (GameObject* k : o->children()) self(self, k, f);
  };
  for (Canvas* c : canvases)
    walk(walk, &c->object(), Frame{{vec2(0.0f), screen_}, c->scale_for(screen_)});
  return drawn;
}

GameObject* Ui::hit_test(vec2 screen_pos) const {
  // Everything in draw order, then the last one that contains the point.
  std::vector<PlacedObject> drawn = placed();
  // Going backwards makes the first match the top-most one. Objects that take no touches are
  // passed over, so a plain label does not block the button beneath it.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (it->rect.contains(screen_pos) && takes_touches(*it->object)) return it->object;
  return nullptr;
}

Component* pointer_target_at(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent()) {
    // The climb stops at a canvas above the starting object, so a touch does not leak to controls
    // on or beyond it. The starting object is searched even when it is a canvas itself.
    if (o->get_component<Canvas>() && o != object) break;
    for (size_t i = 0; i < o->component_count(); ++i) {
      Component* c = o->component(i);
      if (dynamic_cast<PointerTarget*>(c) && c->is_active_and_enabled()) return c;
    }
  }
  return nullptr;
}

PointerTarget* Ui::owner_of(int32_t pointer, Component** component) {
  auto it = owners_.find(pointer);
  if (it == owners_.end()) return nullptr;
  // The map holds component refs, which read null after the component is gone; the cast below then
  // recovers the pointer interface.
  Component* c = it->second.get();
  // Gone since the press: the pointer goes nowhere now.
  if (!c) {
    owners_.erase(it);
    return nullptr;
  }
  *component = c;
  return dynamic_cast<PointerTarget*>(c);
}

void Ui::pointer_down(int32_t pointer, vec2 screen_pos) {
  // Without this the old owner would be overwritten and never hear its release.
  if (owners_.count(pointer)) pointer_up(pointer, screen_pos);
  Component* c = pointer_target_at(hit_test(screen_pos));
  if (!c) return;
  owners_[pointer] = Ref<Component>(c);
  dynamic_cast<PointerTarget*>(c)->pointer_down(pointer, screen_pos);
}

// A hidden owner keeps its pointer but hears no moves; its release still
// reaches it, so a finger lifted during a blink is not left held.
void Ui::pointer_move(int32_t pointer, vec2 screen_pos) {
  Component* c = nullptr;
  if (PointerTarget* t = owner_of(pointer, &c))
    if (c->is_active_and_enabled()) t->pointer_move(pointer, screen_pos);
}

void Ui::pointer_up(int32_t pointer, vec2 screen_pos) {
  Component* c = nullptr;
  PointerTarget* t = owner_of(pointer, &c);
  // The entry goes before the control is called, so a handler that starts a new press with the
  // same pointer keeps its new entry.
  owners_.erase(pointer);
  if (!t) return;
  bool inside = false;  // a hidden owner is never released inside, so it clicks nothing
  if (auto* rect = c->object().get_component<Rect>())
    if (auto r = screen_rect(*rect)) inside = c->is_active_and_enabled() && r->contains(screen_pos);
  t->pointer_up(pointer, screen_pos, inside);
}

Ui& ui_of(World& world) {
  if (Ui* ui = world.find_service<Ui>()) return *ui;
  return world.emplace_service<Ui>(world);
}

}  // namespace pq

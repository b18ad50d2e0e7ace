// The content check of the shipped scenes' screens, as a finger meets them:
// bindings resolve, every button that shows can be hit at its centre, no two
// controls overlap, labels fit and lie clear of other controls, and nothing
// lies where the banners show. Run
// on the default state of each scene and on each panel or pop-up a button of
// that state opens, one at a time, at three screen shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

#include "game/scene/game_manager.h"
#include "platform/ads/ad_overlay.h"
#include "platform/os/os.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/ui.h"
#include "test_world.h"

namespace pq {
namespace {

constexpr vec2 kScreens[] = {{405, 720}, {320, 480}, {1280, 720}};
constexpr float kSmallestText = 11.0f;  // pixels, on the smallest screen
// DejaVu Sans Bold: the widest letters run to about 0.7 em; 0.62 is a fair mean.
constexpr float kCharWidth = 0.62f, kLineHeight = 1.17f;

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  const float e = 0.5f;  // touching edges are fine
  return a.min.x + e < b.max.x && b.min.x + e < a.max.x && a.min.y + e < b.max.y && b.min.y + e < a.max.y;
}

float area(const ScreenRect& r) { return std::max(0.0f, r.size().x) * std::max(0.0f, r.size().y); }

// A control a finger drives: a button, a drop-down, the stick, a touch button.
// The look area lies under everything by design.
Component* control_of(const GameObject& o) {
  for (size_t i = 0; i < o.component_count(); ++i) {
    Component* c = o.component(i);
    if (c->enabled() && dynamic_cast<PointerTarget*>(c) && !dynamic_cast<LookArea*>(c)) return c;
  }
  return nullptr;
}

// Whether `o` is `owner` or lies below it.
bool within(const GameObject& o, const GameObject& owner) {
  for (const GameObject* at = &o; at; at = at->parent())
    if (at == &owner) return true;
  return false;
}

// Lines a label needs, wrapped at blanks as the client wraps it.
int lines_for(const std::string& text, float width_chars) {
  int lines = 1;
  float used = 0;
  std::istringstream words(text);
  std::string w;
  while (words >> w) {
    float n = static_cast<float>(w.size());
    if (n > width_chars) return 1000;  // a word wider than the box
    if (used == 0) used = n;
    else if (used + 1 + n <= width_chars) used += 1 + n;
    else ++lines, used = n;
  }
  return lines;
}

// Everything wrong with the screen as it stands now, one line each.
std::vector<std::string> screen_faults(World& world, vec2 screen) {
  std::vector<std::string> faults;
  Ui& ui = ui_of(world);
  ui.set_screen_size(screen);
  std::string at = " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
  std::vector<PlacedObject> placed = ui.placed();

  // Only what lies above the top-most backdrop (a touch-taking image that
  // covers most of the screen) is meant to be used now.
  size_t first = 0;
  float screen_area = screen.x * screen.y;
  for (size_t i = 0; i < placed.size(); ++i)
    if (Ui::takes_touches(*placed[i].object) && !control_of(*placed[i].object) &&
        !placed[i].object->get_component<LookArea>() && area(placed[i].rect) >= 0.9f * screen_area)
      first = i;

  std::vector<std::pair<Component*, ScreenRect>> controls;
  for (size_t i = first; i < placed.size(); ++i)
    if (Component* c = control_of(*placed[i].object)) controls.push_back({c, placed[i].rect});
  for (auto& [c, r] : controls) {
    std::string path = c->object().path();
    // Shown but switched off by a canvas group: a finger gets no answer.
    if (!interactable_in_groups(c->object())) faults.push_back(path + " shows but does not respond" + at);
    if (pointer_target_at(ui.hit_test(r.center())) != c) {
      GameObject* hit = ui.hit_test(r.center());
      faults.push_back(path + " cannot be hit at its centre" + at + " (" + (hit ? hit->path() : "nothing") + " is)");
    }
  }
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j)
      if (overlap(controls[i].second, controls[j].second))
        faults.push_back(controls[i].first->object().path() + " overlaps " + controls[j].first->object().path() + at);

  // Labels fit and stay readable.
  float smallest = std::min(kScreens[1].x / 720.0f, kScreens[1].y / 1280.0f);
  for (const PlacedObject& p : placed) {
    auto* l = p.object->get_component<Label>();
    if (!l || !l->enabled() || l->text.empty()) continue;
    float px = l->font_size * p.scale;
    if (l->font_size * smallest < kSmallestText)
      faults.push_back(p.object->path() + ": font " + std::to_string(int(l->font_size)) + " is too small at 320x480");
    int lines = lines_for(l->text, p.rect.size().x / (px * kCharWidth));
    if (lines * px * kLineHeight > p.rect.size().y + 1.0f)
      faults.push_back(p.object->path() + ": \"" + l->text + "\" does not fit" + at);
    // A control of its own screen lying over it (or under it) hides the words.
    if (static_cast<size_t>(&p - placed.data()) >= first)
      for (auto& [c, r] : controls)
        if (!within(*p.object, c->object()) && overlap(p.rect, r))
          faults.push_back(p.object->path() + ": \"" + l->text + "\" lies under " + c->object().path() + at);
  }

  // Nothing drawn where a banner shows: the top banner's band always, any
  // other banner where it is shown now. Full-screen backdrops lie under them.
  float u = std::min(screen.x / 360.0f, screen.y / 640.0f);
  std::vector<ScreenRect> banners = ad_layout(world, screen).banners;
  banners.push_back({{(screen.x - 320 * u) * 0.5f, screen.y - 50 * u}, {(screen.x + 320 * u) * 0.5f, screen.y}});
  for (size_t i = first; i < placed.size(); ++i) {
    GameObject& o = *placed[i].object;
    auto* image = o.get_component<Image>();
    auto* label = o.get_component<Label>();
    bool drawn = control_of(o) || (label && label->enabled() && !label->text.empty()) ||
                 (image && image->enabled() && image->color.a > 0.0f);
    if (!drawn || !o.get_component<Rect>() || area(placed[i].rect) >= 0.9f * screen_area) continue;
    for (const ScreenRect& b : banners)
      if (overlap(placed[i].rect, b)) {
        faults.push_back(o.path() + " lies under a banner" + at);
        break;
      }
  }
  return faults;
}

// Scene buttons whose bindings name something that is not there.
std::vector<std::string> binding_faults(World& world) {
  std::vector<std::string> faults;
  std::vector<Button*> all;  // inactive ones too
  std::function<void(GameObject*)> collect = [&](GameObject* o) {
    for (Button* b : o->get_components<Button>()) all.push_back(b);
    for (GameObject* k : o->children()) collect(k);
  };
  for (GameObject* root : world.roots()) collect(root);
  for (Button* b : all) {
    for (size_t i = 0; i < b->on_click.size(); ++i) {
      const ButtonBinding& k = b->on_click[i];
      std::string where = b->object().path() + " binding " + std::to_string(i) + ": ";
      GameObject* target = k.target.get();
      const TypeInfo* type = types().find(k.component);
      Component* c = target && type ? target->get_component(*type) : nullptr;
      if (!c) faults.push_back(where + "no " + k.component + " on its target");
      else if (!type->find_method(k.method)) faults.push_back(where + k.component + " has no " + k.method);
    }
  }
  return faults;
}

void tap(World& world, vec2 at) {
  Ui& ui = ui_of(world);
  ui.pointer_down(77, at);
  ui.pointer_up(77, at);
}

struct Scene : test::TestWorld {
  explicit Scene(const std::string& name) : TestWorld(PQ_CONTENT_DIR), name(name) {
    EXPECT_TRUE(world->scenes().load_now(name));
    ui_of(*world).set_screen_size(kScreens[0]);
    settle();
  }
  // The scene's own start: banners come up, the quest box opens and closes.
  void settle() {
    seconds(2.0);
    if (name != "MainScene") return;
    if (GameObject* ok = world->find("Canvas/Popups/Info/OK"); ok && ok->active_in_hierarchy()) {
      auto r = ui_of(*world).screen_rect(*ok);
      if (r) tap(*world, r->center());
      frames(2);
    }
  }
  void expect_clean(const std::string& state) {
    for (vec2 s : kScreens)
      for (const std::string& f : screen_faults(*world, s)) ADD_FAILURE() << name << " (" << state << "): " << f;
    ui_of(*world).set_screen_size(kScreens[0]);
  }
  std::string name;
};

TEST(UiCheckTest, EveryShippedScreenWorksByTouch) {
  test::TestWorld probe(PQ_CONTENT_DIR);
  for (const std::string& name : probe.content.scene_names()) {
    SCOPED_TRACE(name);
    std::vector<std::string> buttons;
    {
      Scene s(name);
      for (const std::string& f : binding_faults(*s.world)) ADD_FAILURE() << name << ": " << f;
      s.expect_clean("as it starts");
      for (Button* b : s.world->find_objects_of_type<Button>())
        if (b->can_press()) buttons.push_back(b->object().path());
    }
    // Each button of the first screen, tapped on its own: what it opens must work too.
    for (const std::string& path : buttons) {
      Scene s(name);
      GameObject* o = s.world->find(path);
      auto r = o ? ui_of(*s.world).screen_rect(*o) : std::nullopt;
      ASSERT_TRUE(r) << path;
      tap(*s.world, r->center());
      s.frames(3);
      if (s.world->scenes().current() != name || os(*s.world).quit_requested()) continue;
      s.expect_clean("after " + path);
    }
  }
}

// The pop-ups play opens by itself, one at a time.
TEST(UiCheckTest, GameplayPopUpsWorkByTouch) {
  const std::pair<const char*, void (GameManager::*)()> popups[] = {
      {"success", &GameManager::ShowSuccessBox}, {"failure", &GameManager::FailedBox1},
      {"skip", &GameManager::SkipWindow},        {"rate", &GameManager::ShowRateUs},
      {"pause", &GameManager::Pause}};
  for (auto& [what, open] : popups) {
    Scene s("MainScene");
    (GameManager::Instance.get()->*open)();
    s.frames(2);
    s.expect_clean(what);
  }
}

}  // namespace
}  // namespace pq

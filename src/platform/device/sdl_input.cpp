/*
 * Translates SDL events into button, key and axis changes on the world's Input and pointer calls
 * on its Ui. queue only stores events; apply replays them in arrival order through handle and then
 * writes the axes from what is held at that moment. Each pointer is given an owner when it goes
 * down (ad overlay, UI or view) and keeps it until it is lifted. Held keys, open controllers and
 * the last written axis values persist between calls, while the view drag is summed afresh in each
 * one.
 */
#include "platform/device/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ads/ad_overlay.h"
#include "platform/input/input.h"
#include "platform/runtime/world.h"
#include "platform/ui/ui.h"

namespace pq {

namespace {

constexpr float kDragPixels = 6.0f;    // a click that moves less is not a drag
constexpr float kLookPerPixel = 0.1f;  // like the look area: canvas units of a 720-high screen
constexpr float kStickDeadZone = 0.2f;
constexpr float kStickLook = 8.0f;  // look units per second at full right stick

struct KeyBinding {
  SDL_Scancode code;
  std::optional<Key> key;
  const char* button;  // null: none
};

// Either half of an entry may be missing: W has a key but no button, left Ctrl a button but no
// key. The arrow keys have no entry because they act only through held_keys_ in write_axes.
constexpr KeyBinding kKeys[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape, nullptr},
    {SDL_SCANCODE_AC_BACK, Key::Escape, nullptr},
    {SDL_SCANCODE_SPACE, Key::Space, "Jump"},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift, "Sprint"},
    {SDL_SCANCODE_RETURN, Key::Return, nullptr},
    {SDL_SCANCODE_TAB, Key::Tab, nullptr},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace, nullptr},
    {SDL_SCANCODE_W, Key::W, nullptr},
    {SDL_SCANCODE_A, Key::A, nullptr},
    {SDL_SCANCODE_S, Key::S, nullptr},
    {SDL_SCANCODE_D, Key::D, nullptr},
    {SDL_SCANCODE_Q, Key::Q, nullptr},
    {SDL_SCANCODE_E, Key::E, "Eating"},
    {SDL_SCANCODE_F, Key::F, "Fire1"},
    {SDL_SCANCODE_R, Key::R, "Fire2"},
    {SDL_SCANCODE_C, Key::C, nullptr},
    {SDL_SCANCODE_X, Key::X, nullptr},
    {SDL_SCANCODE_Z, Key::Z, nullptr},
    {SDL_SCANCODE_LCTRL, std::nullopt, "Fire1"},
};

struct PadBinding {
  uint8_t button;
  const char* name;  // null: the back key
};

constexpr PadBinding kPad[] = {
    {SDL_CONTROLLER_BUTTON_A, "Jump"},
    {SDL_CONTROLLER_BUTTON_B, "Fire1"},
    {SDL_CONTROLLER_BUTTON_X, "Fire2"},
    {SDL_CONTROLLER_BUTTON_Y, "Eating"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Sprint"},
    {SDL_CONTROLLER_BUTTON_START, nullptr},
    {SDL_CONTROLLER_BUTTON_BACK, nullptr},
};

float stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

SdlInput::~SdlInput() {
  for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

void SdlInput::queue(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      queued_.push_back(event);
      break;
    default:
      break;
  }
}

void SdlInput::apply(World& world) {
  look_ = vec2(0.0f);
  std::vector<SDL_Event> events;
  // Emptying the queue before handling means an event queued meanwhile waits for the next apply.
  events.swap(queued_);
  for (const SDL_Event& e : events) handle(world, e);
  write_axes(world);
}

void SdlInput::handle(World& world, const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is skipped, as the key is already recorded as held.
      if (!e.key.repeat) key(world, e.key.keysym.scancode, true);
      break;
    case SDL_KEYUP:
      key(world, e.key.keysym.scancode, false);
      break;
    // Touches arrive as fingers; SDL's mouse copies of them are dropped.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        pointer_down(world, 0, window_to_screen(world, e.button.x, e.button.y), e.button.button);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointer_move(world, 0, window_to_screen(world, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID)
        pointer_up(world, 0, window_to_screen(world, e.button.x, e.button.y));
      break;
    case SDL_FINGERDOWN:
      pointer_down(world, finger_pointer(e.tfinger.fingerId),
                   finger_to_screen(world, e.tfinger.x, e.tfinger.y), 0);
      break;
    case SDL_FINGERMOTION:
      pointer_move(world, finger_pointer(e.tfinger.fingerId),
                   finger_to_screen(world, e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP: {
      int32_t id = finger_pointer(e.tfinger.fingerId);
      // The id is read before the entry goes, and the next touch gets a new number even if SDL
      // reuses the finger id.
      fingers_.erase(e.tfinger.fingerId);
      pointer_up(world, id, finger_to_screen(world, e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // An added event carries a device index but a removed event an instance id, so the map is
      // keyed by the instance id for the removal to find its controller.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controller_button(world, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

// --- pointers --------------------------------------------------------------

void SdlInput::pointer_down(World& world, int32_t id, vec2 pos, uint8_t mouse_button) {
  Pointer p;
  p.start = p.last = pos;
  p.mouse_button = mouse_button;
  Ui& ui = ui_of(world);
  // The order gives the overlay first claim: a press it takes never reaches the UI or the view.
  if (ad_overlay_pointer_down(world, pos)) {
    p.mode = Mode::Ad;
  } else if (ui.hit_test(pos)) {
    // Anything of the UI that takes touches keeps the pointer, even a plain
    // backdrop: a pop-up shields the view behind it.
    p.mode = Mode::Ui;
    ui.pointer_down(id, pos);
  } else {
    p.mode = Mode::Look;
  }
  pointers_[id] = p;
}

void SdlInput::pointer_move(World& world, int32_t id, vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // the mouse moving with no button down
  Pointer& p = it->second;
  if (p.mode == Mode::Ui) ui_of(world).pointer_move(id, pos);
  // Moves add up over the events of one apply, and those of several pointers on the view are
  // summed.
  if (p.mode == Mode::Look) look_ += pos - p.last;
  // Measures the distance from the starting point, not the path: 4 pixels right and 3 up is 5,
  // still a click. Once set, the flag stays, so coming back to the start does not make it a click
  // again.
  if (glm::length(pos - p.start) > kDragPixels) p.dragged = true;
  p.last = pos;
}

void SdlInput::pointer_up(World& world, int32_t id, vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied because erasing the entry would leave a reference dangling.
  Pointer p = it->second;
  pointers_.erase(it);
  if (p.mode == Mode::Ui) ui_of(world).pointer_up(id, pos);
  // Only a still press on the view goes on to tap a button. Fingers carry button 0, which matches
  // none of the tests below, so a touch on the view taps nothing.
  if (p.mode != Mode::Look || p.dragged) return;
  Input& input = world.input();
  if (p.mouse_button == SDL_BUTTON_LEFT) input.tap("Fire1");
  if (p.mouse_button == SDL_BUTTON_RIGHT) input.tap("Fire2");
  if (p.mouse_button == SDL_BUTTON_MIDDLE) input.tap("Eating");
}

vec2 SdlInput::window_to_screen(World& world, float x, float y) const {
  float height = ui_of(world).screen_size().y;
  // SDL counts y down from the top and the UI counts it up from the bottom. With a scale of 2 and
  // a screen 1440 high, window y 100 becomes 1440 - 200 = 1240.
  return {x * pixel_scale_.x, height - y * pixel_scale_.y};
}

vec2 SdlInput::finger_to_screen(World& world, float x, float y) const {
  vec2 screen = ui_of(world).screen_size();
  // SDL gives finger positions as fractions of the window, so no pixel scale applies: y 0.25 on a
  // 720-high screen becomes 540.
  return {x * screen.x, (1.0f - y) * screen.y};
}

int32_t SdlInput::finger_pointer(SDL_FingerID finger) {
  // A finger already down keeps its number; the counter moves on only when a new one is added.
  // Starting from 1 keeps fingers apart from the mouse, which is pointer 0.
  auto [it, added] = fingers_.try_emplace(finger, next_finger_pointer_);
  if (added) ++next_finger_pointer_;
  return it->second;
}

// --- keys and controllers --------------------------------------------------

void SdlInput::key(World& world, SDL_Scancode code, bool down) {
  // Recorded for every key, bound or not, because write_axes reads movement from this set.
  if (down)
    held_keys_.insert(code);
  else
    held_keys_.erase(code);
  Input& input = world.input();
  for (const KeyBinding& b : kKeys) {
    if (b.code != code) continue;
    if (b.key) down ? input.press_key(*b.key) : input.release_key(*b.key);
    if (b.button) down ? input.press(b.button) : input.release(b.button);
  }
}

void SdlInput::controller_button(World& world, uint8_t button, bool down) {
  Input& input = world.input();
  for (const PadBinding& b : kPad) {
    if (b.button != button) continue;
    if (b.name)
      down ? input.press(b.name) : input.release(b.name);
    else
      down ? input.press_key(Key::Escape) : input.release_key(Key::Escape);
    // The shoulder also drives the key, to match what the left Shift entry in kKeys does.
    if (b.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER)
      down ? input.press_key(Key::LeftShift) : input.release_key(Key::LeftShift);
  }
}

void SdlInput::write_axes(World& world) {
  auto held = [&](SDL_Scancode a, SDL_Scancode b) {
    return held_keys_.count(a) || held_keys_.count(b);
  };
  vec2 move{0.0f};
  // Opposite keys cancel out: A and D held together give 0.
  if (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) move.x += 1.0f;
  if (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) move.x -= 1.0f;
  if (held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) move.y += 1.0f;
  if (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) move.y -= 1.0f;
  // The floor of 1 keeps the division below valid when the screen has no height.
  float screen_height = std::max(ui_of(world).screen_size().y, 1.0f);
  // Scaling to a 720-high screen makes a drag turn the view equally at any resolution: 20 pixels
  // at height 1440 give 20 * 0.5 * 0.1 = 1.
  vec2 look = look_ * (720.0f / screen_height) * kLookPerPixel;
  float dt = world.time().unscaled_delta_time();
  if (!controllers_.empty()) {
    // Sticks are read from the open controller with the lowest instance id, while buttons are
    // taken from all of them. SDL's stick y grows downwards, hence the minus signs.
    SDL_GameController* pad = controllers_.begin()->second;
    move += vec2(stick(pad, SDL_CONTROLLER_AXIS_LEFTX), -stick(pad, SDL_CONTROLLER_AXIS_LEFTY));
    // A stick is a rate, so it is multiplied by the frame time, unlike a drag, which is already a
    // distance. At 1/60 second full tilt gives about 0.13; a frame time of 0 is taken as 1/60.
    look += vec2(stick(pad, SDL_CONTROLLER_AXIS_RIGHTX), -stick(pad, SDL_CONTROLLER_AXIS_RIGHTY)) *
            kStickLook * (dt > 0.0f ? dt : 1.0f / 60.0f);
  }
  // Keys and stick add up, so D with the stick half right would be 1.5 without this limit.
  move = glm::clamp(move, vec2(-1.0f), vec2(1.0f));
  auto write = [&](const char* name, float value) {
    // A new entry starts at 0, so an axis idle from the start is not written. After a drag the
    // look value falls back to 0, which is a change and is therefore written once.
    float& last = written_[name];
    if (value == last) return;
    last = value;
    world.input().set_axis(name, value);
  };
  write("Horizontal", move.x);
  write("Vertical", move.y);
  write("Mouse X", look.x);
  write("Mouse Y", look.y);
}

}  // namespace pq

/*
 * Holds the state of named axes, buttons and keys, which device code and on-screen controls write
 * and the game queries. Presses and releases set the down and up marks at once, and new_frame
 * clears them, so it has to run before a frame's input arrives. A name bound to an on-screen
 * control reads as idle once that control has been hidden for kHiddenPolls calls of new_frame in a
 * row. Keys are not subject to this.
 */
#include "platform/input/input.h"

#include <array>

namespace pq {

namespace {
constexpr std::array<std::pair<Key, std::string_view>, 17> kKeyNames{{
    {Key::Escape, "Escape"}, {Key::LeftShift, "LeftShift"}, {Key::Space, "Space"},
    {Key::Return, "Return"}, {Key::W, "W"}, {Key::A, "A"}, {Key::S, "S"}, {Key::D, "D"},
    {Key::Q, "Q"}, {Key::E, "E"}, {Key::F, "F"}, {Key::R, "R"}, {Key::C, "C"}, {Key::X, "X"},
    {Key::Z, "Z"}, {Key::Tab, "Tab"}, {Key::Backspace, "Backspace"},
}};
}  // namespace

std::string_view key_name(Key key) {
  for (auto& [k, n] : kKeyNames)
    if (k == key) return n;
  return "?";
}

std::optional<Key> key_from_name(std::string_view name) {
  for (auto& [k, n] : kKeyNames)
    if (n == name) return k;
  return std::nullopt;
}

// Only the answers are masked: the stored state keeps changing, so a button still held reads as
// held again once its control is shown.
bool Input::gated(std::string_view name) const {
  auto it = controls_.find(name);
  if (it == controls_.end()) return false;
  return it->second.hidden_polls >= kHiddenPolls;
}

float Input::axis(std::string_view name) const {
  if (gated(name)) return 0.0f;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool Input::button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.held && !gated(name);
}

bool Input::button_down(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.down && !gated(name);
}

bool Input::button_up(std::string_view name) const {
  auto it = buttons_.find(name);
  return it != buttons_.end() && it->second.up && !gated(name);
}

bool Input::key(Key k) const {
  auto it = keys_.find(k);
  return it != keys_.end() && it->second.held;
}

bool Input::key_down(Key k) const {
  auto it = keys_.find(k);
  return it != keys_.end() && it->second.down;
}

bool Input::key_up(Key k) const {
  auto it = keys_.find(k);
  return it != keys_.end() && it->second.up;
}

// Starts a frame for one table. A tapped entry reads down and held in its first frame, up in the
// next, and idle after that.
template <class Map>
static void advance(Map& states) {
  for (auto& [name, s] : states) {
    s.down = false;
    s.up = false;
    if (s.release_next) {
      s.release_next = false;
      s.held = false;
      s.up = true;
    }
  }
}

void Input::new_frame() {
  advance(buttons_);
  advance(keys_);
  for (auto& [name, c] : controls_) c.hidden_polls = c.shown() ? 0 : c.hidden_polls + 1;
}

void Input::set_axis(std::string_view name, float value) { axes_[std::string(name)] = value; }

template <class S>
static void do_press(S& s) {
  // Pressing something already held gives no second down mark.
  if (!s.held) s.down = true;
  s.held = true;
  // A press after a tap in the same frame cancels the tap's pending release, so the button stays
  // held.
  s.release_next = false;
}

template <class S>
static void do_release(S& s) {
  // A press and release within one frame leave both marks set, so a quick click is still seen
  // although held is false.
  if (s.held) s.up = true;
  s.held = false;
  s.release_next = false;
}

void Input::press(std::string_view name) { do_press(buttons_[std::string(name)]); }
void Input::release(std::string_view name) { do_release(buttons_[std::string(name)]); }
void Input::tap(std::string_view name) {
  auto& s = buttons_[std::string(name)];
  do_press(s);
  // Must follow do_press, which clears this flag.
  s.release_next = true;
}
void Input::press_key(Key k) { do_press(keys_[k]); }
void Input::release_key(Key k) { do_release(keys_[k]); }
void Input::tap_key(Key k) {
  auto& s = keys_[k];
  do_press(s);
  s.release_next = true;
}

void Input::bind_control(std::string_view name, const void* control, std::function<bool()> shown) {
  controls_[std::string(name)] = {control, std::move(shown)};
}

void Input::unbind_control(std::string_view name, const void* control) {
  auto it = controls_.find(name);
  // The owner test lets a control that was replaced under this name unbind late without removing
  // its successor.
  if (it != controls_.end() && it->second.owner == control) controls_.erase(it);
}

}  // namespace pq

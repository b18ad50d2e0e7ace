#pragma once
// Named axes and buttons, and keys. Sources (scripted timelines, the bot, the
// device layer) write; the game reads. "Pressed" and "released" hold for the
// one frame in which they happened.
//
// A name can be bound to an on-screen control: once the control has been
// hidden at two input polls in a row, the name reads neutral whatever drives
// it, so hiding the joystick really stops the cat. Whether it is shown is
// read at each poll, so a control hidden and shown again within one frame
// (a blink of a thousandth of a second) keeps its reading throughout.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pq {

enum class Key { Escape, LeftShift, Space, Return, W, A, S, D, Q, E, F, R, C, X, Z, Tab, Backspace };

std::string_view key_name(Key key);
std::optional<Key> key_from_name(std::string_view name);

class Input {
 public:
  // --- reading -------------------------------------------------------------
  float axis(std::string_view name) const;
  bool button(std::string_view name) const;       // held
  bool button_down(std::string_view name) const;  // pressed this frame
  bool button_up(std::string_view name) const;    // released this frame
  bool key(Key key) const;
  bool key_down(Key key) const;
  bool key_up(Key key) const;

  // --- writing (sources) ---------------------------------------------------
  // Starts a frame (the poll): forgets last frame's presses and releases,
  // applies taps from last frame and reads whether each control is shown.
  void new_frame();
  void set_axis(std::string_view name, float value);
  void press(std::string_view name);    // down now, held until release
  void release(std::string_view name);  // up now
  void tap(std::string_view name);      // down now, up next frame
  void press_key(Key key);
  void release_key(Key key);
  void tap_key(Key key);

  // --- on-screen controls --------------------------------------------------
  // Hidden at this many polls in a row, a control reads neutral (and a touch
  // control lets its finger go).
  static constexpr int kHiddenPolls = 2;
  // `control` identifies the binding; `shown` tells whether it is on screen.
  void bind_control(std::string_view name, const void* control, std::function<bool()> shown);
  void unbind_control(std::string_view name, const void* control);

 private:
  struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool release_next = false;
  };
  bool gated(std::string_view name) const;

  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, ButtonState, std::less<>> buttons_;
  std::map<Key, ButtonState> keys_;
  struct Control {
    const void* owner = nullptr;
    std::function<bool()> shown;
    int hidden_polls = 0;  // polls in a row at which it was hidden
  };
  std::map<std::string, Control, std::less<>> controls_;
};

}  // namespace pq

#pragma once
// The desktop device layer (client build only): SDL keyboard, mouse, touch
// and game controllers feeding the input names and the UI's pointers.
//
// The client queues every SDL event as it polls and applies them from
// World::input_poll, so presses they make count in that frame:
//   - pointers (mouse = pointer 0, each finger its own id from 1) go first to
//     the ad overlay, then to the UI; one that goes down outside every
//     control drags the view ("Mouse X"/"Mouse Y"), and a mouse click that
//     does not drag taps "Fire1" (right click "Fire2", middle "Eating");
//   - keys: WASD and arrows drive "Horizontal"/"Vertical"; Space is "Jump",
//     left Shift "Sprint" (and Key::LeftShift), F or left Ctrl "Fire1", R
//     "Fire2", E "Eating", Escape (and the system back key) Key::Escape;
//   - controllers: left stick moves, right stick looks, A "Jump", B "Fire1",
//     X "Fire2", Y "Eating", left shoulder "Sprint", Start and Back Escape.
// Axes are written only when their device value changes, so a finger on
// the on-screen joystick is not overwritten by an idle keyboard.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/math.h"

namespace pq {

class World;

class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Window coordinates to framebuffer pixels (they differ on high-density screens).
  void set_pixel_scale(vec2 scale) { pixel_scale_ = scale; }

  // Keeps `event` for the next apply (keys, mouse, fingers, controllers).
  void queue(const SDL_Event& event);
  // Applies the queued events, then the held keys and sticks, to `world`.
  void apply(World& world);

 private:
  enum class Mode { Ui, Look, Ad };
  struct Pointer {
    Mode mode = Mode::Ui;
    vec2 start{0.0f};
    vec2 last{0.0f};
    bool dragged = false;
    uint8_t mouse_button = 0;  // 0 for fingers
  };

  void handle(World& world, const SDL_Event& e);
  void pointer_down(World& world, int32_t id, vec2 pos, uint8_t mouse_button);
  void pointer_move(World& world, int32_t id, vec2 pos);
  void pointer_up(World& world, int32_t id, vec2 pos);
  void key(World& world, SDL_Scancode code, bool down);
  void controller_button(World& world, uint8_t button, bool down);
  void write_axes(World& world);
  vec2 window_to_screen(World& world, float x, float y) const;
  vec2 finger_to_screen(World& world, float x, float y) const;
  int32_t finger_pointer(SDL_FingerID finger);

  std::vector<SDL_Event> queued_;
  vec2 pixel_scale_{1.0f};
  std::map<int32_t, Pointer> pointers_;
  std::map<SDL_FingerID, int32_t> fingers_;
  int32_t next_finger_pointer_ = 1;
  std::set<SDL_Scancode> held_keys_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  vec2 look_{0.0f};                       // drag in this frame, pixels
  std::map<std::string, float> written_;  // last value this layer wrote per axis
};

}  // namespace pq

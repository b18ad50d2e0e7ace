#include "client/client_run.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "game/register_types.h"
#include "platform/ads/ad_overlay.h"
#include "platform/audio/mixer_audio.h"
#include "platform/device/sdl_input.h"
#include "platform/os/desktop_os.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gl_screenshot.h"
#include "platform/runtime/content.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/world.h"
#include "platform/store/store.h"
#include "platform/ui/imgui_renderer.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_draw.h"
#include "sim/timeline.h"

namespace pq {

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

int fail(const std::string& why) {
  std::fprintf(stderr, "pawquest: %s\n", why.c_str());
  return 2;
}

// SDL's window and GL context, released in the right order.
struct Window {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  ~Window() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  vec2 drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  vec2 pixel_scale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    vec2 d = drawable();
    return w > 0 && h > 0 ? d / vec2(static_cast<float>(w), static_cast<float>(h)) : vec2(1.0f);
  }
};

// The developer's line in the top-left corner: which scene, which frame.
UiShape status_line(World& world, vec2 screen) {
  float size = std::max(12.0f, screen.y / 60.0f);
  std::string text = world.scenes().current() + "  frame " + std::to_string(world.time().frame()) +
                     "  t " + std::to_string(static_cast<int>(world.time().time())) + " s";
  UiShape s{UiShape::Kind::Text,
            {size * 0.5f, 0.0f},
            {0.0f, screen.y - size * 0.3f},
            size,
            {1, 1, 1, 0.7f},
            text};
  s.centered = false;
  return s;
}

}  // namespace

std::string start_scene(const Content& content, const std::string& asked) {
  if (!asked.empty()) return asked;
  for (const char* name : {"Startup", "MainScene", "Sandbox"})
    if (content.has_scene(name)) return name;
  return {};
}

int run_client(const ClientOptions& o) {
  if (o.width <= 0 || o.height <= 0) return fail("--width and --height must be above 0");

  register_game_types();
  Log log;
  Content content(o.content);
  content.load(log);
  std::string scene = start_scene(content, o.scene);
  if (scene.empty())
    return fail("no --scene given and " + o.content + "/scenes has none of Startup, MainScene, Sandbox");

  std::vector<TimelineEvent> events;
  std::string timeline_error;
  if (o.timeline && !load_timeline(*o.timeline, events, timeline_error)) return fail(timeline_error);

  std::filesystem::path store_folder =
      o.store ? std::filesystem::path(*o.store) : default_store_folder();
  std::unique_ptr<Store> store = open_sqlite_store(store_folder, log);
  if (!store) return fail("cannot open a store in " + store_folder.string());

  // Touches come as fingers only; mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    return fail(std::string("cannot start SDL: ") + SDL_GetError());
  Window win;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  win.window = SDL_CreateWindow(
      "Paw Quest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win.window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  win.gl = SDL_GL_CreateContext(win.window);
  if (!win.gl) return fail(std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError());
  SDL_GL_SetSwapInterval(o.frames > 0 ? 0 : 1);

  // Declared after the window, so they go while their GL context still exists.
  GlRenderer renderer;
  ImGuiRenderer hud;
  if (!renderer.init(log) || !hud.init(log, kFont))
    return fail("cannot set up drawing (see the log above)");

  // Services the world borrows are declared first so they outlive it
  // (components stop their sounds in on_destroy).
  DesktopOs desktop(log);
  MixerAudio mixer(content, log);
  World world(content, *store, log, o.seed);
  world.set_service<Os>(&desktop);
  if (mixer.open()) world.set_service<AudioBackend>(&mixer);
  // A scripted run is reproducible: scene loads activate at fixed frames too.
  bool scripted = o.frames > 0 || o.timeline;
  world.scenes().set_deterministic(scripted);

  vec2 screen = win.drawable();
  ui_of(world).set_screen_size(screen);
  SdlInput devices;
  devices.set_pixel_scale(win.pixel_scale());

  TimelinePlayer timeline(std::move(events));
  uint64_t frame = 0;
  double dt = kFixedFrame;
  world.input_poll = [&](Input&) {
    devices.apply(world);
    timeline.poll(world, static_cast<double>(frame + 1) * kFixedFrame);
  };
  std::vector<UiShape> shapes;
  bool show_status = o.status_line;
  world.on_render = [&](World& w) {
    renderer.draw(w, static_cast<int>(screen.x), static_cast<int>(screen.y));
    build_ui_draw_list(w, shapes);
    append_ad_overlay(w, shapes);
    if (show_status) shapes.push_back(status_line(w, screen));
    hud.draw(shapes, screen);
  };

  if (!world.scenes().load_now(scene))
    return fail(log.lines().empty() ? "cannot load " + scene : log.lines().back());

  bool running = true;
  uint64_t last_ticks = SDL_GetPerformanceCounter();
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screen = win.drawable();
        ui_of(world).set_screen_size(screen);
        devices.set_pixel_scale(win.pixel_scale());
      }
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat)
        show_status = !show_status;
      devices.queue(e);
    }
    if (!running) break;
    // Scripted runs step fixed frames; play follows the clock, clamped so a
    // stall does not become one huge step.
    uint64_t now = SDL_GetPerformanceCounter();
    if (!scripted)
      dt = std::min(0.1, static_cast<double>(now - last_ticks) /
                             static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ticks = now;
    world.step(static_cast<float>(dt));
    ++frame;
    bool last = o.frames > 0 && frame >= static_cast<uint64_t>(o.frames);
    if (last && o.screenshot) {
      std::string error;
      if (!save_framebuffer_png(*o.screenshot, static_cast<int>(screen.x),
                                static_cast<int>(screen.y), error))
        return fail(error);
    }
    // A picture every so many seconds of game time, named by that time.
    if (o.shots_folder && o.shots_every > 0.0 &&
        frame % static_cast<uint64_t>(std::max(1.0, std::round(o.shots_every / kFixedFrame))) == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "%05.1f.png", static_cast<double>(frame) * kFixedFrame);
      std::string error;
      if (!save_framebuffer_png((std::filesystem::path(*o.shots_folder) / name).string(),
                                static_cast<int>(screen.x), static_cast<int>(screen.y), error))
        return fail(error);
    }
    SDL_GL_SwapWindow(win.window);
    if (last || os(world).quit_requested()) running = false;
  }
  return 0;
}

}  // namespace pq

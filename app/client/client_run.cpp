/*
 * Runs one world in an SDL window with an OpenGL ES 3.0 context, from the option checks to the
 * process exit code. run_client first settles what needs no window (content, scene name, timeline,
 * store), then builds the window, renderers, services and world. Two callbacks join the parts to
 * the world: input_poll feeds it device and timeline input, and on_render draws the 3D view and
 * then the HUD. Both capture run_client's locals by reference, so a resize or a key toggle shows
 * in the next frame drawn. Each pass of the loop drains events, steps the world, saves pictures,
 * swaps and then sleeps as the pacer says.
 */
#include "client/client_run.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "client/frame_pacer.h"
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
#include "platform/ui/world_canvas.h"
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
    // The context is deleted while its window still exists, and SDL shuts down last. The null
    // checks matter because an early return can destroy a Window whose window or context was never
    // made.
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  vec2 drawable() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  // Drawable pixels per window unit, for turning device positions into pixels. A 405x720 window
  // with an 810x1440 drawable gives (2, 2). A zero-sized window gives 1, which avoids dividing by
  // zero.
  vec2 pixel_scale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    vec2 d = drawable();
    return w > 0 && h > 0 ? d / vec2(static_cast<float>(w), static_cast<float>(h)) : vec2(1.0f);
  }
};

std::string milliseconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000.0);
  return text;
}

// The developer's line in the top-left corner: which scene, which frame, and
// the frame time (start to start, and the part spent working before the wait).
UiShape status_line(World& world, vec2 screen, const FramePacer& pacer) {
  // One sixtieth of the height, but at least 12 pixels so the text stays readable: 720 pixels high
  // gives 12, 1440 gives 24.
  float size = std::max(12.0f, screen.y / 60.0f);
  // The bracket ends in one of three ways: the swap waits for the display, the pacer holds the 60
  // a second cap, or neither, as in a run without pacing.
  std::string text = world.scenes().current() + "  frame " + std::to_string(world.time().frame()) +
                     "  t " + std::to_string(static_cast<int>(world.time().time())) + " s  " +
                     milliseconds(pacer.frame_seconds()) + " (" +
                     milliseconds(pacer.busy_seconds()) + " busy" +
                     (pacer.waits_for_vsync() ? ", vsync)" : pacer.capped() ? ", 60 cap)" : ")");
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
  // A name that was asked for is returned without a look at the content; a wrong one comes to
  // light in load_now. The fallback order matters, because content that has several of these
  // scenes starts in the first one listed.
  if (!asked.empty()) return asked;
  for (const char* name : {"Startup", "MainScene", "Sandbox"})
    if (content.has_scene(name)) return name;
  return {};
}

int run_client(const ClientOptions& o) {
  if (o.width <= 0 || o.height <= 0) return fail("--width and --height must be above 0");
  auto run_start = std::chrono::steady_clock::now();
  std::ofstream frame_stats;
  if (o.frame_stats) {
    // Opened before anything is loaded, so a path that cannot be written ends the run at once.
    frame_stats.open(*o.frame_stats);
    if (!frame_stats) return fail("cannot write " + *o.frame_stats);
    frame_stats << "frame,ms,draw_calls,triangles\n";
  }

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

  // Touches come as fingers only; mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    return fail(std::string("cannot start SDL: ") + SDL_GetError());
  // Made only after SDL_Init has succeeded. From here on each return runs its destructor, so the
  // failure paths below need no clean-up of their own.
  Window win;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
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
  // Scripted runs go as fast as they can; play asks for vsync and caps
  // itself where the swap does not wait.
  bool paced = o.pacing && o.frames == 0;
  // The interval must be both accepted and read back as 1 to count as vsync. Even then the pacer
  // measures the first frames, since a driver can report 1 and still not wait.
  bool vsync = paced && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  if (!paced) SDL_GL_SetSwapInterval(0);
  FramePacer pacer(paced, vsync);

  // Declared after the window, so they go while their GL context still exists.
  GlRenderer renderer;
  renderer.set_more_sprites(append_world_canvas_sprites);
  ImGuiRenderer hud;
  if (!renderer.init(log) || !hud.init(log, kFont))
    return fail("cannot set up drawing (see the log above)");

  // Services the world borrows are declared first so they outlive it
  // (components stop their sounds in on_destroy).
  DesktopOs desktop(log);
  MixerAudio mixer(content, log);
  World world(content, *store, log, o.seed);
  world.set_service<Os>(&desktop);
  // When the mixer does not open, the world simply gets no audio service and the client goes on
  // without sound.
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
    // `frame` goes up only after the step, so the first poll asks for events up to 1 * 1/60 s.
    // Fixed time fits here because a run with a timeline is scripted and keeps dt at kFixedFrame.
    timeline.poll(world, static_cast<double>(frame + 1) * kFixedFrame);
  };
  std::vector<UiShape> shapes;
  bool show_status = o.status_line;
  world.on_render = [&](World& w) {
    renderer.draw(w, static_cast<int>(screen.x), static_cast<int>(screen.y));
    build_ui_draw_list(w, shapes);
    append_ad_overlay(w, shapes);
    if (show_status) shapes.push_back(status_line(w, screen, pacer));
    hud.draw(shapes, screen);
  };

  // Loaded after the callbacks, the services and the screen size are in place. The last log line
  // serves as the reason when there is one.
  if (!world.scenes().load_now(scene))
    return fail(log.lines().empty() ? "cannot load " + scene : log.lines().back());

  bool running = true;
  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  // Read after the scene has loaded, so loading time does not count towards the first step.
  uint64_t last_ticks = SDL_GetPerformanceCounter();
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Quitting does not cut the drain short; the check after the inner loop leaves before
      // another step is run.
      if (e.type == SDL_QUIT) running = false;
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screen = win.drawable();
        ui_of(world).set_screen_size(screen);
        devices.set_pixel_scale(win.pixel_scale());
      }
      // Key repeats are ignored, so holding the key toggles once and does not flicker.
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3 && !e.key.repeat)
        show_status = !show_status;
      if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F4 && !e.key.repeat)
        renderer.set_debug_view(!renderer.debug_view());
      // Queued here and handed to the world by devices.apply in input_poll. The events handled
      // above are queued as well.
      devices.queue(e);
    }
    if (!running) break;
    // Scripted runs step fixed frames; play follows the clock, clamped so a
    // stall does not become one huge step.
    uint64_t now = SDL_GetPerformanceCounter();
    double since_last = static_cast<double>(now - last_ticks) / ticks_per_second;
    // A two-second stall therefore steps 0.1 s. Scripted runs leave dt at the fixed frame it began
    // with.
    if (!scripted) dt = std::min(0.1, since_last);
    // Skipped at frame 0, where since_last runs from the end of loading and not from an earlier
    // frame's start.
    if (frame > 0) pacer.frame_done(since_last);
    last_ticks = now;
    auto frame_start = frame == 0 ? run_start : std::chrono::steady_clock::now();
    world.step(static_cast<float>(dt));
    ++frame;
    if (frame_stats.is_open()) {
      // Waits for the GPU, so the time covers the drawing and not just the handing over of
      // commands. It stalls the pipeline, so it is done only when stats are asked for.
      glFinish();
      std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - frame_start;
      frame_stats << frame << ',' << took.count() << ',' << renderer.stats().draw_calls << ','
                  << renderer.stats().triangles << '\n';
    }
    bool last = o.frames > 0 && frame >= static_cast<uint64_t>(o.frames);
    // Pictures are read before the swap, because the back buffer's contents are undefined after
    // it.
    if (last && o.screenshot) {
      std::string error;
      if (!save_framebuffer_png(*o.screenshot, static_cast<int>(screen.x),
                                static_cast<int>(screen.y), error))
        return fail(error);
    }
    // A picture every so many seconds of game time, named by that time.
    if (o.shots_folder && o.shots_every > 0.0 &&
        frame % static_cast<uint64_t>(std::max(1.0, std::round(o.shots_every / kFixedFrame))) == 0) {
      // With shots_every at 10, the divisor is round(10 * 60) = 600, so frame 600 is saved as
      // 010.0.png. The lower bound of 1 keeps a very short interval from making the divisor 0.
      char name[32];
      std::snprintf(name, sizeof name, "%05.1f.png", static_cast<double>(frame) * kFixedFrame);
      std::string error;
      if (!save_framebuffer_png((std::filesystem::path(*o.shots_folder) / name).string(),
                                static_cast<int>(screen.x), static_cast<int>(screen.y), error))
        return fail(error);
    }
    SDL_GL_SwapWindow(win.window);
    if (last || os(world).quit_requested()) running = false;
    // Measured after the swap, so any wait for the display is part of it. The pacer's vsync probe
    // depends on that: short times mean that the swap did not wait.
    double busy = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_per_second;
    // wait_after can drop vsync once its probe ends and never turns it back on, so comparing
    // before and after logs the change a single time.
    bool was_vsync = pacer.waits_for_vsync();
    double wait = pacer.wait_after(busy);
    if (was_vsync && !pacer.waits_for_vsync())
      log.line("client: the swap does not wait for vsync here; frames are capped at 60 a second");
    if (wait > 0.0 && running)
      std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return 0;
}

}  // namespace pq

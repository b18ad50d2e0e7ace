/*
 * Replaces the current scene at once, at the end of the frame, or after a worker thread has parsed
 * it. Each route ends in activate(), which clears the old scene, makes the new objects and runs
 * the on_activated hooks. Parsing and the on_parsed hooks come first, so a failed parse leaves the
 * world alone. end_of_frame() must be called every frame, as it alone finishes requested and
 * asynchronous loads.
 */
#include "platform/runtime/scene_manager.h"

#include "platform/runtime/content.h"
#include "platform/runtime/world.h"

namespace pq {

SceneManager::~SceneManager() {
  // Workers use the world's content and a raw pointer to their load, so none may outlive this
  // object.
  for (auto& a : async_)
    if (a->work_.valid()) a->work_.wait();
}

void SceneManager::activate(const SceneDesc& desc) {
  world_.clear_scene();
  instantiate_scene(world_, desc);
  current_ = desc.name;
  for (auto& hook : on_activated) hook(world_, desc.name);
}

bool SceneManager::load_now(const std::string& name) {
  SceneDesc desc;
  std::string error;
  if (!parse_scene(world_.content(), name, desc, error)) {
    world_.log().line("scene load: " + error);
    return false;
  }
  for (auto& hook : on_parsed) hook(desc);
  activate(desc);
  return true;
}

void SceneManager::load(const std::string& name) {
  if (!world_.content().has_scene(name)) {
    world_.log().line("scene load: unknown scene \"" + name + "\"");
    return;
  }
  requested_ = name;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
  auto load = std::make_shared<AsyncLoad>();
  load->scene_ = name;
  if (!world_.content().has_scene(name)) {
    world_.log().line("scene load: unknown scene \"" + name + "\"");
    return load;
  }
  const Content& content = world_.content();
  auto hooks = on_parsed;
  // Raw is enough: async_ keeps the load alive until its result is taken, even if the caller drops
  // its copy.
  AsyncLoad* raw = load.get();
  bool live = !deterministic_;
  load->work_ = std::async(std::launch::async, [raw, &content, name, hooks, live]() {
    auto report = [raw, live](float p) {
      if (live) raw->progress_.store(p);
    };
    if (!parse_scene(content, name, raw->desc_, raw->error_, report)) return false;
    for (auto& hook : hooks) hook(raw->desc_);
    report(0.9f);
    return true;
  });
  async_.push_back(load);
  return load;
}

void SceneManager::end_of_frame() {
  for (auto it = async_.begin(); it != async_.end();) {
    auto& a = *it;
    if (deterministic_ && !a->checked_) {
      a->work_.wait();
      a->checked_ = true;
      if (a->error_.empty()) a->progress_.store(0.9f);
      ++it;
      continue;
    }
    if (a->work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ++it;
      continue;
    }
    // Copied before erase(), which destroys the element `a` refers to.
    auto load = a;
    it = async_.erase(it);
    if (!load->work_.get()) {
      world_.log().line("scene load: " + load->error_);
      continue;  // never finishes: nothing changed
    }
    activate(load->desc_);
    load->desc_ = SceneDesc{};
    load->progress_.store(1.0f);
    load->done_.store(true);
    requested_.clear();  // the newest scene wins
    return;
  }
  if (requested_.empty()) return;
  std::string name;
  name.swap(requested_);
  load_now(name);
}

}  // namespace pq

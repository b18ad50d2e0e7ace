#pragma once
// LoadingScript: the loading scene. Shows the rectangle banner, waits 2
// seconds, then loads `sceneToLoad` asynchronously and fills the bar with the
// load's progress until the new scene replaces this one.

#include <memory>
#include <string>

#include "platform/runtime/component.h"

namespace pq {

class AsyncLoad;

class LoadingScript : public Component {
  PQ_COMPONENT(LoadingScript)
 public:
  ObjectRef loadingObj;
  ObjectRef loadingFiller;  // carries the bar's Image
  std::string sceneToLoad;

  void start() override;
  void on_destroy() override;
  Routine load();

  // The load in progress; null during the first wait.
  const AsyncLoad* async_load() const { return async_.get(); }

  static void reflect(TypeBuilder<LoadingScript>& t);

 private:
  std::shared_ptr<AsyncLoad> async_;
};

}  // namespace pq

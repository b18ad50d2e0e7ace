#include "platform/anim/anim_version.h"

#include <memory>
#include <mutex>
#include <vector>

namespace pq {
namespace {

// Cells are cut in order from blocks kept for the process, so the models of
// a crowd made together have neighbouring cells; a freed cell is reused first.
struct CellTable {
  static constexpr size_t kBlock = 4096;
  std::mutex mutex;
  std::vector<std::unique_ptr<uint64_t[]>> blocks;
  size_t used = kBlock;  // of the newest block
  std::vector<uint64_t*> free;

  uint64_t* take() {
    std::lock_guard lock(mutex);
    if (!free.empty()) {
      uint64_t* cell = free.back();
      free.pop_back();
      return cell;
    }
    if (used == kBlock) {
      blocks.push_back(std::make_unique<uint64_t[]>(kBlock));
      used = 0;
    }
    return &blocks.back()[used++];
  }

  void give_back(uint64_t* cell) {
    std::lock_guard lock(mutex);
    free.push_back(cell);
  }
};

// Never destroyed: components of static lifetime may give their cells back late.
CellTable& cells() {
  static auto* table = new CellTable;
  return *table;
}

}  // namespace

AnimVersion::AnimVersion() : cell_(cells().take()) {
  bump();
}

AnimVersion::~AnimVersion() {
  bump();  // whoever still holds the address sees a change
  cells().give_back(cell_);
}

}  // namespace pq

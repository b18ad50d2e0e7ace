#include "platform/runtime/slab.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PQ_SLAB_SYSTEM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PQ_SLAB_SYSTEM 1
#endif
#endif

namespace pq::slab {
namespace {

constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = 32;            // up to 2 KiB; larger blocks go to the system
constexpr std::size_t kRunBytes = 256 * 1024;  // one run, carved in order

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the current run
  char* end = nullptr;
};

// Per thread: a scene parsed on a loader thread never races the main thread.
// A block freed on another thread than it was made on just joins that thread's list.
struct Pools {
  std::array<SizeClass, kClasses> classes{};
};
thread_local Pools pools;

std::size_t lines(std::size_t size) { return (size + kLine - 1) / kLine; }

}  // namespace

void* allocate(std::size_t size) {
  std::size_t n = lines(size);
#ifndef PQ_SLAB_SYSTEM
  if (n >= 1 && n <= kClasses) {
    SizeClass& c = pools.classes[n - 1];
    if (FreeBlock* b = c.free) {
      c.free = b->next;
      return b;
    }
    std::size_t bytes = n * kLine;
    if (static_cast<std::size_t>(c.end - c.next) < bytes) {
      c.next = static_cast<char*>(::operator new(kRunBytes, std::align_val_t(kLine)));
      c.end = c.next + kRunBytes;
    }
    void* block = c.next;
    c.next += bytes;
    return block;
  }
#endif
  return ::operator new(n * kLine, std::align_val_t(kLine));
}

void release(void* block, std::size_t size) {
  if (!block) return;
  std::size_t n = lines(size);
#ifndef PQ_SLAB_SYSTEM
  if (n >= 1 && n <= kClasses) {
    SizeClass& c = pools.classes[n - 1];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
    return;
  }
#endif
  ::operator delete(block, std::align_val_t(kLine));
}

}  // namespace pq::slab

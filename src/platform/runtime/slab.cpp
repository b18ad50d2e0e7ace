#include "platform/runtime/slab.h"

#include <array>
#include <cstdint>
#include <new>

#include "platform/base/sanitizer.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace pq::slab {
namespace {

// Under the address sanitizer every block is the system's, so it sees each free.
constexpr bool kSystem = PQ_ADDRESS_SANITIZER;
constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = 32;          // up to 2 KiB; larger blocks go to the system
constexpr std::size_t kRunBytes = 64 * 1024;  // one size's run, carved in order
// Runs are cut from chunks of one huge page where the system gives them: a
// walk over thousands of objects then costs a few address translations, not
// one per object.
constexpr std::size_t kChunkBytes = 2 * 1024 * 1024;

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
  char* chunk_next = nullptr;  // the uncut rest of the current chunk
  char* chunk_end = nullptr;
};
thread_local Pools pools;

char* new_chunk() {
#if defined(__linux__)
  // Mapped at twice the size, then trimmed to an aligned huge page.
  void* raw =
      mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw != MAP_FAILED) {
    auto base = reinterpret_cast<std::uintptr_t>(raw);
    std::uintptr_t aligned = (base + kChunkBytes - 1) & ~(kChunkBytes - 1);
    if (aligned > base) munmap(raw, aligned - base);
    if (std::uintptr_t tail = base + 2 * kChunkBytes - (aligned + kChunkBytes))
      munmap(reinterpret_cast<void*>(aligned + kChunkBytes), tail);
    madvise(reinterpret_cast<void*>(aligned), kChunkBytes, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
  }
#endif
  return static_cast<char*>(::operator new(kChunkBytes, std::align_val_t(kLine)));
}

char* new_run() {
  Pools& p = pools;
  if (p.chunk_next == p.chunk_end) {
    p.chunk_next = new_chunk();
    p.chunk_end = p.chunk_next + kChunkBytes;
  }
  char* run = p.chunk_next;
  p.chunk_next += kRunBytes;
  return run;
}

std::size_t lines(std::size_t size) {
  return (size + kLine - 1) / kLine;
}

}  // namespace

void* allocate(std::size_t size) {
  std::size_t n = lines(size);
  if (!kSystem && n >= 1 && n <= kClasses) {
    SizeClass& c = pools.classes[n - 1];
    if (FreeBlock* b = c.free) {
      c.free = b->next;
      return b;
    }
    std::size_t bytes = n * kLine;
    if (static_cast<std::size_t>(c.end - c.next) < bytes) {
      c.next = new_run();
      c.end = c.next + kRunBytes;
    }
    void* block = c.next;
    c.next += bytes;
    return block;
  }
  return ::operator new(n* kLine, std::align_val_t(kLine));
}

void release(void* block, std::size_t size) {
  if (!block) return;
  std::size_t n = lines(size);
  if (!kSystem && n >= 1 && n <= kClasses) {
    SizeClass& c = pools.classes[n - 1];
    auto* b = static_cast<FreeBlock*>(block);
    b->next = c.free;
    c.free = b;
    return;
  }
  ::operator delete(block, std::align_val_t(kLine));
}

}  // namespace pq::slab

#include "platform/runtime/heap_pages.h"

#include <cstdint>
#include <cstdlib>

#include "platform/base/sanitizer.h"

// Under the address sanitizer its own allocator serves every block.
#if !PQ_ADDRESS_SANITIZER && defined(__linux__) && defined(__GLIBC__)
#define PQ_HEAP_PAGES 1
#else
#define PQ_HEAP_PAGES 0
#endif

#if PQ_HEAP_PAGES
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pq {

bool back_heap_with_huge_pages() {
#if PQ_HEAP_PAGES
  constexpr int kPad = 64 << 20;
  // Blocks up to 32 MiB come from the heap too, not each from a mapping of its own.
  if (!mallopt(M_MMAP_THRESHOLD, 32 << 20) || !mallopt(M_TOP_PAD, kPad) ||
      !mallopt(M_TRIM_THRESHOLD, 2 * kPad))
    return false;
  // A block the heap's free space cannot hold grows it by the pad now, so the
  // range advised below is where the next blocks come from.
  void* grow = std::malloc(1 << 20);
  if (!grow) return false;
  auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  auto from = reinterpret_cast<std::uintptr_t>(grow) & ~(page - 1);
  auto to = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // A heap the C library had to map elsewhere lies outside the program break.
  bool advised = to > from && to - from <= 2 * static_cast<std::uintptr_t>(kPad) &&
                 madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
  std::free(grow);
  return advised;
#else
  return false;
#endif
}

}  // namespace pq

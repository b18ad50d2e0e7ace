#pragma once
// Memory for objects and components. A scene makes thousands of them in
// creation order and every frame walks them in that order; taken from one
// run of memory per size, they lie side by side as walked, so the walk reads
// memory in order instead of jumping a few kilobytes at a time.
//
// Blocks are 64-byte aligned and whole cache lines. A freed block is reused by
// the next one of its size; the runs themselves are kept for the process.
// Under the address sanitizer every block comes from the system allocator, so
// a use after free is still caught.

#include <cstddef>

namespace pq::slab {

void* allocate(std::size_t size);
void release(void* block, std::size_t size);

// For what a frame reads with its owner, such as a component's vector: from
// the same huge pages, in the order made. A vector may outgrow the largest
// size and move to the system allocator.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(slab::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { slab::release(p, n * sizeof(T)); }
  friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace pq::slab

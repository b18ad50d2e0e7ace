#pragma once
// The heap in huge pages. Objects and components already lie in the slab's
// huge pages (slab.h); the rest of the heap (Bullet's trees and objects, the
// physics records, the hook, tag and handle tables) lies in small ones. At a
// few thousand creatures a frame touches more of those than the processor's
// address translation cache holds, and every miss there costs a page walk.
//
// Call once, first thing in main. With the GNU C library on Linux it makes
// the heap grow 64 MiB at a time, serves large blocks from the heap as well,
// and asks the kernel to back the grown heap with huge pages. Elsewhere it
// does nothing. A heap that outgrows the first 64 MiB goes on in small pages,
// and so do blocks made on other threads, which the C library serves from
// arenas of their own.

namespace pq {

// True when the heap's next blocks come from a range advised for huge pages.
bool back_heap_with_huge_pages();

}  // namespace pq

#pragma once
// PQ_ADDRESS_SANITIZER is 1 in a build under the address sanitizer, whose
// allocator then serves every block (gcc and clang say so differently).

#if defined(__SANITIZE_ADDRESS__)
#define PQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PQ_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef PQ_ADDRESS_SANITIZER
#define PQ_ADDRESS_SANITIZER 0
#endif

#include "platform/logic/memory_allocator.h"

#include <cstdlib>  // tells whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pos::platform {

namespace {

// glibc's own starting threshold; set, it no longer rises, nor the trim threshold with it.
constexpr int kMappedFrom = 128 * 1024;
constexpr int kArenas = 2;

}  // namespace

void tune_memory_allocator() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, kArenas);
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}

}  // namespace pos::platform

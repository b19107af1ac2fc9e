#pragma once
// How the C library's allocator keeps freed memory, set once at start-up before any thread.

namespace pos::platform {

// A day of sessions and sync cycles costs no more memory than its first hour. Left to itself,
// glibc gives each new thread (every sync cycle, push and log writer runs on one) an arena of its
// own that keeps what the thread freed, and once a large block has been freed (a window's
// pixels, an answer of the service) it serves blocks up to that size from the arenas too, whose
// free pieces it then keeps: tens of MB a day held as free memory. Two arenas (the interface
// thread's and one the workers share) and large blocks always mapped apart, so that they go
// back to the system when freed, keep it flat. Elsewhere it does nothing.
void tune_memory_allocator();

}  // namespace pos::platform

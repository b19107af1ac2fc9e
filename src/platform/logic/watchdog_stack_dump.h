#pragma once
// The freeze watchdog's dump: the stacks of every thread of the process, written by the
// watchdog's own thread while the other threads keep running.

#include <cstdio>

namespace pos::platform {

// Sets up what a dump needs (signal handler, symbol tables) once per process; false when this
// system cannot dump stacks. Call it on the user-interface thread before the first dump.
bool prepare_stack_dumps();

// Appends one dump to `out`: a line naming the time-out, then for each thread its identifier
// and its frames, the most recent call first, each with its source file, line and function
// where the program's debug information tells them. Flushes `out`. Best effort: a thread that
// does not answer is listed without frames.
void write_all_thread_stacks(std::FILE* out, int timeout_seconds);

}  // namespace pos::platform

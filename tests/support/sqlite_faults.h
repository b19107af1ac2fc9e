#pragma once
// SQLite's own failures on demand, for sweeps over a write path: the n-th memory allocation
// fails, or the n-th read or write of a file, or from the n-th write on the disk is full.
// Only calls made on the thread that armed the fault count. The allocator is wrapped before
// SQLite starts, by a static object of this file, so a test executable that uses it gets it for
// all its tests; it costs one atomic load per call while nothing is armed. Files take the fault
// once opened after the first arm (connections kept from before do not: drop them); their syncs
// reach no disk, so a sweep runs fast.
//
//   arm_sqlite_fault(SqliteFault::allocation, n);
//   const auto r = restore_database(backup);
//   const bool hit = disarm_sqlite_fault();  // false: the run needed fewer than n

#include <thread>

namespace pos::test {

enum class SqliteFault {
  allocation,  // the allocation fails: SQLITE_NOMEM
  io,          // the read, write, sync or truncation fails: SQLITE_IOERR
  disk_full,   // the write or the growth fails with SQLITE_FULL, and every one after it
  kill,        // the read, write, sync or truncation ends the process at once, as kill -9 does
};

// Whether the allocator could be wrapped (SQLite had not started before this executable's
// static objects were made).
bool sqlite_faults_available();

// The `nth` call of the kind from now on fails (1: the next one).
void arm_sqlite_fault(SqliteFault kind, int nth);
// The same for the calls of another thread, from any thread (a service's answer arms the
// computer that waits for it), or from a signal handler once a first arm has been made.
void arm_sqlite_fault_on(std::thread::id thread, SqliteFault kind, int nth);
// Nothing fails any more; true when the armed fault was reached.
bool disarm_sqlite_fault();

}  // namespace pos::test

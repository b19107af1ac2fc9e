#pragma once
// Kill tests: the test re-runs its own executable as a child that writes in a loop, and kills
// it at a random moment; after each kill the database must hold only whole writes.

#include <QString>

namespace pos::test {

// Starts the child test `child_filter` of this executable with `env_name` naming the program
// folder `dir`, waits for its "ready" line when `after_first_write`, sleeps up to 20 ms and
// kills it. False when the child never got ready.
bool run_child_and_kill(const char* env_name, const QString& dir, const QString& child_filter,
                        bool after_first_write);
// Printed by the child once its first write is committed.
void announce_ready_once(bool& announced);

}  // namespace pos::test

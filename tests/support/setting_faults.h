#pragma once
// A settings key that refuses every write, or every read, as a full disk, a locked file or a
// failed allocation would.

#include <QString>

namespace pos::test {

// From now on every insert or update of `key` in the settings table fails with "disk is full".
// `key` is a fixed name from the test.
void make_setting_writes_fail(const QString& key);

// From now on every statement that reads the value of `key` from the settings table fails, as
// a failed allocation or a locked file fails it; the other keys read as before, and a plain
// insert, update or delete still goes (an upsert does not). `key` is a fixed name from the test.
// make_setting_reads_work undoes it.
void make_setting_reads_fail(const QString& key);
void make_setting_reads_work();

}  // namespace pos::test

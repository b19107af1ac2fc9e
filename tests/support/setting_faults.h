#pragma once
// A settings key that refuses every write, as a full disk or a locked file would.

#include <QString>

namespace pos::test {

// From now on every insert or update of `key` in the settings table fails with "disk is full".
// `key` is a fixed name from the test.
void make_setting_writes_fail(const QString& key);

}  // namespace pos::test

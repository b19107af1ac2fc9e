#pragma once
// Makes every later activity-log insert fail the way a trigger or SQLite itself can: the three
// RAISE forms end, undo the statement, or fail it inside the caller's transaction.

#include <QString>
#include <vector>

namespace pos::test {

// "ROLLBACK", "ABORT" or "FAIL": the trigger's RAISE kind.
void refuse_activity_log(const QString& raise_kind);
void allow_activity_log();

inline const std::vector<QString>& log_refusal_kinds() {
  static const std::vector<QString> kinds{"ROLLBACK", "ABORT", "FAIL"};
  return kinds;
}

}  // namespace pos::test

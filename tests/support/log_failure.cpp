#include "support/log_failure.h"

#include "core/db.h"

namespace pos::test {

void refuse_activity_log(const QString& raise_kind) {
  allow_activity_log();
  auto conn = connect_db();
  // The kind comes from the fixed list of the header, never from outside input.
  conn.execute_script(
      "CREATE TRIGGER refuse_log BEFORE INSERT ON activity_log BEGIN SELECT "
      "RAISE(" +
      raise_kind + ", 'log refused'); END");
}

void allow_activity_log() {
  auto conn = connect_db();
  conn.execute_script("DROP TRIGGER IF EXISTS refuse_log");
}

}  // namespace pos::test

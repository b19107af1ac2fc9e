#include "app/logic/session_row.h"

#include <QVariant>
#include <exception>
#include <iostream>

#include "core/db.h"

namespace pos::app {

void SessionRow::open(std::optional<qint64> employee_id) {
  try {
    auto conn = connect_db();
    conn.execute("INSERT INTO user_sessions (employee_id) VALUES (?)",
                 {employee_id ? QVariant(*employee_id) : QVariant()});
    const qint64 row_id = conn.last_insert_rowid();
    conn.commit();
    id_ = row_id;
  } catch (const std::exception& e) {
    std::cerr << "Session Start Error: " << e.what() << std::endl;
  }
}

void SessionRow::end() {
  if (ended_ || !id_ || *id_ == 0) return;
  // Marked first, so that a failed write is not repeated by the next caller.
  ended_ = true;
  try {
    auto conn = connect_db();
    conn.execute(
        "UPDATE user_sessions SET logout_time=(strftime('%Y-%m-%d %H:%M:%S', 'now', "
        "'localtime')) WHERE id=? AND logout_time IS NULL",
        {*id_});
    conn.commit();
  } catch (const std::exception& e) {
    std::cerr << "Session End Error: " << e.what() << std::endl;
  }
}

}  // namespace pos::app

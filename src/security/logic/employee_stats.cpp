#include "security/logic/employee_stats.h"

#include "core/db.h"

namespace pos {

std::optional<EmployeeStats> load_employee_stats(const QString& username) {
  db::Connection conn = connect_db();
  const auto employee =
      conn.fetch_one(QStringLiteral("SELECT id FROM employees WHERE username=?"), {username});
  if (!employee) return std::nullopt;
  const qint64 id = employee->integer(0);

  EmployeeStats stats;
  if (const auto sales =
          conn.fetch_one(QStringLiteral("SELECT SUM(total_amount), COUNT(id), AVG(total_amount) "
                                        "FROM sales_transactions WHERE employee_id=?"),
                         {id})) {
    stats.total = sales->real(0, 0.0);
    stats.count = sales->integer(1, 0);
    stats.average = sales->real(2, 0.0);
  }
  if (const auto shift =
          conn.fetch_one(QStringLiteral("SELECT start_time FROM shifts WHERE employee_id=? "
                                        "ORDER BY id DESC LIMIT 1"),
                         {id})) {
    if (!shift->is_null(0)) stats.last_seen = shift->text(0);
  }
  return stats;
}

}  // namespace pos

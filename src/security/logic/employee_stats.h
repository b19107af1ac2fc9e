#pragma once
// The figures of the employee statistics dialog.

#include <QString>
#include <optional>

namespace pos {

struct EmployeeStats {
  double total = 0.0;                // sum of the employee's sales
  qint64 count = 0;                  // number of those sales
  double average = 0.0;              // their average; 0 without sales
  std::optional<QString> last_seen;  // start time of the latest shift, as stored
};

// Sales by `sales_transactions.employee_id`, shifts by `shifts.employee_id`. nullopt when no
// account has that user name; database errors propagate.
std::optional<EmployeeStats> load_employee_stats(const QString& username);

}  // namespace pos

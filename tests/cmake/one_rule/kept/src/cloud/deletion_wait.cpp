#include "cloud/deletion_wait.h"

// The one place a payment meets her customer's deletion.
QString deletion_of(const QString& payment, const QString& deletion) {
  return QStringLiteral(
             "%2.table_name = 'customers' AND %2.local_id = "
             "%1.customer_id")
      .arg(payment, deletion);
}

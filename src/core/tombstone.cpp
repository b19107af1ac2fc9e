#include "core/tombstone.h"

namespace pos {

void write_tombstone(db::Connection& conn, const QString& table_name, const QString& remote_id) {
  conn.execute(QStringLiteral("INSERT INTO deleted_records (table_name, remote_id) VALUES (?, ?)"),
               {table_name, remote_id});
}

void write_customer_tombstone(db::Connection& conn, const QString& remote_id, const QString& name,
                              qint64 customer_id, double debt_seen) {
  conn.execute(QStringLiteral("INSERT INTO deleted_records (table_name, remote_id, name, "
                              "local_id, debt_seen) VALUES ('customers', ?, ?, ?, ?)"),
               {remote_id.isEmpty() ? name : remote_id, name, customer_id, debt_seen});
}

}  // namespace pos

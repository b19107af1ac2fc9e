#include "core/tombstone.h"

namespace pos {

void write_tombstone(db::Connection& conn, const QString& table_name, const QString& remote_id) {
  conn.execute(QStringLiteral("INSERT INTO deleted_records (table_name, remote_id) VALUES (?, ?)"),
               {table_name, remote_id});
}

}  // namespace pos

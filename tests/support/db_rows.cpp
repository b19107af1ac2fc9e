/*
 * Runs each statement on a connection from connect_db(), with writes going through insert() for
 * its commit, and turns query results into comparable text.
 */
#include "support/db_rows.h"

namespace pos::test {

void DbRows::exec(const QString& sql, const db::Params& params) { insert(sql, params); }

QVariant DbRows::value(const QString& sql, const db::Params& params) {
  return connect_db().scalar(sql, params);
}

qint64 DbRows::insert(const QString& sql, const db::Params& params) {
  auto conn = connect_db();
  conn.execute(sql, params);
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

QStringList row_texts(db::Connection& conn, const QString& sql) {
  QStringList out;
  for (const db::Row& r : conn.execute(sql)) {
    QStringList values;
    for (const QVariant& v : r.values()) values << (v.isNull() ? "NULL" : v.toString());
    out << values.join('|');
  }
  // Sorted as text, not by number: "10|NULL" comes before "9|a".
  out.sort();
  return out;
}

}  // namespace pos::test

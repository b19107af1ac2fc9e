#include "core/device_id.h"

#include <QUuid>
#include <iterator>

namespace pos {

namespace {

constexpr const char* kTables[] = {
    "sales_transactions", "customer_payments", "supplier_transactions", "purchase_receipts",
    "wage_employees",     "wage_transactions", "production_orders",     "activity_log",
};

// The one form of an identity: the device id, the table and the local id, each given as SQL.
QString key_sql(ServiceTable table, const QString& device, const QString& id) {
  return QStringLiteral("%2 || ':%1:' || %3")
      .arg(QLatin1String(service_table_name(table)), device, id);
}

QString set_key_sql(ServiceTable table, const char* rows) {
  return QStringLiteral("UPDATE %1 SET service_key = %2 WHERE %3")
      .arg(QLatin1String(service_table_name(table)),
           key_sql(table, QStringLiteral("?"), QStringLiteral("id")), QLatin1String(rows));
}

}  // namespace

IdentifiedInsert identified_insert(ServiceTable table, const QString& columns,
                                   const QString& values) {
  // The id is the one SQLite would choose itself for the table: one past both the largest id it
  // ever handed out and the largest it holds. Written among the values (once for the id, once in
  // the key, each worked out before the row is made), it reads the table without the copy of a
  // selected row that an INSERT ... SELECT from the same table makes first.
  const QString name = QLatin1String(service_table_name(table));
  const QString id =
      QStringLiteral(
          "(SELECT MAX(COALESCE((SELECT seq FROM sqlite_sequence WHERE name = '%1'), "
          "0), COALESCE((SELECT MAX(id) FROM %1), 0)) + 1)")
          .arg(name);
  return {table,
          QStringLiteral("INSERT INTO %1 (id, service_key, %2) VALUES (%3, %4, %5)")
              .arg(name, columns, id,
                   key_sql(table,
                           QStringLiteral(
                               "NULLIF((SELECT value FROM settings WHERE key = 'device_id'), "
                               "'')"),
                           id),
                   values),
          QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND service_key IS NULL").arg(name)};
}

QString renew_device_id(db::Connection& conn) {
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
  set_setting(conn, QStringLiteral("device_id"), made);
  return made;
}

std::optional<QString> stored_device_id(db::Connection& conn) {
  const std::optional<QVariant> stored = stored_setting(conn, QStringLiteral("device_id"));
  if (!stored || stored->toString().isEmpty()) return std::nullopt;
  return stored->toString();
}

QString current_device_id(db::Connection& conn) {
  if (auto stored = stored_device_id(conn)) return *stored;
  return renew_device_id(conn);
}

const char* service_table_name(ServiceTable table) {
  static_assert(std::size(kTables) == int(ServiceTable::ActivityLog) + 1);
  return kTables[int(table)];
}

QString stamp_service_key(db::Connection& conn, ServiceTable table, qint64 id) {
  conn.execute(set_key_sql(table, "id = ?"), {current_device_id(conn), id});
  if (conn.changes() != 1) throw db::DbError("service key: no row changed", 0);
  return conn
      .scalar(QStringLiteral("SELECT service_key FROM %1 WHERE id = ?")
                  .arg(QLatin1String(service_table_name(table))),
              {id})
      .toString();
}

qint64 insert_identified_row(db::Connection& conn, const IdentifiedInsert& insert,
                             const db::Params& params) {
  // Read back by its id rather than returned: a returned row is kept in a table of its own.
  conn.execute(insert.sql, params);
  const qint64 id = conn.last_insert_rowid();
  // A computer without a device id yet makes one now, still in this transaction.
  if (conn.fetch_one(insert.unkeyed_sql, {id})) stamp_service_key(conn, insert.table, id);
  return id;
}

int backfill_service_keys(db::Connection& conn, ServiceTable table) {
  if (!conn.fetch_one(QStringLiteral("SELECT 1 FROM %1 WHERE service_key IS NULL LIMIT 1")
                          .arg(QLatin1String(service_table_name(table)))))
    return 0;
  conn.execute(set_key_sql(table, "service_key IS NULL"), {current_device_id(conn)});
  return conn.changes();
}

}  // namespace pos

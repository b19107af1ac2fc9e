#include "core/device_id.h"

#include <QUuid>
#include <iterator>

namespace pos {

namespace {

constexpr const char* kTables[] = {
    "sales_transactions", "customer_payments", "supplier_transactions", "purchase_receipts",
    "wage_employees",     "wage_transactions", "production_orders",
};

// The one form of an identity: the device id, the table and the local id.
QString set_key_sql(ServiceTable table, const char* rows) {
  return QStringLiteral("UPDATE %1 SET service_key = ? || ':%1:' || id WHERE %2")
      .arg(QLatin1String(service_table_name(table)), QLatin1String(rows));
}

}  // namespace

QString renew_device_id(db::Connection& conn) {
  const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
  set_setting(conn, QStringLiteral("device_id"), made);
  return made;
}

std::optional<QString> stored_device_id(db::Connection& conn) {
  const QVariant stored =
      conn.scalar(QStringLiteral("SELECT value FROM settings WHERE key = 'device_id'"));
  if (!stored.isValid() || stored.toString().isEmpty()) return std::nullopt;
  return stored.toString();
}

QString current_device_id(db::Connection& conn) {
  if (auto stored = stored_device_id(conn)) return *stored;
  return renew_device_id(conn);
}

const char* service_table_name(ServiceTable table) {
  static_assert(std::size(kTables) == int(ServiceTable::ProductionOrders) + 1);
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

int backfill_service_keys(db::Connection& conn, ServiceTable table) {
  if (!conn.fetch_one(QStringLiteral("SELECT 1 FROM %1 WHERE service_key IS NULL LIMIT 1")
                          .arg(QLatin1String(service_table_name(table)))))
    return 0;
  conn.execute(set_key_sql(table, "service_key IS NULL"), {current_device_id(conn)});
  return conn.changes();
}

}  // namespace pos

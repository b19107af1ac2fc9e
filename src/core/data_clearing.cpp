#include "core/data_clearing.h"

#include <cstdio>
#include <exception>

#include "core/db.h"
#include "core/device_id.h"

namespace pos {

namespace {

// Emptied in this order; names are fixed here, never taken from outside.
const char* const kTablesToClear[] = {
    "products",
    "categories",
    "suppliers",
    "supplier_transactions",
    "purchase_receipts",
    "customers",
    "customer_payments",
    "shifts",
    "sales_transactions",
    "sales_returns",
    "expenses",
    "deleted_records",
    "activity_log",
    "sync_logs",
    "customer_deletions_taken",
    // The refusals told of records this shop no longer holds: told again if the service sends
    // them once more.
    "pull_refusals_told",
};

bool is_missing_table(const db::DbError& e) {
  return QString::fromUtf8(e.what()).startsWith(QLatin1String("no such table"));
}

}  // namespace

bool clear_operational_data() {
  try {
    auto conn = connect_db();
    QStringList quoted;
    for (const char* table : kTablesToClear) {
      quoted << QStringLiteral("'%1'").arg(QLatin1String(table));
      try {
        conn.execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
      } catch (const db::DbError& e) {
        // A table the program creates only when first needed (sync_logs) may not exist yet;
        // every other failure must undo the whole clearing.
        if (!is_missing_table(e)) throw;
      }
    }
    conn.execute(QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN (%1)")
                     .arg(quoted.join(QLatin1Char(','))));
    // The service knows a record by the device and its local id, and the ids start again: this
    // computer becomes a new device, and forgets what it sent of the emptied tables. What it sent
    // of the rows it keeps (wage entries, recipes) stays known, or a change of one would go out
    // as a new record.
    renew_device_id(conn);
    try {
      conn.execute(QStringLiteral("DELETE FROM cloud_push_marks WHERE table_name IN (%1)")
                       .arg(quoted.join(QLatin1Char(','))));
    } catch (const db::DbError& e) {
      // Made by the first push; nothing was sent before it.
      if (!is_missing_table(e)) throw;
    }
    conn.execute(QStringLiteral("INSERT INTO activity_log (user_name, action_type, entity_type, "
                                "entity_name, details) VALUES (?, ?, ?, ?, ?)"),
                 {QStringLiteral("نظام"), QStringLiteral("إعادة ضبط"), QStringLiteral("نظام"),
                  QStringLiteral("المتجر"), QStringLiteral("تم تفريغ محتوى المتجر محلياً")});
    // Made by the new device, as every row after it.
    stamp_service_key(conn, ServiceTable::ActivityLog, conn.last_insert_rowid());
    conn.commit();
    return true;
  } catch (const std::exception& e) {
    std::printf("Error clearing data: %s\n", e.what());
    std::fflush(stdout);
  } catch (...) {
    std::printf("Error clearing data: unknown error\n");
    std::fflush(stdout);
  }
  return false;
}

}  // namespace pos

#include "cloud/debt_backfills.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>

#include "core/db.h"

namespace pos::cloud {

namespace {

void backfill_once(const QString& flag, const QStringList& statements, const char* prefix) {
  try {
    auto conn = connect_db();
    db::WriteTransaction txn(conn);
    // Read inside the transaction: a run beside this one cannot re-mark the rows a second time.
    const std::optional<QVariant> done = stored_setting(conn, flag);
    if (done && done->toString() == QLatin1String("1")) return;
    for (const QString& sql : statements) conn.execute(sql);
    set_setting(conn, flag, QStringLiteral("1"));
    txn.commit();
  } catch (const std::exception& e) {
    // Also an unreadable flag: nothing is re-marked until it can be read.
    std::fprintf(stderr, "%s%s\n", prefix, e.what());
  }
}

}  // namespace

void backfill_supplier_debt_sync_once() {
  backfill_once(QStringLiteral("debt_sync_backfill_done"),
                {QStringLiteral("UPDATE purchase_receipts SET is_synced = 0"),
                 QStringLiteral("UPDATE supplier_transactions SET is_synced = 0 WHERE type = "
                                "'سداد دين'")},
                "Error in backfill_supplier_debt_sync_once: ");
}

void backfill_customer_debt_sync_once() {
  backfill_once(QStringLiteral("customer_debt_sync_backfill_done"),
                {QStringLiteral("UPDATE customer_payments SET is_synced = 0")},
                "Error in backfill_customer_debt_sync_once: ");
}

void backfill_customer_opening_debts_once() {
  // Uploads made before the opening debt travelled with its customer left it out.
  backfill_once(QStringLiteral("customer_opening_debt_backfill_done"),
                {QStringLiteral("UPDATE customers SET is_synced = 0 WHERE COALESCE(opening_debt, "
                                "0) <> 0")},
                "Error in backfill_customer_opening_debts_once: ");
}

}  // namespace pos::cloud

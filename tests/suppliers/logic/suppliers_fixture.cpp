/*
 * Prepares a temporary program folder and a fixed clock for each test, then writes and reads rows
 * in its database. Each helper opens a connection of its own, and the builders commit before
 * returning, so a connection held by the test can see their rows. Rows are stored as already sent,
 * which lets a test spot those a write marked for sending.
 */
#include "suppliers_fixture.h"

#include "core/translator.h"

namespace pos::test {

void SuppliersTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  clock = std::make_unique<TestClock>(QDateTime(QDate(2026, 3, 14), QTime(10, 30, 0)));
}

// Released in the reverse order of SetUp. The language goes back to Arabic so that a test that
// changed it does not affect the next.
void SuppliersTest::TearDown() {
  clock.reset();
  dir.reset();
  translator().set_language(QStringLiteral("ar"));
}

void SuppliersTest::add_supplier(const QString& name, const QVariant& debt, const QString& phone) {
  auto c = connect_db();
  c.execute(QStringLiteral("INSERT INTO suppliers (name, phone, debt, is_synced) "
                           "VALUES (?, ?, ?, 1)"),
            {name, phone, debt});
  c.commit();
}

qint64 SuppliersTest::add_ledger(const LedgerSpec& s) {
  auto c = connect_db();
  c.execute(QStringLiteral("INSERT INTO supplier_transactions (supplier_name, type, amount, note, "
                           "date, balance_after, items_json, device_type, created_by_name, "
                           "is_synced) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
            {s.supplier, s.type, s.amount, s.note, s.date, s.balance_after, s.items_json,
             s.device_type, s.created_by});
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

qint64 SuppliersTest::add_receipt(const QString& supplier, const QString& date) {
  auto c = connect_db();
  c.execute(QStringLiteral("INSERT INTO purchase_receipts (supplier_name, total_amount, date, "
                           "is_synced) VALUES (?, 10, ?, 1)"),
            {supplier, date});
  const qint64 id = c.last_insert_rowid();
  c.commit();
  return id;
}

QVariant SuppliersTest::value(const QString& sql, const db::Params& params) {
  auto c = connect_db();
  return c.scalar(sql, params);
}

}  // namespace pos::test

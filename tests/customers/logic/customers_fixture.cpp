/*
 * Prepares and clears the surroundings of each customer test: a temporary program folder, a
 * database connection in it and the interface language. The builders insert rows with plain SQL
 * and commit at once, so they bypass the rules and the activity log of the code being tested and
 * can store values such as a NULL debt.
 */
#include "customers/logic/customers_fixture.h"

#include "core/translator.h"

namespace pos::test {

void CustomersTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  translator().set_language(QStringLiteral("en"));
  // The folder has to be in place before this call opens the database.
  conn_.emplace(connect_db());
  // The seeded customers would join every list; each test builds its own.
  conn_->execute(QStringLiteral("DELETE FROM customers"));
  conn_->commit();
}

void CustomersTest::TearDown() {
  // The connection is closed before the folder goes, because an open database file cannot be
  // deleted on every platform.
  conn_.reset();
  translator().set_language(QStringLiteral("ar"));
  dir.reset();
}

qint64 CustomersTest::add_customer(const QString& name, const QVariant& phone, const QVariant& debt,
                                   const QVariant& price_type, const QVariant& debt_status,
                                   const QVariant& allow_credit, const QVariant& credit_limit) {
  conn_->execute(QStringLiteral("INSERT INTO customers (name, phone, debt, price_type, "
                                "debt_status, allow_credit, credit_limit) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {name, phone, debt, price_type, debt_status, allow_credit, credit_limit});
  // Read straight after the insert, before another insert on this connection could replace it.
  const qint64 id = conn_->last_insert_rowid();
  conn_->commit();
  return id;
}

qint64 CustomersTest::add_sale(const SaleSpec& s) {
  conn_->execute(QStringLiteral("INSERT INTO sales_transactions (customer_name, date, "
                                "total_amount, paid_amount, remaining_debt, customer_debt_after, "
                                "device_type, created_by_name, items_detail) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {s.customer, s.date, s.total, s.paid, s.remaining, s.debt_after, s.device,
                  s.seller, s.items});
  const qint64 id = conn_->last_insert_rowid();
  conn_->commit();
  return id;
}

void CustomersTest::set_language(const QString& code) { translator().set_language(code); }

}  // namespace pos::test

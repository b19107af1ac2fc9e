/*
 * Inserts products, sales and returns with plain SQL for the report tests that derive from its
 * fixture. Every write goes through its own connect_db() call and is committed, so a report can
 * read the rows through a connection opened later. Failed comparisons of grouped rows print label
 * and amount.
 */
#pragma once
// Rows for the profit, staff, returns, inventory and zakat figures, on a fresh program folder.

#include <gtest/gtest.h>

#include <QVariant>
#include <ostream>

#include "core/db.h"
#include "reports/logic/grouped_reports.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::reports {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GroupedRow.
inline void PrintTo(const GroupedRow& r, std::ostream* os) {
  *os << "{" << r.label.toStdString() << ", " << r.amount << "}";
}
}  // namespace pos::reports

namespace pos::test {

class ReportRowsTest : public ::testing::Test {
 protected:
  static void run(const QString& sql, const db::Params& params = {}) {
    auto conn = connect_db();
    conn.execute(sql, params);
    conn.commit();
  }
  static void product(const QString& barcode, const QString& name, const QVariant& cost,
                      const QVariant& category = {}, const QVariant& unit = {},
                      const QVariant& name_en = {}) {
    // A null unit is stored as 'قطعة', while a null cost, category or English name stays NULL.
    run("INSERT INTO products (barcode, name, cost, category_id, unit, name_en) "
        "VALUES (?, ?, ?, ?, COALESCE(?, 'قطعة'), ?)",
        {barcode, name, cost, category, unit, name_en});
  }
  // Returns the new sale's id.
  static qint64 sale(const QVariant& customer, const QString& items,
                     const QString& date = "2024-03-10 09:00:00", const QVariant& employee = {},
                     const QVariant& total = 0) {
    // Not done through run(): the new id has to be read from the same connection that made the
    // insert.
    auto conn = connect_db();
    conn.execute(
        "INSERT INTO sales_transactions (customer_name, items_detail, date, employee_id, "
        "total_amount) VALUES (?, ?, ?, ?, ?)",
        {customer, items, date, employee, total});
    const qint64 id = conn.last_insert_rowid();
    conn.commit();
    return id;
  }
  static void sales_return(const QVariant& sale_id, const QString& name, const QVariant& qty,
                           const QVariant& total, const QString& date = "2024-03-10 12:00:00",
                           const QVariant& reason = {}) {
    // The price is stored as 0 whatever the total is. sale_id may name no sale at all, which is
    // how tests stand in for a deleted one.
    run("INSERT INTO sales_returns (sale_id, product_name, quantity, price, total, reason, date) "
        "VALUES (?, ?, ?, 0, ?, ?, ?)",
        {sale_id, name, qty, total, reason, date});
  }

  TempProgramDir dir_;
};

}  // namespace pos::test

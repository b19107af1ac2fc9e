#include "core/schema.h"

#include <QStringList>
#include <exception>
#include <utility>
#include <vector>

#include "core/product_search.h"
#include "core/repairs.h"
#include "core/schema_steps.h"

namespace pos {

namespace {

// Everything after the base tables, in the order it must run.
void later_steps(db::Connection& conn) {
  using namespace schema;
  insert_default_settings(conn);
  migrate_employee_permissions(conn);
  add_sync_flags(conn);
  add_expense_uuid(conn);
  migrate_customer_payments(conn);
  _cleanup_duplicate_expenses_once(conn);
  migrate_wage_tables(conn);
  add_activity_log_sync_columns(conn);
  migrate_shifts(conn);
  add_supplier_items_json(conn);
  seed_default_employees(conn);
  migrate_products(conn);
  migrate_sales(conn);
  _backfill_customer_debt_after_once(conn);
  migrate_supplier_ledger(conn);
  migrate_purchase_receipts(conn);
  migrate_employee_columns(conn);
  migrate_suppliers(conn);
  migrate_customers(conn);
  migrate_tombstones(conn);
  create_manufacturing_tables(conn);
  add_service_keys(conn);
  _key_activity_log_once(conn);
  create_base_indexes(conn);
  seed_default_customers(conn);
  create_product_search_index(conn);
  // Only raised: a file of a later layout keeps its mark.
  if (conn.scalar(QStringLiteral("PRAGMA user_version")).toLongLong() < kSchemaVersion)
    conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

using Layout = std::vector<std::pair<QString, QStringList>>;

Layout layout_of(db::Connection& conn) {
  Layout out;
  for (const db::Row& t : conn.execute(QStringLiteral(
           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
           "ORDER BY name"))) {
    out.emplace_back(t.text(0), conn.table_columns(t.text(0)));
  }
  return out;
}

// What bring_forward makes of an empty file: the one list of the tables and columns the program
// works with.
const Layout& program_layout() {
  static const Layout layout = [] {
    auto conn = db::Connection::open(QStringLiteral(":memory:"));
    const db::WriteTransaction txn(conn);
    bring_forward(conn);
    return layout_of(conn);
  }();
  return layout;
}

}  // namespace

void init_db() {
  auto conn = connect_db();
  // One write transaction for the whole run: taken at once (waiting on the busy timeout), so a
  // second start-up call never finds its read snapshot outdated when it first writes; on an
  // up-to-date file it writes nothing.
  db::WriteTransaction txn(conn);

  // Without these tables nothing else can work, so their errors reach the caller.
  schema::create_base_tables(conn);

  // From here an error is reported and the remaining steps are skipped; what was done before it
  // is still committed.
  try {
    later_steps(conn);
  } catch (const std::exception& e) {
    schema::print_line(QStringLiteral("Migration Notice: ") + QString::fromUtf8(e.what()));
  }
  txn.commit();
}

void bring_forward(db::Connection& conn) {
  schema::create_base_tables(conn);
  later_steps(conn);
}

std::optional<QString> missing_from_layout(db::Connection& conn) {
  const Layout& wanted = program_layout();
  for (const auto& [table, columns] : wanted) {
    const QStringList present = conn.table_columns(table);
    if (present.isEmpty()) return table;
    for (const QString& column : columns) {
      if (!present.contains(column)) return table + QLatin1Char('.') + column;
    }
  }
  return std::nullopt;
}

}  // namespace pos

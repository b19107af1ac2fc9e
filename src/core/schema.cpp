#include "core/schema.h"

#include <exception>

#include "core/db.h"
#include "core/product_search.h"
#include "core/repairs.h"
#include "core/schema_steps.h"

namespace pos {

void init_db() {
  using namespace schema;
  auto conn = connect_db();
  // One write transaction for the whole run: taken at once (waiting on the busy timeout), so a
  // second start-up call never finds its read snapshot outdated when it first writes; on an
  // up-to-date file it writes nothing.
  conn.execute(QStringLiteral("BEGIN IMMEDIATE"));

  // Without these tables nothing else can work, so their errors reach the caller.
  create_base_tables(conn);

  // From here an error is reported and the remaining steps are skipped; what was done before it
  // is still committed.
  try {
    insert_default_settings(conn);
    migrate_employee_permissions(conn);
    add_sync_flags(conn);
    add_expense_uuid(conn);
    _cleanup_duplicate_expenses_once(conn);
    migrate_wage_tables(conn);
    add_activity_log_sync_flag(conn);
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
    create_manufacturing_tables(conn);
    create_base_indexes(conn);
    seed_default_customers(conn);
    create_product_search_index(conn);
  } catch (const std::exception& e) {
    print_line(QStringLiteral("Migration Notice: ") + QString::fromUtf8(e.what()));
  }
  conn.commit();
}

}  // namespace pos

#pragma once
// The building blocks of init_db, split by concern: table creation, column migrations and
// default rows. Table and column names in the SQL below only ever come from fixed lists here.

#include <QString>
#include <optional>
#include <span>

#include "core/db.h"

namespace pos::schema {

// A column that a migration adds when the table lacks it; `fill` runs right after the addition
// (it fills the rows that existed before the column).
struct ColumnSpec {
  const char* name;
  const char* declaration;
  const char* fill = nullptr;
};

// A failed addition is printed as "Error adding <column> to <table>: <error>" and the walk goes
// on with the next column (report), or reaches the caller (raise).
enum class OnFailure { report, raise };

// Reads the table's columns once, then adds every listed column that was not among them.
void add_missing_columns(db::Connection& conn, const char* table, std::span<const ColumnSpec> cols,
                         OnFailure on_failure);

// Tables, the category columns and indexes that must exist before any migration runs; an error
// here reaches the caller.
void create_base_tables(db::Connection& conn);
// The indexes of the base tables. An old table may still lack an indexed column (products
// before category_id): its index is left for the call after the migrations.
void create_base_indexes(db::Connection& conn);
// Recipes and production orders with their indexes.
void create_manufacturing_tables(db::Connection& conn);

// Default rows; each only when its key or name has no row.
void insert_default_settings(db::Connection& conn);
// The two default accounts, only into an empty employees table, so a deleted account stays
// deleted.
void seed_default_employees(db::Connection& conn);
void seed_default_customers(db::Connection& conn);

// Column migrations of older layouts, in the order init_db runs them.
void migrate_employee_permissions(db::Connection& conn);
void add_sync_flags(db::Connection& conn);
void add_expense_uuid(db::Connection& conn);
void migrate_customer_payments(db::Connection& conn);
void migrate_wage_tables(db::Connection& conn);
void add_activity_log_sync_columns(db::Connection& conn);
void migrate_shifts(db::Connection& conn);
void add_supplier_items_json(db::Connection& conn);
void migrate_products(db::Connection& conn);
void migrate_sales(db::Connection& conn);
void migrate_supplier_ledger(db::Connection& conn);
void migrate_purchase_receipts(db::Connection& conn);
void migrate_employee_columns(db::Connection& conn);
void migrate_suppliers(db::Connection& conn);
void migrate_customers(db::Connection& conn);
void migrate_tombstones(db::Connection& conn);
// The identity at the cloud service of the records that carry one, and for the rows made before
// it, the identity they had until then. Runs once the manufacturing tables exist.
void add_service_keys(db::Connection& conn);

// The purchase lines of an old ledger note ("debt|paid|after|name#qty#cost#total|...") as a JSON
// array; nullopt when the note holds no lines to convert or a line is malformed.
std::optional<QString> purchase_items_json(const QString& note);

// Prints one line on standard output and flushes, so it is not lost if the program stops.
void print_line(const QString& text);

}  // namespace pos::schema

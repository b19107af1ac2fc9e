// Brings tables written by older versions up to the current layout: each column is looked for
// first and added only when missing, so every step is safe to run at every start.

#include <QStringList>
#include <array>
#include <cstdio>
#include <exception>

#include "core/device_id.h"
#include "core/json.h"
#include "core/schema_steps.h"
#include "core/text.h"

namespace pos::schema {

namespace {

#define POS_FILL_LAST_UPDATED(table)                                               \
  "UPDATE " table                                                                  \
  " SET last_updated = (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')) WHERE " \
  "last_updated IS NULL"

// The first eight are in the CREATE statement; older tables may lack them.
constexpr std::array<ColumnSpec, 36> kProductColumns{{
    {"category_id", "INTEGER"},
    {"unit", "TEXT DEFAULT 'قطعة'"},
    {"min_stock", "INTEGER DEFAULT 5"},
    {"image_path", "TEXT"},
    {"tax_rate", "REAL DEFAULT 0"},
    {"price_special", "REAL DEFAULT 0"},
    {"price_wholesale", "REAL DEFAULT 0"},
    {"price_semi_wholesale", "REAL DEFAULT 0"},
    {"remote_id", "TEXT"},
    {"last_updated", "TEXT", POS_FILL_LAST_UPDATED("products")},
    {"is_synced", "INTEGER DEFAULT 1"},
    {"is_pinned", "INTEGER DEFAULT 0"},
    {"show_on_website", "INTEGER DEFAULT 1"},
    {"show_price_on_website", "INTEGER DEFAULT 1"},
    {"is_discounted", "INTEGER DEFAULT 0"},
    {"discounted_price", "REAL DEFAULT 0"},
    {"can_sell_carton", "INTEGER DEFAULT 0"},
    {"carton_cost", "REAL DEFAULT 0"},
    {"carton_price", "REAL DEFAULT 0"},
    {"carton_price_special", "REAL DEFAULT 0"},
    {"carton_price_wholesale", "REAL DEFAULT 0"},
    {"carton_price_semi_wholesale", "REAL DEFAULT 0"},
    {"carton_stock", "REAL DEFAULT 0"},
    {"carton_min_stock", "REAL DEFAULT 0"},
    {"carton_image", "TEXT"},
    {"name_en", "TEXT"},
    {"name_fr", "TEXT"},
    {"carton_is_discounted", "INTEGER DEFAULT 0"},
    {"carton_discounted_price", "REAL DEFAULT 0"},
    {"unit_en", "TEXT"},
    {"unit_fr", "TEXT"},
    {"is_raw_material", "INTEGER DEFAULT 0"},
    {"expiry_date", "TEXT"},
    {"show_expiry_on_website", "INTEGER DEFAULT 0"},
    {"location", "TEXT DEFAULT ''"},
    // 1 while the row's only change waiting for the upload is its stock.
    {"pending_stock_only", "INTEGER DEFAULT 0"},
}};

constexpr std::array<ColumnSpec, 8> kSalesColumns{{
    {"remaining_debt", "REAL DEFAULT 0"},
    {"notes", "TEXT"},
    {"due_date", "TEXT"},
    {"device_type", "TEXT"},
    {"created_by_name", "TEXT"},
    {"customer_debt_after", "REAL DEFAULT 0"},
    {"remote_id", "TEXT"},
    // The online-store order a sale was made from; unique, so an order is sold once.
    {"web_order_number", "TEXT"},
}};

// receipt_id: the purchase receipt a 'purchase' row belongs to; older rows pair with their
// receipt by supplier name and date.
constexpr std::array<ColumnSpec, 10> kSupplierLedgerColumns{{
    {"is_synced", "INTEGER DEFAULT 0"},
    {"balance_after", "REAL DEFAULT 0"},
    {"supplier_id", "INTEGER"},
    {"items_json", "TEXT"},
    {"employee_id", "INTEGER"},
    {"invoice_number", "TEXT"},
    {"device_type", "TEXT"},
    {"created_by_name", "TEXT"},
    {"remote_id", "TEXT"},
    {"receipt_id", "INTEGER"},
}};

// A suppliers table that predates is_synced gets default 1: its rows were already in the cloud.
constexpr std::array<ColumnSpec, 5> kSupplierColumns{{
    {"notes", "TEXT"},
    {"remote_id", "TEXT"},
    {"last_updated", "TEXT", POS_FILL_LAST_UPDATED("suppliers")},
    {"is_synced", "INTEGER DEFAULT 1"},
    // The debt a supplier was added with, which no purchase or payment at the service holds.
    {"opening_debt", "REAL DEFAULT 0"},
}};

constexpr std::array<ColumnSpec, 18> kCustomerColumns{{
    {"phone", "TEXT"},
    {"email", "TEXT"},
    {"debt", "REAL DEFAULT 0"},
    {"credit_limit", "REAL DEFAULT 1000"},
    {"loyalty_points", "INTEGER DEFAULT 0"},
    {"notes", "TEXT"},
    {"allow_credit", "INTEGER DEFAULT 1"},
    {"debt_status", "TEXT DEFAULT 'دين حي'"},
    {"price_type", "TEXT DEFAULT 'تجزئة'"},
    {"commercial_register_no", "TEXT"},
    {"tax_id_no", "TEXT"},
    {"statistical_id_no", "TEXT"},
    {"address", "TEXT"},
    {"remote_id", "TEXT"},
    {"last_updated", "TEXT", POS_FILL_LAST_UPDATED("customers")},
    {"is_synced", "INTEGER DEFAULT 1"},
    // The debt a customer was added with: a recalculation starts from it.
    {"opening_debt", "REAL DEFAULT 0"},
    // Deleted at the service and sent up again for records of hers here: the service counts her
    // debt again from all of them.
    {"brought_back", "INTEGER DEFAULT 0"},
}};

// A customer's removal keeps what the service decides by and what takes her back.
constexpr std::array<ColumnSpec, 6> kTombstoneColumns{{
    // The debt this computer showed for her when the shop deleted her: the service deletes her
    // only at that debt.
    {"debt_seen", "REAL"},
    // Her row's id here, which she takes again if the service kept her.
    {"local_id", "INTEGER"},
    // 1 once an upload carried the deletion and the service kept her (or did not say): the next
    // customers pull takes her back if it lists her, else the mark goes.
    {"kept", "INTEGER DEFAULT 0"},
    // Her name when the shop deleted her.
    {"name", "TEXT"},
    // The name the service holds her under, under which her payments here still go up before
    // the deletion does: hers when she had no change waiting, else as the service's list gives
    // her id; NULL until known.
    {"service_name", "TEXT"},
    // Her row as it stood, when the service never knew her and a sale or payment of hers here
    // waits to go up: the upload makes her there first, so that those records have an owner.
    // NULL once an upload carried her.
    {"customer_item", "TEXT"},
}};

#undef POS_FILL_LAST_UPDATED

constexpr std::array<ColumnSpec, 4> kShiftColumns{{
    {"expected_cash", "REAL"},
    {"difference", "REAL"},
    {"employee_name", "TEXT"},
    {"notes", "TEXT"},
}};

constexpr std::array<ColumnSpec, 3> kWageEmployeeColumns{{
    {"email", "TEXT"},
    {"remote_id", "TEXT"},
    {"is_synced", "INTEGER DEFAULT 0"},
}};

constexpr std::array<ColumnSpec, 2> kWageTransactionColumns{{
    {"remote_id", "TEXT"},
    {"is_synced", "INTEGER DEFAULT 0"},
}};

// Tables whose sync flag came later; those whose rows were already uploaded count as synced.
struct SyncFlag {
  const char* table;
  ColumnSpec column;
};
constexpr std::array<SyncFlag, 6> kSyncFlags{{
    {"sales_transactions", {"is_synced", "INTEGER DEFAULT 1"}},
    {"customer_payments", {"is_synced", "INTEGER DEFAULT 1"}},
    {"supplier_transactions", {"is_synced", "INTEGER DEFAULT 0"}},
    {"purchase_receipts", {"is_synced", "INTEGER DEFAULT 0"}},
    {"expenses", {"is_synced", "INTEGER DEFAULT 0"}},
    {"sales_returns", {"is_synced", "INTEGER DEFAULT 0"}},
}};

constexpr std::array<ColumnSpec, 1> kExpenseColumns{{{"uuid", "TEXT"}}};

// A payment the cloud service refused for good keeps its answer: it is no longer sent nor
// counted in a debt. Told once in the sync log, which the second column marks.
constexpr std::array<ColumnSpec, 2> kCustomerPaymentColumns{
    {{"service_refusal", "TEXT"}, {"refusal_told", "INTEGER DEFAULT 0"}}};

// The identity at the service of the rows made here; the rows made before it take theirs in
// `_key_activity_log_once`.
constexpr std::array<ColumnSpec, 2> kActivityLogColumns{
    {{"is_synced", "INTEGER DEFAULT 0"}, {"service_key", "TEXT"}}};

constexpr std::array<ColumnSpec, 5> kPurchaseReceiptColumns{{
    {"supplier_id", "INTEGER"},
    {"employee_id", "INTEGER"},
    {"device_type", "TEXT"},
    {"created_by_name", "TEXT"},
    {"remote_id", "TEXT"},
}};

// Accounts that predate updated_at are stamped with the UTC time of the upgrade.
constexpr std::array<ColumnSpec, 2> kEmployeeColumns{{
    {"mobile_pin_hash", "TEXT"},
    {"updated_at", "TEXT",
     "UPDATE employees SET updated_at = strftime('%Y-%m-%d %H:%M:%S', 'now') "
     "WHERE updated_at IS NULL"},
}};

const QString kAdminPermissions = QStringLiteral(
    "pos,products,inventory,customers,suppliers,reports,users,settings,manufacturing");

QString error_text(const std::exception& e) { return QString::fromUtf8(e.what()); }

void add_column(db::Connection& conn, const char* table, const ColumnSpec& col) {
  conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                   .arg(QString::fromUtf8(table), QString::fromUtf8(col.name),
                        QString::fromUtf8(col.declaration)));
  if (col.fill) conn.execute(QString::fromUtf8(col.fill));
}

void backfill_items_json(db::Connection& conn) {
  conn.execute(QStringLiteral("ALTER TABLE supplier_transactions ADD COLUMN items_json TEXT"));
  const auto rows = conn.execute(QStringLiteral(
      "SELECT id, note FROM supplier_transactions WHERE type='purchase' OR type='شراء مشتريات'"));
  const QString update =
      QStringLiteral("UPDATE supplier_transactions SET items_json = ? WHERE id = ?");
  for (const db::Row& row : rows) {
    if (row.is_null(1)) continue;
    const auto items = purchase_items_json(row.text(1));
    if (!items) continue;
    // A row that cannot be updated keeps NULL; the others go on.
    try {
      conn.execute(update, {*items, row[0]});
    } catch (const std::exception&) {
    }
  }
}

}  // namespace

void print_line(const QString& text) {
  std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
  std::fflush(stdout);
}

void add_missing_columns(db::Connection& conn, const char* table, std::span<const ColumnSpec> cols,
                         OnFailure on_failure) {
  const QStringList present = conn.table_columns(QString::fromUtf8(table));
  for (const ColumnSpec& col : cols) {
    if (present.contains(QString::fromUtf8(col.name))) continue;
    if (on_failure == OnFailure::raise) {
      add_column(conn, table, col);
      continue;
    }
    try {
      add_column(conn, table, col);
    } catch (const std::exception& e) {
      print_line(QStringLiteral("Error adding %1 to %2: %3")
                     .arg(QString::fromUtf8(col.name), QString::fromUtf8(table), error_text(e)));
    }
  }
}

std::optional<QString> purchase_items_json(const QString& note) {
  if (!note.contains(QLatin1Char('|'))) return std::nullopt;
  const QStringList fields = note.split(QLatin1Char('|'));
  if (fields.size() < 4) return std::nullopt;
  json::Value items = json::Value::array();
  for (qsizetype i = 3; i < fields.size(); ++i) {
    const QString& line = fields[i];
    if (!line.contains(QLatin1Char('#'))) continue;
    const QStringList parts = line.split(QLatin1Char('#'));
    if (parts.size() < 4) return std::nullopt;
    const auto qty = parse_number(parts[1]);
    const auto cost = parse_number(parts[2]);
    const auto total = parse_number(parts[3]);
    if (!qty || !cost || !total) return std::nullopt;
    items.append(json::Value::object(
        {{"name", parts[0]}, {"qty", *qty}, {"cost", *cost}, {"total", *total}}));
  }
  return json::dump(items);
}

void migrate_employee_permissions(db::Connection& conn) {
  if (!conn.table_columns(QStringLiteral("employees")).contains(QStringLiteral("permissions"))) {
    conn.execute(QStringLiteral("ALTER TABLE employees ADD COLUMN permissions TEXT DEFAULT 'pos'"));
    conn.execute(QStringLiteral("UPDATE employees SET permissions=? WHERE role='admin'"),
                 {kAdminPermissions});
    return;
  }
  // An admin who lost "manufacturing" gets it back at every start.
  const auto admins =
      conn.execute(QStringLiteral("SELECT id, permissions FROM employees WHERE role='admin'"));
  for (const db::Row& row : admins) {
    const QString list = row.text(1);
    if (list.split(QLatin1Char(',')).contains(QStringLiteral("manufacturing"))) continue;
    const QString updated =
        list.isEmpty() ? QStringLiteral("manufacturing") : list + QStringLiteral(",manufacturing");
    conn.execute(QStringLiteral("UPDATE employees SET permissions=? WHERE id=?"),
                 {updated, row[0]});
  }
}

void add_sync_flags(db::Connection& conn) {
  for (const SyncFlag& flag : kSyncFlags) {
    add_missing_columns(conn, flag.table, std::span(&flag.column, 1), OnFailure::report);
  }
}

void add_expense_uuid(db::Connection& conn) {
  add_missing_columns(conn, "expenses", kExpenseColumns, OnFailure::report);
}

void migrate_customer_payments(db::Connection& conn) {
  add_missing_columns(conn, "customer_payments", kCustomerPaymentColumns, OnFailure::raise);
}

void migrate_wage_tables(db::Connection& conn) {
  add_missing_columns(conn, "wage_employees", kWageEmployeeColumns, OnFailure::report);
  add_missing_columns(conn, "wage_transactions", kWageTransactionColumns, OnFailure::report);
}

void add_activity_log_sync_columns(db::Connection& conn) {
  add_missing_columns(conn, "activity_log", kActivityLogColumns, OnFailure::raise);
}

void migrate_shifts(db::Connection& conn) {
  add_missing_columns(conn, "shifts", kShiftColumns, OnFailure::report);
}

void add_supplier_items_json(db::Connection& conn) {
  if (conn.table_columns(QStringLiteral("supplier_transactions"))
          .contains(QStringLiteral("items_json"))) {
    return;
  }
  try {
    backfill_items_json(conn);
  } catch (const std::exception& e) {
    print_line(QStringLiteral("Error adding items_json to supplier_transactions: ") +
               error_text(e));
  }
}

void migrate_products(db::Connection& conn) {
  add_missing_columns(conn, "products", kProductColumns, OnFailure::report);
}

void migrate_sales(db::Connection& conn) {
  add_missing_columns(conn, "sales_transactions", kSalesColumns, OnFailure::report);
}

void migrate_supplier_ledger(db::Connection& conn) {
  add_missing_columns(conn, "supplier_transactions", kSupplierLedgerColumns, OnFailure::raise);
}

void migrate_purchase_receipts(db::Connection& conn) {
  add_missing_columns(conn, "purchase_receipts", kPurchaseReceiptColumns, OnFailure::raise);
}

void migrate_employee_columns(db::Connection& conn) {
  add_missing_columns(conn, "employees", kEmployeeColumns, OnFailure::raise);
}

void migrate_suppliers(db::Connection& conn) {
  add_missing_columns(conn, "suppliers", kSupplierColumns, OnFailure::report);
}

void migrate_customers(db::Connection& conn) {
  add_missing_columns(conn, "customers", kCustomerColumns, OnFailure::report);
}

void migrate_tombstones(db::Connection& conn) {
  add_missing_columns(conn, "deleted_records", kTombstoneColumns, OnFailure::report);
}

void add_service_keys(db::Connection& conn) {
  static constexpr ColumnSpec kKey{"service_key", "TEXT"};
  for (const ServiceTable table :
       {ServiceTable::SalesTransactions, ServiceTable::CustomerPayments,
        ServiceTable::SupplierTransactions, ServiceTable::PurchaseReceipts,
        ServiceTable::WageEmployees, ServiceTable::WageTransactions,
        ServiceTable::ProductionOrders}) {
    const char* name = service_table_name(table);
    if (conn.table_columns(QString::fromUtf8(name)).contains(QLatin1String(kKey.name))) continue;
    add_missing_columns(conn, name, std::span(&kKey, 1), OnFailure::raise);
    // The rows made before keep the identity they are sent under until now, so nothing the
    // service holds already comes again as a new record.
    backfill_service_keys(conn, table);
  }
}

}  // namespace pos::schema

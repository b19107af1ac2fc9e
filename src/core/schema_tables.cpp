// CREATE statements of every table init_db owns, in the order it creates them.

#include <array>

#include "core/schema_steps.h"

namespace pos::schema {

namespace {

// Local time of the insert, as every time stamp of the program is stored.
#define POS_LOCAL_NOW "(strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))"

constexpr const char* kCreateCategories =
    "CREATE TABLE IF NOT EXISTS categories ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT UNIQUE)";

// Columns that came later than the table; they are added on a fresh file too.
constexpr std::array<ColumnSpec, 4> kCategoryColumns{{
    {"image_path", "TEXT"},
    {"name_en", "TEXT"},
    {"name_fr", "TEXT"},
    {"is_synced", "INTEGER DEFAULT 0"},
}};

constexpr std::array<const char*, 24> kCreateTables{
    "CREATE TABLE IF NOT EXISTS products ("
    "barcode TEXT PRIMARY KEY, "
    "name TEXT NOT NULL, "
    "category_id INTEGER REFERENCES categories(id), "
    "unit TEXT DEFAULT 'قطعة', "
    "cost REAL DEFAULT 0, "
    "price REAL DEFAULT 0, "
    "price_special REAL DEFAULT 0, "
    "price_wholesale REAL DEFAULT 0, "
    "price_semi_wholesale REAL DEFAULT 0, "
    "stock INTEGER DEFAULT 0, "
    "min_stock INTEGER DEFAULT 5, "
    "image_path TEXT, "
    "tax_rate REAL DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS suppliers ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT UNIQUE, "
    "phone TEXT, "
    "email TEXT, "
    "address TEXT, "
    "debt REAL DEFAULT 0, "
    "is_synced INTEGER DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS supplier_transactions ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "supplier_name TEXT, "
    "type TEXT, "
    "amount REAL, "
    "note TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW
    ", "
    "balance_after REAL DEFAULT 0, "
    "is_synced INTEGER DEFAULT 0, "
    "device_type TEXT, "
    "created_by_name TEXT)",

    "CREATE TABLE IF NOT EXISTS purchase_receipts ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "supplier_name TEXT, "
    "total_amount REAL, "
    "paid_amount REAL, "
    "remaining_debt REAL, "
    "items_json TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW
    ", "
    "is_synced INTEGER DEFAULT 0, "
    "device_type TEXT, "
    "created_by_name TEXT, "
    "remote_id TEXT)",

    "CREATE TABLE IF NOT EXISTS pending_orders ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "customer_name TEXT, "
    "price_type TEXT, "
    "items_json TEXT, "
    "paid_amount REAL DEFAULT 0, "
    "payment_method TEXT, "
    "created_at TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS customers ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT UNIQUE, "
    "phone TEXT, "
    "debt REAL DEFAULT 0, "
    "credit_limit REAL DEFAULT 1000, "
    "loyalty_points INTEGER DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS employees ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "username TEXT UNIQUE, "
    "password TEXT, "
    "role TEXT DEFAULT 'cashier', "
    "full_name TEXT, "
    "permissions TEXT DEFAULT 'pos')",

    "CREATE TABLE IF NOT EXISTS user_sessions ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "employee_id INTEGER REFERENCES employees(id), "
    "login_time TIMESTAMP DEFAULT " POS_LOCAL_NOW
    ", "
    "logout_time TIMESTAMP)",

    "CREATE TABLE IF NOT EXISTS shifts ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "employee_id INTEGER REFERENCES employees(id), "
    "start_time TIMESTAMP DEFAULT " POS_LOCAL_NOW
    ", "
    "end_time TIMESTAMP, "
    "start_cash REAL, "
    "end_cash REAL, "
    "status TEXT DEFAULT 'open')",

    "CREATE TABLE IF NOT EXISTS sales_transactions ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "customer_name TEXT, "
    "employee_id INTEGER REFERENCES employees(id), "
    "shift_id INTEGER REFERENCES shifts(id), "
    "total_amount REAL, "
    "discount REAL DEFAULT 0, "
    "paid_amount REAL, "
    "payment_method TEXT, "
    "remaining_debt REAL DEFAULT 0, "
    "notes TEXT, "
    "due_date TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW
    ", "
    "items_detail TEXT)",

    "CREATE TABLE IF NOT EXISTS customer_payments ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "customer_id INTEGER REFERENCES customers(id), "
    "amount REAL, "
    "note TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY, "
    "value TEXT)",

    "CREATE TABLE IF NOT EXISTS sales_returns ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "sale_id INTEGER REFERENCES sales_transactions(id), "
    "product_name TEXT, "
    "quantity REAL, "
    "price REAL, "
    "total REAL, "
    "reason TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS expenses ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "title TEXT NOT NULL, "
    "amount REAL NOT NULL, "
    "note TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS flexy_transactions ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "phone_number TEXT NOT NULL, "
    "amount REAL NOT NULL, "
    "ussd_code TEXT, "
    "response_text TEXT, "
    "status TEXT, "
    "employee_name TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    // One row per top-up request from the phone app, written before its code goes to the
    // modem: an id listed again is never sent twice.
    "CREATE TABLE IF NOT EXISTS flexy_remote_requests ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "request_id TEXT NOT NULL UNIQUE, "
    "phone_number TEXT, "
    "amount REAL, "
    "ussd_code TEXT, "
    "status TEXT NOT NULL, "
    "response_text TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS deleted_records ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "table_name TEXT, "
    "remote_id TEXT, "
    "deleted_at TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    // A customer deleted here whose deletion the service took, by the id it had given her: an
    // upload of another computer that still held her may bring her back under it, and she is
    // then the row she was here, her payments hers again.
    "CREATE TABLE IF NOT EXISTS customer_deletions_taken ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "remote_id TEXT, "
    "local_id INTEGER, "
    "name TEXT)",

    // Each record a pull refused for a figure and told in the sync log, with the figure: told
    // once while the service keeps giving it, again once it changes or after the record was
    // taken. Written with the line that tells it.
    "CREATE TABLE IF NOT EXISTS pull_refusals_told ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "pull TEXT NOT NULL, "
    "kind TEXT NOT NULL, "
    "record TEXT NOT NULL, "
    "figure TEXT NOT NULL)",

    "CREATE TABLE IF NOT EXISTS activity_log ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "user_name TEXT, "
    "action_type TEXT, "
    "entity_type TEXT, "
    "entity_name TEXT, "
    "details TEXT, "
    "timestamp TIMESTAMP DEFAULT " POS_LOCAL_NOW
    ", "
    "is_synced INTEGER DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS wage_employees ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "name TEXT NOT NULL, "
    "phone TEXT, "
    "monthly_salary REAL DEFAULT 0, "
    "balance REAL DEFAULT 0, "
    "notes TEXT, "
    "is_active INTEGER DEFAULT 1, "
    "created_at TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS wage_transactions ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "employee_id INTEGER NOT NULL REFERENCES wage_employees(id), "
    "type TEXT NOT NULL, "
    "amount REAL NOT NULL, "
    "note TEXT, "
    "date TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS restaurant_tables ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "table_number TEXT NOT NULL, "
    "label TEXT, "
    "capacity INTEGER DEFAULT 4, "
    "pos_x REAL DEFAULT 40, "
    "pos_y REAL DEFAULT 40, "
    "is_active INTEGER DEFAULT 1, "
    "is_synced INTEGER DEFAULT 0, "
    "remote_id TEXT, "
    "created_at TIMESTAMP DEFAULT " POS_LOCAL_NOW ")",

    "CREATE TABLE IF NOT EXISTS restaurant_wall_lines ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "x1 REAL NOT NULL, "
    "y1 REAL NOT NULL, "
    "x2 REAL NOT NULL, "
    "y2 REAL NOT NULL)",
};

struct IndexSpec {
  const char* sql;
  const char* table;
  std::array<const char*, 5> columns;  // nullptr after the last column
  // Only for speed: a file it cannot be built on (a row whose time stamp reads "now", which
  // date() refuses in an index) still opens, without it.
  bool speed_only = false;
};

constexpr std::array<IndexSpec, 26> kIndexes{{
    {"CREATE UNIQUE INDEX IF NOT EXISTS idx_sales_web_order ON "
     "sales_transactions(web_order_number) WHERE web_order_number IS NOT NULL",
     "sales_transactions",
     {"web_order_number", nullptr}},
    // The customers list sums each customer's sales of a period from the index alone.
    {"CREATE INDEX IF NOT EXISTS idx_sales_cust_date_amounts ON "
     "sales_transactions(customer_name, date, total_amount, remaining_debt)",
     "sales_transactions",
     {"customer_name", "date", "total_amount", "remaining_debt"}},
    {"CREATE INDEX IF NOT EXISTS idx_sales_date ON sales_transactions(date)",
     "sales_transactions",
     {"date", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_sales_returns_date ON sales_returns(date)",
     "sales_returns",
     {"date", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_supplier_trans_date ON supplier_transactions(date)",
     "supplier_transactions",
     {"date", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_expenses_date ON expenses(date)",
     "expenses",
     {"date", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_activity_log_date ON activity_log(timestamp)",
     "activity_log",
     {"timestamp", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_customers_name ON customers(name)",
     "customers",
     {"name", nullptr}},
    // One row here for each customer at the service.
    {"CREATE UNIQUE INDEX IF NOT EXISTS idx_customers_remote ON customers(remote_id) WHERE "
     "remote_id IS NOT NULL AND remote_id <> ''",
     "customers",
     {"remote_id", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_products_cat ON products(category_id)",
     "products",
     {"category_id", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_wage_trans_emp ON wage_transactions(employee_id, date)",
     "wage_transactions",
     {"employee_id", "date"}},
    // The reports test the day of a time stamp; SQLite uses an index on the same expression.
    {"CREATE INDEX IF NOT EXISTS idx_sales_day ON sales_transactions(date(date))",
     "sales_transactions",
     {"date", nullptr},
     true},
    {"CREATE INDEX IF NOT EXISTS idx_sales_returns_day ON sales_returns(date(date))",
     "sales_returns",
     {"date", nullptr},
     true},
    {"CREATE INDEX IF NOT EXISTS idx_purchase_receipts_day ON purchase_receipts(date(date))",
     "purchase_receipts",
     {"date", nullptr},
     true},
    {"CREATE INDEX IF NOT EXISTS idx_supplier_trans_day ON supplier_transactions(date(date))",
     "supplier_transactions",
     {"date", nullptr},
     true},
    {"CREATE INDEX IF NOT EXISTS idx_expenses_day ON expenses(date(date))",
     "expenses",
     {"date", nullptr},
     true},
    {"CREATE INDEX IF NOT EXISTS idx_user_sessions_login_day ON user_sessions(date(login_time))",
     "user_sessions",
     {"login_time", nullptr},
     true},
    {"CREATE INDEX IF NOT EXISTS idx_activity_log_day ON activity_log(DATE(timestamp))",
     "activity_log",
     {"timestamp", nullptr},
     true},
    // The cloud pulls find each record of the service's lists by its id or by its customer.
    {"CREATE INDEX IF NOT EXISTS idx_sales_remote ON sales_transactions(remote_id)",
     "sales_transactions",
     {"remote_id", nullptr}},
    // Only the rows a look-alike of a pulled sale may link: the linked ones, however many twins
    // they have, are never walked.
    {"CREATE INDEX IF NOT EXISTS idx_sales_unlinked ON sales_transactions(customer_name, "
     "total_amount, date) WHERE remote_id IS NULL AND is_synced = 1",
     "sales_transactions",
     {"customer_name", "total_amount", "date", "remote_id", "is_synced"}},
    {"CREATE INDEX IF NOT EXISTS idx_supplier_trans_remote ON supplier_transactions(remote_id)",
     "supplier_transactions",
     {"remote_id", nullptr}},
    {"CREATE INDEX IF NOT EXISTS idx_customer_payments_customer ON "
     "customer_payments(customer_id, date)",
     "customer_payments",
     {"customer_id", "date"}},
    {"CREATE INDEX IF NOT EXISTS idx_expenses_uuid ON expenses(uuid)",
     "expenses",
     {"uuid", nullptr}},
    // The activity pull knows this computer's own rows by their identity.
    {"CREATE INDEX IF NOT EXISTS idx_activity_log_key ON activity_log(service_key)",
     "activity_log",
     {"service_key", nullptr}},
    // Sales per employee (dashboard, cashier report) summed from the index alone. Ordered by id
    // within an employee, so a new sale goes at the end of its employee's rows: by amount, each
    // of a pull's sales (all without an employee) wrote a page of its own.
    {"CREATE INDEX IF NOT EXISTS idx_sales_employee_sales ON "
     "sales_transactions(employee_id, id, total_amount)",
     "sales_transactions",
     {"employee_id", "id", "total_amount"}},
    // Every sale takes the drawer's open shift: without it, a shop between shifts read all its
    // closed ones on each sale. Only open shifts are in it, one or none.
    {"CREATE INDEX IF NOT EXISTS idx_shifts_open ON shifts(id) WHERE status = 'open'",
     "shifts",
     {"id", "status"}},
}};

constexpr std::array<const char*, 6> kCreateManufacturing{
    "CREATE TABLE IF NOT EXISTS recipes ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "finished_barcode TEXT NOT NULL, "
    "name TEXT, "
    "note TEXT, "
    "is_active INTEGER DEFAULT 1, "
    "created_at TEXT DEFAULT " POS_LOCAL_NOW
    ", "
    "last_updated TEXT, "
    "remote_id TEXT, "
    "is_synced INTEGER DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS recipe_items ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "recipe_id INTEGER NOT NULL REFERENCES recipes(id), "
    "raw_barcode TEXT NOT NULL, "
    "qty_per_unit REAL NOT NULL)",

    "CREATE TABLE IF NOT EXISTS production_orders ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "recipe_id INTEGER, "
    "finished_barcode TEXT NOT NULL, "
    "finished_name TEXT, "
    "produced_qty REAL NOT NULL, "
    "unit_cost REAL, "
    "total_cost REAL, "
    "items_json TEXT, "
    "employee_id INTEGER, "
    "date TEXT DEFAULT " POS_LOCAL_NOW
    ", "
    "remote_id TEXT, "
    "is_synced INTEGER DEFAULT 0)",

    "CREATE INDEX IF NOT EXISTS idx_recipe_items_recipe ON recipe_items(recipe_id)",
    "CREATE INDEX IF NOT EXISTS idx_recipes_finished ON recipes(finished_barcode)",
    "CREATE INDEX IF NOT EXISTS idx_production_orders_date ON production_orders(date)",
};

#undef POS_LOCAL_NOW

}  // namespace

void create_base_tables(db::Connection& conn) {
  conn.execute(QString::fromUtf8(kCreateCategories));
  add_missing_columns(conn, "categories", kCategoryColumns, OnFailure::raise);
  for (const char* sql : kCreateTables) conn.execute(QString::fromUtf8(sql));
  create_base_indexes(conn);
}

namespace {

// Rows an earlier version let hold one service id: the first keeps it, the others lose it and
// wait to go up again, so that the upload's answer makes them one row with their records.
void part_customers_sharing_a_remote_id(db::Connection& conn) {
  const QStringList columns = conn.table_columns(QStringLiteral("customers"));
  if (!columns.contains(QStringLiteral("remote_id"))) return;
  const QString pending =
      columns.contains(QStringLiteral("is_synced")) ? QStringLiteral(", is_synced = 0") : QString();
  conn.execute(QStringLiteral("UPDATE customers SET remote_id = NULL%1 WHERE remote_id <> '' AND "
                              "id NOT IN (SELECT MIN(id) FROM customers WHERE remote_id <> '' "
                              "GROUP BY remote_id)")
                   .arg(pending));
}

}  // namespace

void create_base_indexes(db::Connection& conn) {
  part_customers_sharing_a_remote_id(conn);
  // Its columns lead idx_sales_cust_date_amounts, which serves every search it served; kept, it
  // only made each new sale (a pull's hundred thousand) write one more scattered page.
  conn.execute(QStringLiteral("DROP INDEX IF EXISTS idx_sales_cust_date"));
  // Replaced by idx_sales_employee_sales.
  conn.execute(QStringLiteral("DROP INDEX IF EXISTS idx_sales_employee_amount"));
  for (const IndexSpec& index : kIndexes) {
    const QStringList present = conn.table_columns(QString::fromUtf8(index.table));
    bool complete = true;
    for (const char* col : index.columns) {
      if (col && !present.contains(QString::fromUtf8(col))) complete = false;
    }
    if (!complete) continue;
    if (!index.speed_only) {
      conn.execute(QString::fromUtf8(index.sql));
      continue;
    }
    try {
      conn.execute(QString::fromUtf8(index.sql));
    } catch (const db::DbError& e) {
      print_line(QStringLiteral("Index Notice: ") + QString::fromUtf8(e.what()));
    }
  }
}

void create_manufacturing_tables(db::Connection& conn) {
  for (const char* sql : kCreateManufacturing) conn.execute(QString::fromUtf8(sql));
}

}  // namespace pos::schema

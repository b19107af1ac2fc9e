/*
 * Holds a reference copy of the database schema for the schema tests, together with the functions
 * that read a real database into comparable text. The expected tables and indexes are plain data,
 * built once and shared. expected_columns turns one table entry into strings of the same form that
 * actual_columns builds from SQLite, so a test can compare the two directly. dump_database
 * flattens schema and rows into an ordered list of lines for comparing two states. The readers
 * work on a connection the caller has open, while run_sql opens its own and commits before it
 * returns.
 */
#include "schema_test_layout.h"

#include "core/text.h"

namespace pos::test {

// The strings are compared as text, so a default must be spelled as SQLite reports it. A text
// default keeps its SQL quotes, as in unit|TEXT||'قطعة', while a number stands bare, as in
// min_stock|INTEGER||5. Primary keys, UNIQUE and references have no place in this format:
// id|INTEGER|| says just that the column declares neither NOT NULL nor a default.
const std::vector<ExpectedTable>& expected_layout() {
  // The list is built on the first call and lives until the program ends, so callers may keep
  // references into it. Position matters to a caller that compares whole column lists, because
  // actual_columns reports columns in their stored order; a caller that compares by name does not
  // depend on it.
  static const std::vector<ExpectedTable> tables = {
      {"categories",
       {"id|INTEGER||", "name|TEXT||", "image_path|TEXT||", "name_en|TEXT||", "name_fr|TEXT||",
        "is_synced|INTEGER||0"}},
      {"products",
       {"barcode|TEXT||",
        "name|TEXT|NN|",
        "category_id|INTEGER||",
        "unit|TEXT||'قطعة'",
        "cost|REAL||0",
        "price|REAL||0",
        "price_special|REAL||0",
        "price_wholesale|REAL||0",
        "price_semi_wholesale|REAL||0",
        "stock|INTEGER||0",
        "min_stock|INTEGER||5",
        "image_path|TEXT||",
        "tax_rate|REAL||0",
        "remote_id|TEXT||",
        "last_updated|TEXT||",
        "is_synced|INTEGER||1",
        "is_pinned|INTEGER||0",
        "show_on_website|INTEGER||1",
        "show_price_on_website|INTEGER||1",
        "is_discounted|INTEGER||0",
        "discounted_price|REAL||0",
        "can_sell_carton|INTEGER||0",
        "carton_cost|REAL||0",
        "carton_price|REAL||0",
        "carton_price_special|REAL||0",
        "carton_price_wholesale|REAL||0",
        "carton_price_semi_wholesale|REAL||0",
        "carton_stock|REAL||0",
        "carton_min_stock|REAL||0",
        "carton_image|TEXT||",
        "name_en|TEXT||",
        "name_fr|TEXT||",
        "carton_is_discounted|INTEGER||0",
        "carton_discounted_price|REAL||0",
        "unit_en|TEXT||",
        "unit_fr|TEXT||",
        "is_raw_material|INTEGER||0",
        "expiry_date|TEXT||",
        "show_expiry_on_website|INTEGER||0",
        "location|TEXT||''",
        "pending_stock_only|INTEGER||0"}},
      {"suppliers",
       {"id|INTEGER||", "name|TEXT||", "phone|TEXT||", "email|TEXT||", "address|TEXT||",
        "debt|REAL||0", "is_synced|INTEGER||0", "notes|TEXT||", "remote_id|TEXT||",
        "last_updated|TEXT||", "opening_debt|REAL||0"}},
      {"supplier_transactions",
       {"id|INTEGER||", "supplier_name|TEXT||", "type|TEXT||", "amount|REAL||", "note|TEXT||",
        "date|TIMESTAMP||@now", "balance_after|REAL||0", "is_synced|INTEGER||0",
        "device_type|TEXT||", "created_by_name|TEXT||", "items_json|TEXT||",
        "supplier_id|INTEGER||", "employee_id|INTEGER||", "invoice_number|TEXT||",
        "remote_id|TEXT||", "receipt_id|INTEGER||", "service_key|TEXT||"}},
      {"purchase_receipts",
       {"id|INTEGER||", "supplier_name|TEXT||", "total_amount|REAL||", "paid_amount|REAL||",
        "remaining_debt|REAL||", "items_json|TEXT||", "date|TIMESTAMP||@now",
        "is_synced|INTEGER||0", "device_type|TEXT||", "created_by_name|TEXT||", "remote_id|TEXT||",
        "supplier_id|INTEGER||", "employee_id|INTEGER||", "service_key|TEXT||"}},
      {"pending_orders",
       {"id|INTEGER||", "customer_name|TEXT||", "price_type|TEXT||", "items_json|TEXT||",
        "paid_amount|REAL||0", "payment_method|TEXT||", "created_at|TIMESTAMP||@now"}},
      {"customers",
       {"id|INTEGER||", "name|TEXT||", "phone|TEXT||", "debt|REAL||0", "credit_limit|REAL||1000",
        "loyalty_points|INTEGER||0", "email|TEXT||", "notes|TEXT||", "allow_credit|INTEGER||1",
        "debt_status|TEXT||'دين حي'", "price_type|TEXT||'تجزئة'", "commercial_register_no|TEXT||",
        "tax_id_no|TEXT||", "statistical_id_no|TEXT||", "address|TEXT||", "remote_id|TEXT||",
        "last_updated|TEXT||", "is_synced|INTEGER||1", "opening_debt|REAL||0",
        "brought_back|INTEGER||0"}},
      {"employees",
       {"id|INTEGER||", "username|TEXT||", "password|TEXT||", "role|TEXT||'cashier'",
        "full_name|TEXT||", "permissions|TEXT||'pos'", "mobile_pin_hash|TEXT||",
        "updated_at|TEXT||"}},
      {"user_sessions",
       {"id|INTEGER||", "employee_id|INTEGER||", "login_time|TIMESTAMP||@now",
        "logout_time|TIMESTAMP||"}},
      {"shifts",
       {"id|INTEGER||", "employee_id|INTEGER||", "start_time|TIMESTAMP||@now",
        "end_time|TIMESTAMP||", "start_cash|REAL||", "end_cash|REAL||", "status|TEXT||'open'",
        "expected_cash|REAL||", "difference|REAL||", "employee_name|TEXT||", "notes|TEXT||"}},
      {"sales_transactions",
       {"id|INTEGER||",
        "customer_name|TEXT||",
        "employee_id|INTEGER||",
        "shift_id|INTEGER||",
        "total_amount|REAL||",
        "discount|REAL||0",
        "paid_amount|REAL||",
        "payment_method|TEXT||",
        "remaining_debt|REAL||0",
        "notes|TEXT||",
        "due_date|TEXT||",
        "date|TIMESTAMP||@now",
        "items_detail|TEXT||",
        "is_synced|INTEGER||1",
        "device_type|TEXT||",
        "created_by_name|TEXT||",
        "customer_debt_after|REAL||0",
        "remote_id|TEXT||",
        "web_order_number|TEXT||",
        "service_key|TEXT||"}},
      {"customer_payments",
       {"id|INTEGER||", "customer_id|INTEGER||", "amount|REAL||", "note|TEXT||",
        "date|TIMESTAMP||@now", "is_synced|INTEGER||1", "service_refusal|TEXT||",
        "refusal_told|INTEGER||0", "service_key|TEXT||"}},
      {"settings", {"key|TEXT||", "value|TEXT||"}},
      {"sales_returns",
       {"id|INTEGER||", "sale_id|INTEGER||", "product_name|TEXT||", "quantity|REAL||",
        "price|REAL||", "total|REAL||", "reason|TEXT||", "date|TIMESTAMP||@now",
        "is_synced|INTEGER||0"}},
      {"expenses",
       {"id|INTEGER||", "title|TEXT|NN|", "amount|REAL|NN|", "note|TEXT||", "date|TIMESTAMP||@now",
        "is_synced|INTEGER||0", "uuid|TEXT||"}},
      {"flexy_transactions",
       {"id|INTEGER||", "phone_number|TEXT|NN|", "amount|REAL|NN|", "ussd_code|TEXT||",
        "response_text|TEXT||", "status|TEXT||", "employee_name|TEXT||", "date|TIMESTAMP||@now"}},
      {"flexy_remote_requests",
       {"id|INTEGER||", "request_id|TEXT|NN|", "phone_number|TEXT||", "amount|REAL||",
        "ussd_code|TEXT||", "status|TEXT|NN|", "response_text|TEXT||", "date|TIMESTAMP||@now"}},
      {"deleted_records",
       {"id|INTEGER||", "table_name|TEXT||", "remote_id|TEXT||", "deleted_at|TIMESTAMP||@now",
        "debt_seen|REAL||", "local_id|INTEGER||", "kept|INTEGER||0", "name|TEXT||",
        "service_name|TEXT||", "customer_item|TEXT||"}},
      {"customer_deletions_taken",
       {"id|INTEGER||", "remote_id|TEXT||", "local_id|INTEGER||", "name|TEXT||"}},
      {"pull_refusals_told",
       {"id|INTEGER||", "pull|TEXT|NN|", "kind|TEXT|NN|", "record|TEXT|NN|", "figure|TEXT|NN|"}},
      {"activity_log",
       {"id|INTEGER||", "user_name|TEXT||", "action_type|TEXT||", "entity_type|TEXT||",
        "entity_name|TEXT||", "details|TEXT||", "timestamp|TIMESTAMP||@now", "is_synced|INTEGER||0",
        "service_key|TEXT||"}},
      {"wage_employees",
       {"id|INTEGER||", "name|TEXT|NN|", "phone|TEXT||", "monthly_salary|REAL||0",
        "balance|REAL||0", "notes|TEXT||", "is_active|INTEGER||1", "created_at|TIMESTAMP||@now",
        "email|TEXT||", "remote_id|TEXT||", "is_synced|INTEGER||0", "service_key|TEXT||"}},
      {"wage_transactions",
       {"id|INTEGER||", "employee_id|INTEGER|NN|", "type|TEXT|NN|", "amount|REAL|NN|",
        "note|TEXT||", "date|TIMESTAMP||@now", "remote_id|TEXT||", "is_synced|INTEGER||0",
        "service_key|TEXT||"}},
      {"restaurant_tables",
       {"id|INTEGER||", "table_number|TEXT|NN|", "label|TEXT||", "capacity|INTEGER||4",
        "pos_x|REAL||40", "pos_y|REAL||40", "is_active|INTEGER||1", "is_synced|INTEGER||0",
        "remote_id|TEXT||", "created_at|TIMESTAMP||@now"}},
      {"restaurant_wall_lines",
       {"id|INTEGER||", "x1|REAL|NN|", "y1|REAL|NN|", "x2|REAL|NN|", "y2|REAL|NN|"}},
      {"recipes",
       {"id|INTEGER||", "finished_barcode|TEXT|NN|", "name|TEXT||", "note|TEXT||",
        "is_active|INTEGER||1", "created_at|TEXT||@now", "last_updated|TEXT||", "remote_id|TEXT||",
        "is_synced|INTEGER||0"}},
      {"recipe_items",
       {"id|INTEGER||", "recipe_id|INTEGER|NN|", "raw_barcode|TEXT|NN|", "qty_per_unit|REAL|NN|"}},
      {"production_orders",
       {"id|INTEGER||", "recipe_id|INTEGER||", "finished_barcode|TEXT|NN|", "finished_name|TEXT||",
        "produced_qty|REAL|NN|", "unit_cost|REAL||", "total_cost|REAL||", "items_json|TEXT||",
        "employee_id|INTEGER||", "date|TEXT||@now", "remote_id|TEXT||", "is_synced|INTEGER||0",
        "service_key|TEXT||"}},
  };
  return tables;
}

// Pairs each index name with the table and terms it covers. The pair has no field for uniqueness
// or for a WHERE clause, so a match on both strings does not prove that those agree. An entry such
// as sales_transactions(date(date)) indexes the day computed from the column, which is a different
// index from sales_transactions(date).
const std::vector<std::pair<const char*, const char*>>& expected_indexes() {
  // Like the table list, this is built once and returned by reference. Names are unique within a
  // SQLite database, so a test can look an index up by its name alone.
  static const std::vector<std::pair<const char*, const char*>> indexes = {
      {"idx_sales_cust_date_amounts",
       "sales_transactions(customer_name, date, total_amount, remaining_debt)"},
      {"idx_sales_date", "sales_transactions(date)"},
      {"idx_sales_returns_date", "sales_returns(date)"},
      {"idx_supplier_trans_date", "supplier_transactions(date)"},
      {"idx_expenses_date", "expenses(date)"},
      {"idx_activity_log_date", "activity_log(timestamp)"},
      {"idx_customers_name", "customers(name)"},
      {"idx_products_cat", "products(category_id)"},
      {"idx_products_grid", "products(is_pinned, name, barcode)"},
      {"idx_wage_trans_emp", "wage_transactions(employee_id, date)"},
      {"idx_recipe_items_recipe", "recipe_items(recipe_id)"},
      {"idx_recipes_finished", "recipes(finished_barcode)"},
      {"idx_production_orders_date", "production_orders(date)"},
      {"idx_sales_day", "sales_transactions(date(date))"},
      {"idx_sales_returns_day", "sales_returns(date(date))"},
      {"idx_purchase_receipts_day", "purchase_receipts(date(date))"},
      {"idx_supplier_trans_day", "supplier_transactions(date(date))"},
      {"idx_expenses_day", "expenses(date(date))"},
      {"idx_user_sessions_login_day", "user_sessions(date(login_time))"},
      {"idx_activity_log_day", "activity_log(DATE(timestamp))"},
      {"idx_sales_employee_sales", "sales_transactions(employee_id, id, total_amount)"},
      {"idx_sales_remote", "sales_transactions(remote_id)"},
      {"idx_sales_unlinked", "sales_transactions(customer_name, total_amount, date)"},
      {"idx_supplier_trans_remote", "supplier_transactions(remote_id)"},
      {"idx_customer_payments_customer", "customer_payments(customer_id, date)"},
      {"idx_expenses_uuid", "expenses(uuid)"},
      {"idx_activity_log_key", "activity_log(service_key)"},
      {"idx_shifts_open", "shifts(id)"},
  };
  return indexes;
}

QStringList actual_columns(db::Connection& conn, const QString& table) {
  QStringList cols;
  for (const db::Row& r : conn.execute("SELECT name, type, \"notnull\", dflt_value FROM "
                                       "pragma_table_info(?)",
                                       {table})) {
    // The four values go into one arg call, which fills the places in a single pass, so text
    // inside a default is not taken for a placeholder. A NOT NULL text column called name with no
    // default becomes name|TEXT|NN| with nothing after the last bar, the same as its entry in the
    // expected layout.
    cols << QStringLiteral("%1|%2|%3|%4")
                .arg(r.text(0), r.text(1), r.integer(2) ? QStringLiteral("NN") : QString(),
                     r.text(3));
  }
  return cols;
}

// Produces the strings to hold against actual_columns, in the order of the table entry. The shared
// entry itself stays unchanged, since the replacement works on a copy of each string.
QStringList expected_columns(const ExpectedTable& table) {
  QStringList cols;
  for (const char* c : table.columns) {
    QString col = QString::fromUtf8(c);
    // The expansion must equal the default's text as SQLite reports it, spaces included and
    // without the outer brackets of the CREATE TABLE statement. For example, date|TIMESTAMP||@now
    // becomes date|TIMESTAMP|| followed by the strftime call. Changing the spacing of that call in
    // the schema would break the comparison although the default means the same.
    col.replace("@now", "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')");
    cols << col;
  }
  return cols;
}

// Two dumps are equal when the schema text and the rows agree, whatever order the tables and
// indexes were created in. SQLite's own sqlite_sequence table is listed in sqlite_master too, so a
// change in an AUTOINCREMENT counter also shows, even if the row that caused it is gone.
QStringList dump_database(db::Connection& conn) {
  QStringList out;
  // Sorting by type and name gives the objects a fixed order, which the line by line comparison of
  // two dumps relies on.
  const auto objects =
      conn.execute("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
  for (const db::Row& obj : objects) {
    out << obj.text(0) + " " + obj.text(1) + ": " + obj.text(2);
    // Indexes, triggers and views add just their heading line with the SQL text; tables go on to
    // have their rows listed as well.
    if (obj.text(0) != "table") continue;
    QString name = obj.text(1);
    // A table name cannot be bound as a value in FROM, so it is placed in the statement as a
    // quoted identifier. Doubling a quote inside the name keeps it from ending the identifier
    // early.
    name.replace('"', "\"\"");
    // Tables without row numbers (the search index keeps one) are ordered by their key.
    const QString order = obj.text(2).contains("WITHOUT ROWID") ? "1" : "rowid";
    // Without an ORDER BY, SQLite promises no row order, and two dumps of the same data could
    // differ. The 1 stands for the first result column.
    for (const db::Row& row : conn.execute("SELECT * FROM \"" + name + "\" ORDER BY " + order)) {
      QStringList values;
      for (const QVariant& v : row.values()) values << value_text(v);
      out << "  " + values.join(" | ");
    }
  }
  return out;
}

// The test's temporary program folder has to exist before this is called, because connect_db takes
// no path.
void run_sql(const QString& script) {
  auto conn = connect_db();
  conn.execute_script(script);
  // The script's changes must be committed before the connection goes out of scope, so that the
  // connections opened afterwards find them.
  conn.commit();
}

}  // namespace pos::test

/*
 * Checks what init_db() makes of a database file: the tables, indexes, defaults and seed rows of a
 * new one, and the repairs, kept values and failures of one that already holds something. Each
 * test works in its own TempProgramDir. Built with no argument, it gives a file that init_db() has
 * already brought up to date, so a later init_db() call is a second run; built with false, it
 * leaves the first run to the test, which can first put older tables in place. The results are
 * read back through connect_db(), largely from SQLite's own catalogue, and compared with the
 * layout the test helpers expect or with literals written here.
 */
#include "core/schema.h"

#include <gtest/gtest.h>

#include <QSet>

#include "core/db.h"
#include "qstring_printer.h"
#include "schema_test_layout.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using test::run_sql;

TEST(InitDb, FreshFileHasEveryTableAndColumnWithDeclaredTypes) {
  // The argument false keeps the file uninitialised, so the init_db() call below is the first one
  // it sees.
  test::TempProgramDir dir(false);
  init_db();
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("PRAGMA journal_mode").toString(), "wal");

  // Names are gathered from the expected layout while its columns are compared, so the set
  // comparison further down catches both a missing table and an extra one.
  QSet<QString> want_tables;
  for (const auto& table : test::expected_layout()) {
    want_tables << table.name;
    EXPECT_EQ(test::actual_columns(conn, table.name), test::expected_columns(table)) << table.name;
  }
  // The sqlite_ names are left out because SQLite adds tables of its own, such as sqlite_sequence
  // once a table uses AUTOINCREMENT.
  QSet<QString> tables;
  // The product search index's own tables are checked with the search.
  for (const auto& r : conn.execute("SELECT name FROM sqlite_master WHERE type='table' AND name "
                                    "NOT LIKE 'sqlite_%' AND name NOT LIKE 'product_search%'")) {
    tables << r.text(0);
  }
  EXPECT_EQ(tables, want_tables);
  // The count is written out apart from the expected layout, so removing a table from both the
  // schema and that layout still fails here. Adding a table means changing this number too.
  EXPECT_EQ(tables.size(), 28);

  // Keys: every table has an AUTOINCREMENT id except the two keyed by text.
  for (const auto& table : test::expected_layout()) {
    const QString sql =
        conn.scalar("SELECT sql FROM sqlite_master WHERE name=?", {table.name}).toString();
    // The pk column holds a column's position in the primary key, counted from 1, and 0 for
    // columns outside it. With pk=1 the query gives the first key column.
    const QString key =
        conn.scalar("SELECT name FROM pragma_table_info(?) WHERE pk=1", {table.name}).toString();
    if (QString(table.name) == "products") {
      EXPECT_EQ(key, "barcode");
    } else if (QString(table.name) == "settings") {
      EXPECT_EQ(key, "key");
    } else {
      EXPECT_EQ(key, "id") << table.name;
      EXPECT_TRUE(sql.contains("AUTOINCREMENT")) << table.name;
    }
  }
}

// A web order is sold once: its number is unique among the sales that carry one.
TEST(InitDb, AWebOrderNumberHoldsOneSale) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  const char* insert =
      "INSERT INTO sales_transactions (total_amount, web_order_number) VALUES (1, ?)";
  // An empty QVariant binds NULL. Two sales without a web order number must both be accepted,
  // since ordinary sales carry none; only the repeated "88" is refused.
  conn.execute(insert, {QVariant()});
  conn.execute(insert, {QVariant()});
  conn.execute(insert, {"88"});
  EXPECT_THROW(conn.execute(insert, {"88"}), db::DbError);
}

// Goes from the catalogue to behaviour: index definitions first, then real duplicate inserts, then
// SQLite's automatic indexes, and last the declared references. The literal totals catch additions
// that the lists do not name.
TEST(InitDb, FreshFileHasTheIndexesUniqueNamesAndDeclaredReferences) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  QStringList indexes;
  // Each entry pairs an index name with its target written as table(columns), the same form that
  // is rebuilt below from the catalogue.
  for (const auto& [name, on] : test::expected_indexes()) {
    auto row = conn.fetch_one(
        "SELECT tbl_name, sql FROM sqlite_master WHERE type='index' AND name=?", {name});
    // A missing index must end the test here, because row is dereferenced below.
    ASSERT_TRUE(row) << name;
    QStringList cols;
    bool expression = false;
    for (const auto& c :
         conn.execute("SELECT name FROM pragma_index_info(?) ORDER BY seqno", {name})) {
      if (c.is_null(0)) expression = true;
      cols << c.text(0);
    }
    // An expression has no column name; its text stands in the statement.
    const QString sql = row->text(1);
    // For plain columns the target is rebuilt as table(a, b), so spacing in the CREATE INDEX
    // statement does not matter. For an expression the text after " ON " is taken as stored, 4
    // being the length of that marker: "CREATE INDEX i ON t(date(d))" gives "t(date(d))". There
    // the spacing must match the expected entry exactly.
    EXPECT_EQ(
        expression ? sql.mid(sql.indexOf(" ON ") + 4) : row->text(0) + "(" + cols.join(", ") + ")",
        on);
    // The listed indexes must all be non-unique, so the two unique ones have no place in
    // expected_indexes() and show up only in the total below. The word unique is quoted because it
    // is an SQL keyword.
    EXPECT_EQ(conn.scalar("SELECT \"unique\" FROM pragma_index_list(?) WHERE name=?",
                          {row->text(0), name})
                  .toInt(),
              0);
  }
  // With the two partial unique ones: the web orders' and the customers' service ids.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND sql IS NOT "
                        "NULL")
                .toInt(),
            30);

  // The only uniqueness besides keys: these four names.
  const char* unique_names[][2] = {{"categories", "name"},
                                   {"suppliers", "name"},
                                   {"customers", "name"},
                                   {"employees", "username"}};
  for (const auto& [table, column] : unique_names) {
    // The first insert goes through run_sql and must succeed; the same insert on a connection
    // opened afterwards must then hit the stored row.
    run_sql(QString("INSERT INTO %1 (%2) VALUES ('dup')").arg(table, column));
    auto c = connect_db();
    EXPECT_THROW(c.execute(QString("INSERT INTO %1 (%2) VALUES ('dup')").arg(table, column)),
                 db::DbError)
        << table;
  }

  // No other column is unique: SQLite's own indexes are those of the four names, the two
  // text keys and the phone app's top-up request ids.
  QStringList auto_unique;
  // An index SQLite makes for a UNIQUE or text key constraint has no statement, so its sql is
  // NULL. Integer id keys make no such index and do not appear. Sorting by the joined table.column
  // text gives the comparison below a fixed order.
  for (const auto& r :
       conn.execute("SELECT m.tbl_name || '.' || i.name FROM sqlite_master m, "
                    "pragma_index_info(m.name) i WHERE m.type='index' AND m.sql IS NULL "
                    "AND m.tbl_name NOT LIKE 'product_search%' ORDER BY 1")) {
    auto_unique << r.text(0);
  }
  EXPECT_EQ(auto_unique.join(","),
            "categories.name,customers.name,employees.username,flexy_remote_requests.request_id,"
            "products.barcode,settings.key,suppliers.name");

  const char* references[][4] = {
      {"products", "category_id", "categories", "id"},
      {"user_sessions", "employee_id", "employees", "id"},
      {"shifts", "employee_id", "employees", "id"},
      {"sales_transactions", "employee_id", "employees", "id"},
      {"sales_transactions", "shift_id", "shifts", "id"},
      {"customer_payments", "customer_id", "customers", "id"},
      {"sales_returns", "sale_id", "sales_transactions", "id"},
      {"wage_transactions", "employee_id", "wage_employees", "id"},
      {"recipe_items", "recipe_id", "recipes", "id"},
  };
  // The references are summed over all expected tables and compared with the length of the list
  // above. The loop after it proves that every listed reference exists; the total proves there is
  // no further one.
  int declared = 0;
  for (const auto& table : test::expected_layout()) {
    declared +=
        conn.scalar("SELECT COUNT(*) FROM pragma_foreign_key_list(?)", {table.name}).toInt();
  }
  EXPECT_EQ(declared, 9);
  for (const auto& [from, col, to, to_col] : references) {
    EXPECT_TRUE(
        conn.fetch_one("SELECT 1 FROM pragma_foreign_key_list(?) WHERE \"from\"=? AND "
                       "\"table\"=? AND \"to\"=?",
                       {from, col, to, to_col}))
        << from << "." << col;
  }
  // Declared, never enforced.
  conn.execute("INSERT INTO products (barcode, name, category_id) VALUES ('p1', 'x', 999)");
  conn.commit();
}

TEST(InitDb, DefaultSettingsInOrderAndRepairFlags) {
  test::TempProgramDir dir;
  // The order matters as well as the values: rows are compared by position, so a new default must
  // be entered here at the place where it is inserted.
  const std::pair<const char*, const char*> defaults[] = {
      {"store_name", "متجر الأمل"},
      {"store_phone", "0555-555-555"},
      {"store_address", "الجزائر العاصمة"},
      {"store_email", ""},
      {"store_tax_no", ""},
      {"commercial_register_no", ""},
      {"statistical_id_no", ""},
      {"bank_account_no", ""},
      {"invoice_footer", "شكراً لزيارتكم"},
      {"currency", "da"},
      {"appearance_mode", "light"},
      {"date_format", "DD/MM/YYYY"},
      {"time_format", "24h"},
      {"decimal_places", "2"},
      {"language", "العربية"},
      {"auto_print_invoice", "0"},
      {"printer_name", "XP-80"},
      {"auto_backup", "0"},
      {"backup_interval", "1day"},
      {"backup_path", ""},
      {"store_logo", ""},
      {"paper_size", "80mm"},
      {"print_copies", "1"},
      {"print_logo", "0"},
      {"vat_percentage", "0"},
      {"stamp_duty_percentage", "0"},
      {"zakat_nisab", "2295000"},
      {"debt_notifications_enabled", "1"},
      {"debt_notification_interval", "60"},
      {"field_visibility_special_price", "1"},
      {"field_visibility_wholesale", "1"},
      {"field_visibility_semi_wholesale", "1"},
      {"field_visibility_expiry_date", "1"},
      {"field_visibility_commercial_register", "1"},
      {"field_visibility_tax_id", "1"},
      {"field_visibility_statistical_id", "1"},
      {"locally_disabled_plugins", "[]"},
      {"product_grid_columns", "5"},
      // Written by the one-time repairs, after the defaults.
      {"duplicate_expenses_cleanup_done", "1"},
      {"customer_debt_after_backfill_done", "1"},
      {"activity_log_service_keys_done", "1"},
  };
  auto conn = connect_db();
  // The table is keyed by text but still has a rowid, which follows the order of insertion in a
  // new file.
  const auto rows = conn.execute("SELECT key, value FROM settings ORDER BY rowid");
  // The sizes must agree before the loop, which uses one index for both the rows and the array.
  ASSERT_EQ(rows.size(), std::size(defaults));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].text(0), QString::fromUtf8(defaults[i].first));
    EXPECT_EQ(rows[i].text(1), QString::fromUtf8(defaults[i].second)) << defaults[i].first;
    // Several defaults are empty strings, and the text comparison above cannot tell an empty
    // string from NULL.
    EXPECT_FALSE(rows[i].is_null(1));
  }
}

// The seed rows are read in id order, so their order of insertion is checked along with their
// content.
TEST(InitDb, SeedsTwoAccountsWithoutPasswordsAndTwoCustomers) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  // The last column compares updated_at with itself reformatted. "2024-03-01 10:00:00" comes back
  // unchanged and gives 1, while "2024-03-01T10:00:00" comes back with a space and gives 0.
  const auto accounts = conn.execute(
      "SELECT username, password, role, full_name, permissions, mobile_pin_hash, updated_at, "
      "updated_at = strftime('%Y-%m-%d %H:%M:%S', updated_at) FROM employees ORDER BY id");
  ASSERT_EQ(accounts.size(), 2u);
  const char* want[][4] = {
      {"admin", "admin", "المدير العام",
       "pos,products,inventory,customers,suppliers,reports,users,settings,manufacturing"},
      {"mobile", "manager", "مستخدم الهاتف", "pos,products,inventory,customers,suppliers,reports"},
  };
  for (size_t i = 0; i < 2; ++i) {
    const auto& a = accounts[i];
    EXPECT_EQ(a.text(0), want[i][0]);
    EXPECT_TRUE(a.is_null(1)) << "no built-in password";
    EXPECT_EQ(a.text(2), want[i][1]);
    EXPECT_EQ(a.text(3), QString::fromUtf8(want[i][2]));
    EXPECT_EQ(a.text(4), want[i][3]);
    EXPECT_TRUE(a.is_null(5));
    EXPECT_FALSE(a.is_null(6)) << "stamped when updated_at is added";
    EXPECT_EQ(a.integer(7), 1) << a.text(6).toStdString();
  }

  const auto customers = conn.execute(
      "SELECT name, phone, debt, credit_limit, price_type, allow_credit, is_synced, debt_status, "
      "loyalty_points, last_updated FROM customers ORDER BY id");
  ASSERT_EQ(customers.size(), 2u);
  EXPECT_EQ(customers[0].text(0), "العميل النقدي");
  EXPECT_EQ(customers[0].text(1), "0000");
  EXPECT_EQ(customers[0].text(4), "تجزئة");
  EXPECT_EQ(customers[0].integer(5), 0);
  EXPECT_EQ(customers[1].text(0), "دورفان (المتجر الالكتروني)");
  EXPECT_EQ(customers[1].text(1), "Online");
  EXPECT_EQ(customers[1].text(4), "خاص");
  EXPECT_EQ(customers[1].integer(5), 1);
  for (const auto& c : customers) {
    // The fallback -1 makes a NULL visible: without a stored 0 the value read would be -1 and the
    // check would fail.
    EXPECT_EQ(c.real(2, -1), 0.0);
    EXPECT_EQ(c.real(3, -1), 0.0);
    EXPECT_EQ(c.integer(6), 1);
    EXPECT_EQ(c.text(7), "دين حي");
    EXPECT_EQ(c.integer(8), 0);
    EXPECT_TRUE(c.is_null(9));
  }
}

// Each insert names only the columns it needs, so the values read back come from the column
// defaults and not from the program's own insert code.
TEST(InitDb, ColumnDefaultsOfBareInserts) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  conn.execute("INSERT INTO products (barcode, name) VALUES ('b1', 'x')");
  conn.execute("INSERT INTO customers (name) VALUES ('c1')");
  conn.execute("INSERT INTO suppliers (name) VALUES ('s1')");
  conn.execute("INSERT INTO categories (name) VALUES ('k1')");
  conn.execute("INSERT INTO sales_transactions (customer_name) VALUES ('c1')");
  auto p = conn.fetch_one(
      "SELECT unit, stock, min_stock, price, is_synced, show_on_website, show_price_on_website, "
      "is_discounted, can_sell_carton, location, last_updated FROM products");
  EXPECT_EQ(p->text(0), "قطعة");
  EXPECT_EQ(p->integer(1), 0);
  EXPECT_EQ(p->integer(2), 5);
  EXPECT_EQ(p->real(3, -1), 0.0);
  EXPECT_EQ(p->integer(4), 1);
  EXPECT_EQ(p->integer(5), 1);
  EXPECT_EQ(p->integer(6), 1);
  EXPECT_EQ(p->integer(7), 0);
  EXPECT_EQ(p->integer(8), 0);
  // The fallback "null" separates an empty location, which is expected, from a missing one.
  EXPECT_EQ(p->text(9, "null"), "");
  EXPECT_TRUE(p->is_null(10));
  EXPECT_EQ(conn.scalar("SELECT is_synced FROM suppliers").toInt(), 0);
  EXPECT_EQ(conn.scalar("SELECT is_synced FROM categories").toInt(), 0);
  // Local time, not UTC.
  EXPECT_EQ(conn.scalar("SELECT date = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') "
                        "OR date = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', '-1 "
                        "second') FROM sales_transactions")
                .toInt(),
            1);
  // Columns without a default must make an incomplete insert fail instead of storing a gap. The
  // wall line, for instance, gives x1, y1 and x2 but no end point in full.
  const char* refused[] = {
      "INSERT INTO expenses (amount) VALUES (1)",
      "INSERT INTO expenses (title) VALUES ('t')",
      "INSERT INTO flexy_transactions (amount) VALUES (1)",
      "INSERT INTO wage_transactions (type, amount) VALUES ('due', 1)",
      "INSERT INTO restaurant_wall_lines (x1, y1, x2) VALUES (1, 2, 3)",
  };
  for (const char* sql : refused) EXPECT_THROW(conn.execute(sql), db::DbError) << sql;
}

// init_db() runs again on files that are already up to date, so it must be repeatable: no seed row
// doubled, no value rewritten, no object added.
TEST(InitDb, SecondRunChangesNothing) {
  test::TempProgramDir dir;
  QStringList before;
  {
    auto conn = connect_db();
    before = test::dump_database(conn);
  }
  init_db();
  auto conn = connect_db();
  EXPECT_EQ(test::dump_database(conn).join("\n").toStdString(), before.join("\n").toStdString());
}

// An index whose columns lead another one, or that another one replaces, only costs each new
// sale a page: an older file loses it and keeps the one that serves its searches.
TEST(InitDb, AnOlderFileLosesTheIndexAnotherOneLeads) {
  // Each case adds the old index to an up-to-date file, so both indexes are present when init_db()
  // runs and it has to drop the right one.
  struct Case {
    const char* old_index;
    const char* create_old;
    const char* kept;
  };
  const Case cases[] = {
      {"idx_sales_cust_date",
       "CREATE INDEX idx_sales_cust_date ON sales_transactions(customer_name, date)",
       "idx_sales_cust_date_amounts"},
      {"idx_sales_employee_amount",
       "CREATE INDEX idx_sales_employee_amount ON sales_transactions(employee_id, total_amount)",
       "idx_sales_employee_sales"},
  };
  for (const Case& c : cases) {
    test::TempProgramDir dir;
    {
      auto conn = connect_db();
      conn.execute_script(c.create_old);
    }
    init_db();
    auto conn = connect_db();
    EXPECT_FALSE(conn.fetch_one("SELECT 1 FROM sqlite_master WHERE name = ?", {c.old_index}))
        << c.old_index;
    EXPECT_TRUE(conn.fetch_one("SELECT 1 FROM sqlite_master WHERE name = ?", {c.kept})) << c.kept;
  }
}

// The file carries the layout version it was brought to; one of a later layout keeps its own.
TEST(InitDb, MarksTheFileWithItsLayoutVersion) {
  struct Case {
    int stored;
    int after;
  };
  // SQLite gives a file user_version 0 until it is set, so 0 is a file without a mark. The 999
  // case stands for a later layout only as long as kSchemaVersion stays below it.
  const Case cases[] = {{0, kSchemaVersion}, {kSchemaVersion, kSchemaVersion}, {999, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    test::TempProgramDir dir;
    {
      auto conn = connect_db();
      EXPECT_EQ(conn.scalar("PRAGMA user_version").toInt(), kSchemaVersion) << "a new file";
      conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(c.stored));
    }
    init_db();
    auto conn = connect_db();
    EXPECT_EQ(conn.scalar("PRAGMA user_version").toInt(), c.after);
  }
}

TEST(InitDb, StoredValuesSurviveAndDeletedDefaultRowsReturn) {
  test::TempProgramDir dir;
  run_sql(
      "UPDATE settings SET value='Shop' WHERE key='store_name';"
      "DELETE FROM settings WHERE key='currency';"
      "DELETE FROM customers WHERE name='العميل النقدي';");
  // The first call brings the deleted rows back; the second shows that they are not added again,
  // which the customer count of 1 below confirms.
  init_db();
  init_db();
  EXPECT_EQ(get_setting("store_name"), "Shop");
  EXPECT_EQ(get_setting("currency"), "da");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM customers WHERE name='العميل النقدي'").toInt(), 1);
}

// Accounts are seeded into an empty table only: a deleted account stays deleted, and a shop
// that already has its own accounts gets no extra ones.
TEST(InitDb, DefaultAccountsOnlyIntoAnEmptyEmployeesTable) {
  struct Case {
    const char* name;
    const char* before_second_run;
    const char* want_usernames;
  };
  // The emptied table is the only changed case that gets the defaults back. One remaining row,
  // whether a seeded account or the shop's own, is enough to stop the seeding.
  const Case cases[] = {
      {"untouched", "", "admin,mobile"},
      {"admin deleted", "DELETE FROM employees WHERE username='admin'", "mobile"},
      {"mobile deleted", "DELETE FROM employees WHERE username='mobile'", "admin"},
      {"replaced by own accounts",
       "DELETE FROM employees; INSERT INTO employees (username, role) VALUES ('ali', 'admin')",
       "ali"},
      {"table emptied", "DELETE FROM employees", "admin,mobile"},
  };
  for (const Case& c : cases) {
    test::TempProgramDir dir;
    // An empty string means that nothing is changed before the second run.
    if (*c.before_second_run) run_sql(c.before_second_run);
    init_db();
    auto conn = connect_db();
    QStringList names;
    for (const auto& r : conn.execute("SELECT username FROM employees ORDER BY id")) {
      names << r.text(0);
    }
    EXPECT_EQ(names.join(","), c.want_usernames) << c.name;
  }

  // The same rule on a first run: the file already has an employees table with fewer columns and
  // one account, so init_db() must extend the table without seeding into it.
  test::TempProgramDir dir(false);
  run_sql(
      "CREATE TABLE employees (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE, "
      "password TEXT, role TEXT DEFAULT 'cashier', full_name TEXT, permissions TEXT DEFAULT "
      "'pos');"
      "INSERT INTO employees (username, role) VALUES ('sara', 'cashier');");
  init_db();
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT group_concat(username) FROM employees").toString(), "sara");
}

// The reports bound their rows by day or by time stamp; each of their conditions reads an index
// instead of the whole table.
TEST(InitDb, ReportDateConditionsUseAnIndex) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  // A condition on the bare date column and one on date(date) need separate indexes, because
  // SQLite uses an index on an expression only where the query contains that expression. The sales
  // and returns therefore appear here with both forms.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT total_amount FROM sales_transactions WHERE date >= ?", "idx_sales_date"},
      {"SELECT total FROM sales_returns WHERE date BETWEEN ? AND ?", "idx_sales_returns_date"},
      {"SELECT st.total_amount FROM sales_transactions st WHERE date(st.date) = ?",
       "idx_sales_day"},
      {"SELECT pr.total_amount FROM purchase_receipts pr WHERE date(pr.date) BETWEEN ? AND ?",
       "idx_purchase_receipts_day"},
      {"SELECT total FROM sales_returns WHERE date(date) >= ?", "idx_sales_returns_day"},
      {"SELECT amount FROM supplier_transactions WHERE date(date) = ?", "idx_supplier_trans_day"},
      {"SELECT amount FROM expenses WHERE date(date) >= ?", "idx_expenses_day"},
      {"SELECT employee_id FROM user_sessions WHERE date(login_time) = ?",
       "idx_user_sessions_login_day"},
      {"SELECT details FROM activity_log WHERE DATE(timestamp) = ?", "idx_activity_log_day"},
      // The sums per employee read the employee index alone, with the sales of no employee.
      {"SELECT employee_id, SUM(total_amount), MIN(id) FROM sales_transactions "
       "WHERE employee_id IS NOT NULL GROUP BY employee_id",
       "idx_sales_employee_sales"},
      {"SELECT employee_id, SUM(total_amount) FROM sales_transactions GROUP BY employee_id",
       "idx_sales_employee_sales"},
      {"SELECT SUM(total_amount), COUNT(id), AVG(total_amount) FROM sales_transactions "
       "WHERE employee_id=?",
       "idx_sales_employee_sales"},
      // A sale's shift, with no shift open: the closed ones are not read.
      {"SELECT id FROM shifts WHERE status = 'open' ORDER BY id DESC LIMIT 1", "idx_shifts_open"},
      {"SELECT id, employee_name, start_time, start_cash FROM shifts WHERE status = 'open' "
       "ORDER BY id DESC LIMIT 1",
       "idx_shifts_open"},
  };
  for (const auto& [sql, index] : cases) {
    const QString plan = QString("EXPLAIN QUERY PLAN ") + sql;
    // One value is bound for each question mark, so BETWEEN ? AND ? gets two. The same date serves
    // even for employee_id, since the statement is only planned and never run.
    const int params = QString(sql).count('?');
    db::Params values;
    for (int i = 0; i < params; ++i) values << "2024-03-01";
    QStringList details;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable description of a step; the steps are
    // joined because a plan can have several.
    for (const auto& r : conn.execute(plan, values)) details << r.text(3);
    // Searching for "INDEX " plus the name accepts both USING INDEX and USING COVERING INDEX.
    EXPECT_TRUE(details.join(" ").contains(QString("INDEX ") + index))
        << sql << ": " << details.join(" ").toStdString();
  }
}

// date() refuses the text "now" inside an index: such a row leaves the file without that day
// index, and the program still starts with everything else in place.
TEST(InitDb, ARowDatedNowLeavesOnlyItsDayIndexOut) {
  test::TempProgramDir dir;
  // The index has to go before the row comes in: while it exists, the insert itself would be
  // refused. init_db() then meets the row when it tries to build the index again.
  run_sql(
      "DROP INDEX idx_sales_day; "
      "INSERT INTO sales_transactions (total_amount, date) VALUES (5, 'now')");
  // Capturing starts only after the setup, so the text holds just what this init_db() call prints.
  testing::internal::CaptureStdout();
  init_db();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Index Notice: non-deterministic use of date() in an index"),
            std::string::npos)
      << out;
  // The two notices mark different outcomes. An index notice skips one index and goes on, while a
  // migration notice would mean that the later steps were skipped.
  EXPECT_EQ(out.find("Migration Notice"), std::string::npos) << out;
  auto conn = connect_db();
  EXPECT_FALSE(conn.fetch_one("SELECT 1 FROM sqlite_master WHERE name='idx_sales_day'"));
  EXPECT_TRUE(conn.fetch_one("SELECT 1 FROM sqlite_master WHERE name='idx_expenses_day'"));
  EXPECT_TRUE(conn.fetch_one("SELECT 1 FROM sqlite_master WHERE name='idx_sales_employee_sales'"));
  // The row that blocks the index must be kept, not deleted or altered to make the index fit.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM sales_transactions").toInt(), 1);
}

TEST(InitDb, ErrorWhileCreatingTablesReachesTheCallerAndCommitsNothing) {
  test::TempProgramDir dir(false);
  // A view where a table belongs cannot take its index.
  run_sql("CREATE VIEW products AS SELECT 1 AS category_id");
  EXPECT_THROW(init_db(), db::DbError);
  auto conn = connect_db();
  // Neither table may remain, which shows that the tables are created in one transaction that is
  // given up as a whole.
  EXPECT_FALSE(conn.table_exists("categories"));
  EXPECT_FALSE(conn.table_exists("settings"));
  // With no settings table at all, get_setting() must return the caller's fallback and not throw.
  EXPECT_EQ(get_setting("store_name", "x"), "x");
}

// A later step's error is printed once and skips the rest, but what ran before is committed.
TEST(InitDb, MigrationErrorSkipsLaterStepsAndKeepsEarlierWork) {
  test::TempProgramDir dir(false);
  // SQLite compares column names without regard to case, so Is_Synced and is_synced clash when the
  // column is added. The employees table is there to show a repair that runs before that step.
  run_sql(
      "CREATE TABLE employees (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE, "
      "password TEXT, role TEXT DEFAULT 'cashier', full_name TEXT, permissions TEXT DEFAULT "
      "'pos');"
      "INSERT INTO employees (username, role, permissions) VALUES ('boss', 'admin', "
      "'pos,products');"
      // The column exists under another spelling, so adding it fails.
      "CREATE TABLE activity_log (id INTEGER PRIMARY KEY AUTOINCREMENT, user_name TEXT, "
      "action_type TEXT, entity_type TEXT, entity_name TEXT, details TEXT, timestamp TIMESTAMP, "
      "Is_Synced INTEGER DEFAULT 0);");
  testing::internal::CaptureStdout();
  init_db();
  const std::string out = testing::internal::GetCapturedStdout();
  // The whole output is compared, so a second notice or any other printed line fails as well.
  EXPECT_EQ(out, "Migration Notice: duplicate column name: is_synced\n");
  // The default settings and the added manufacturing permission come before the failing step and
  // must be stored: 'pos,products' becomes 'pos,products,manufacturing'.
  EXPECT_EQ(get_setting("store_name"), "متجر الأمل");
  auto conn = connect_db();
  EXPECT_EQ(conn.scalar("SELECT permissions FROM employees WHERE username='boss'").toString(),
            "pos,products,manufacturing");
  // The default customers, the recipes table and the products column location belong to steps
  // after the failure, so none of them may be present. Moving a step across that point in
  // init_db() changes these expectations.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM customers").toInt(), 0);
  EXPECT_FALSE(conn.table_exists("recipes"));
  EXPECT_FALSE(conn.table_columns("products").contains("location"));
}

}  // namespace
}  // namespace pos

/*
 * Checks that init_db brings an older database up to the current schema without losing or
 * misreading its data. Each test sets up a temporary program folder, writes an old or damaged
 * state with run_sql or a connection of its own, commits it, runs init_db and inspects the result
 * over a new connection. The expected columns and indexes come from the shared layout, while the
 * expected values stand in the tests themselves. Several tests run init_db a second time, because
 * a finished upgrade step must leave the data alone on later starts.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/db.h"
#include "core/schema.h"
#include "qstring_printer.h"
#include "schema_test_layout.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using test::run_sql;

// Tables as older versions created them: the columns that later migrations add are missing.
const char* const kOldLayout = R"(
CREATE TABLE categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE);
CREATE TABLE products (barcode TEXT PRIMARY KEY, name TEXT NOT NULL, cost REAL DEFAULT 0,
  price REAL DEFAULT 0, stock INTEGER DEFAULT 0);
CREATE TABLE suppliers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, phone TEXT,
  email TEXT, address TEXT, debt REAL DEFAULT 0);
CREATE TABLE supplier_transactions (id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_name TEXT,
  type TEXT, amount REAL, note TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE purchase_receipts (id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_name TEXT,
  total_amount REAL, paid_amount REAL, remaining_debt REAL, items_json TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT UNIQUE, phone TEXT,
  debt REAL DEFAULT 0);
CREATE TABLE employees (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE,
  password TEXT, role TEXT DEFAULT 'cashier', full_name TEXT);
CREATE TABLE shifts (id INTEGER PRIMARY KEY AUTOINCREMENT, employee_id INTEGER,
  start_time TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
  end_time TIMESTAMP, start_cash REAL, end_cash REAL, status TEXT DEFAULT 'open');
CREATE TABLE sales_transactions (id INTEGER PRIMARY KEY AUTOINCREMENT, customer_name TEXT,
  employee_id INTEGER, shift_id INTEGER, total_amount REAL, discount REAL DEFAULT 0,
  paid_amount REAL, payment_method TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')), items_detail TEXT);
CREATE TABLE customer_payments (id INTEGER PRIMARY KEY AUTOINCREMENT, customer_id INTEGER,
  amount REAL, note TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE sales_returns (id INTEGER PRIMARY KEY AUTOINCREMENT, sale_id INTEGER,
  product_name TEXT, quantity REAL, price REAL, total REAL, reason TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE expenses (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL,
  amount REAL NOT NULL, note TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE activity_log (id INTEGER PRIMARY KEY AUTOINCREMENT, user_name TEXT,
  action_type TEXT, entity_type TEXT, entity_name TEXT, details TEXT,
  timestamp TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE wage_employees (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,
  phone TEXT, monthly_salary REAL DEFAULT 0, balance REAL DEFAULT 0, notes TEXT,
  is_active INTEGER DEFAULT 1,
  created_at TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
CREATE TABLE wage_transactions (id INTEGER PRIMARY KEY AUTOINCREMENT,
  employee_id INTEGER NOT NULL, type TEXT NOT NULL, amount REAL NOT NULL, note TEXT,
  date TIMESTAMP DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')));
)";

// The rows are chosen for the repairs they set off. Four expenses agree in title, amount and note
// and lie two hours apart on one day, so three of them count as duplicates, while the fifth
// differs and must stay. The two employees have different roles because their permissions are
// filled in differently. The customer owes 1500 and has two sales, which shows what the upgrade
// writes as the debt after each sale.
const char* const kOldRows = R"(
INSERT INTO products (barcode, name, cost, price, stock) VALUES ('p1', 'قهوة', 10, 15, 3);
INSERT INTO suppliers (name, debt) VALUES ('مورد', 100);
INSERT INTO customers (name, phone, debt) VALUES ('زبون', '0555', 1500);
INSERT INTO employees (username, password, role, full_name) VALUES
  ('boss', 'x', 'admin', 'Boss'), ('sara', NULL, 'cashier', 'Sara');
INSERT INTO shifts (employee_id, start_cash) VALUES (1, 100);
INSERT INTO sales_transactions (customer_name, total_amount, paid_amount) VALUES
  ('زبون', 100, 50), ('زبون', 200, 100);
INSERT INTO customer_payments (customer_id, amount) VALUES (1, 50);
INSERT INTO sales_returns (sale_id, product_name, quantity) VALUES (1, 'قهوة', 1);
INSERT INTO purchase_receipts (supplier_name, total_amount) VALUES ('مورد', 300);
INSERT INTO expenses (title, amount, note, date) VALUES
  ('كهرباء', 1500, 'فاتورة', '2024-03-01 08:00:00'),
  ('كهرباء', 1500, 'فاتورة', '2024-03-01 10:00:00'),
  ('كهرباء', 1500, 'فاتورة', '2024-03-01 12:00:00'),
  ('كهرباء', 1500, 'فاتورة', '2024-03-01 14:00:00'),
  ('ماء', 200, NULL, '2024-03-01 10:00:00');
INSERT INTO activity_log (user_name, action_type) VALUES ('boss#computer', 'بيع');
INSERT INTO wage_employees (name) VALUES ('عامل');
INSERT INTO wage_transactions (employee_id, type, amount) VALUES (1, 'due', 10);
)";

// Runs the test in a UTC+1 zone so that local and UTC stamps differ.
class LocalZone {
 public:
  // The old value is copied into a string because the pointer from getenv may stop being valid
  // once setenv changes the variable. tzset then makes the C library take up the new zone.
  explicit LocalZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // TZ belongs to the whole process, so it has to be put back or the tests that follow would run
  // in the wrong zone. As a destructor this also runs when a failed ASSERT leaves the test early.
  ~LocalZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set at all. That differs from a TZ set to an empty string, so the
  // destructor removes the variable in the first case and restores it in the second.
  std::optional<std::string> old_;
};

// name -> "TYPE|default": what an added column can match (ALTER keeps no NOT NULL here).
QMap<QString, QString> types_and_defaults(const QStringList& cols) {
  QMap<QString, QString> out;
  for (const QString& c : cols) {
    // Field 2, the NN mark, is left out, and the default is taken from field 3 to the end so that
    // a bar inside it would survive. For example, name|TEXT|NN| gives name -> TEXT| and
    // stock|INTEGER||0 gives stock -> INTEGER|0. The map also drops the column order, which must
    // not count here because ALTER TABLE appends new columns at the end.
    out.insert(c.section('|', 0, 0), c.section('|', 1, 1) + "|" + c.section('|', 3));
  }
  return out;
}

// Takes one old database through the whole upgrade and then checks in turn the printed output, the
// columns, the indexes, the values filled into existing rows, the once-only repairs and finally
// that a second run changes nothing.
TEST(InitDbUpgrade, OldLayoutGetsEveryColumnAndItsValues) {
  // In the POSIX form of TZ the sign is reversed, so XXX-1 means one hour ahead of UTC. A stamp
  // written in the wrong kind of time is then 3600 seconds off, far beyond the 10 seconds allowed
  // below. The zone has to be set before init_db writes its stamps.
  LocalZone zone("XXX-1");
  // With false the folder starts without the schema. The script below uses plain CREATE TABLE
  // statements, which would fail if the tables were already there.
  test::TempProgramDir dir(false);
  run_sql(kOldLayout);
  run_sql(kOldRows);
  testing::internal::CaptureStdout();
  init_db();
  const std::string out = testing::internal::GetCapturedStdout();
  // The whole output is compared, so a message about a column that could not be added would fail
  // the test too. Four matching expenses with one kept make the 3 removed rows.
  EXPECT_EQ(out, "[cleanup] Removed 3 duplicate expense rows (date-shift bug)\n");

  auto conn = connect_db();
  // Every column of a fresh file, with its declared type and default; constraints of old
  // tables (NOT NULL, references) stay as they were.
  for (const auto& table : test::expected_layout()) {
    QMap<QString, QString> want = types_and_defaults(test::expected_columns(table));
    const QMap<QString, QString> got = types_and_defaults(test::actual_columns(conn, table.name));
    // An old suppliers table gets the flag with default 1: its rows were already uploaded.
    if (QString(table.name) == "suppliers") want["is_synced"] = "INTEGER|1";
    // Map equality works both ways: a missing column fails, and so does one the fresh layout does
    // not have.
    EXPECT_EQ(got, want) << table.name;
  }

  // Indexes on columns the old tables lacked are made once the columns exist.
  for (const auto& [name, on] : test::expected_indexes()) {
    // Looks for the name alone; what the index covers is not compared here.
    EXPECT_TRUE(conn.fetch_one("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?", {name}))
        << name;
  }

  // julianday counts in days, so the difference times 86400 is in seconds, and abs accepts a stamp
  // on either side of the present moment.
  auto p = conn.fetch_one(
      "SELECT is_synced, show_on_website, location, unit, min_stock, "
      "abs(julianday(last_updated) - julianday('now', 'localtime')) * 86400 FROM products");
  EXPECT_EQ(p->integer(0), 1);
  EXPECT_EQ(p->integer(1), 1);
  // The second argument is what a NULL would read as. It tells a NULL location apart from the
  // empty text that the column default must have put into the old row.
  EXPECT_EQ(p->text(2, "null"), "");
  EXPECT_EQ(p->text(3), "قطعة");
  EXPECT_EQ(p->integer(4), 5);
  // The fallback of 1e9 makes a missing stamp fail the limit instead of passing as 0 seconds.
  EXPECT_LT(p->real(5, 1e9), 10.0) << "products.last_updated is the local time of the upgrade";

  // Employees without permissions: admins get the full list, everyone else "pos"; the accounts
  // are stamped with UTC, and no default account joins a table that has accounts.
  const auto emp = conn.execute(
      "SELECT username, permissions, abs(julianday(updated_at) - julianday('now')) * 86400 "
      "FROM employees ORDER BY id");
  // Stops the test on a wrong count, since the lines below index into the result. A count of two
  // also shows that no default account was added.
  ASSERT_EQ(emp.size(), 2u);
  EXPECT_EQ(emp[0].text(1),
            "pos,products,inventory,customers,suppliers,reports,users,settings,manufacturing");
  EXPECT_EQ(emp[1].text(1), "pos");
  // The query compares with 'now' without 'localtime', so a local stamp would be an hour off here,
  // the reverse of the check on products above.
  for (const auto& e : emp) EXPECT_LT(e.real(2, 1e9), 10.0) << "employees.updated_at is UTC";

  // A customer from before opening debts were kept has none: its debt came from its sales.
  EXPECT_EQ(conn.scalar("SELECT opening_debt FROM customers WHERE name='زبون'").toDouble(), 0.0);

  // Pairs a query with the flag the upgraded row must have. The WHERE clauses single out the old
  // row where the upgrade adds rows of its own, as in customers and activity_log, or removes some,
  // as in expenses.
  const std::pair<const char*, qint64> sync_flags[] = {
      {"SELECT is_synced FROM sales_transactions WHERE id=1", 1},
      {"SELECT is_synced FROM customer_payments", 1},
      {"SELECT is_synced FROM customers WHERE name='زبون'", 1},
      {"SELECT is_synced FROM suppliers", 1},
      {"SELECT is_synced FROM sales_returns", 0},
      {"SELECT is_synced FROM purchase_receipts", 0},
      {"SELECT is_synced FROM expenses WHERE title='ماء'", 0},
      {"SELECT is_synced FROM activity_log WHERE user_name='boss#computer'", 0},
      {"SELECT is_synced FROM wage_employees", 0},
      {"SELECT is_synced FROM wage_transactions", 0},
  };
  for (const auto& [sql, want] : sync_flags) {
    const QVariant v = conn.scalar(sql);
    // An invalid value would convert to 0 and pass for the tables that expect 0. Turning it into
    // -1 makes a missing row or a NULL fail in every case.
    EXPECT_EQ(v.isValid() ? v.toLongLong() : -1, want) << sql;
  }

  auto c = conn.fetch_one(
      "SELECT credit_limit, allow_credit, debt_status, price_type, last_updated IS NOT NULL "
      "FROM customers WHERE name='زبون'");
  EXPECT_EQ(c->real(0), 1000.0);
  EXPECT_EQ(c->integer(1), 1);
  EXPECT_EQ(c->text(2), "دين حي");
  EXPECT_EQ(c->text(3), "تجزئة");
  EXPECT_EQ(c->integer(4), 1);
  EXPECT_EQ(conn.scalar("SELECT last_updated IS NOT NULL FROM suppliers").toInt(), 1);

  // The once-only repairs ran on the upgraded tables.
  EXPECT_EQ(
      conn.scalar("SELECT group_concat(date, ',') FROM expenses WHERE title='كهرباء'").toString(),
      "2024-03-01 08:00:00");
  // The three removed expenses leave a single log entry between them, and it waits to be uploaded.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM activity_log WHERE entity_type='مصروف' AND "
                        "is_synced=0")
                .toInt(),
            1);
  // The inner query sorts by id so that the joined text follows the order of the sales. The first
  // sale shows 0.0 and the second, the latest, shows the customer's full debt of 1500.0.
  EXPECT_EQ(conn.scalar("SELECT group_concat(customer_debt_after, ',') FROM (SELECT "
                        "customer_debt_after FROM sales_transactions ORDER BY id)")
                .toString(),
            "0.0,1500.0");
  // The shop's accounts remain the only ones; the default customers join.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM customers").toInt(), 3);

  // Once up to date, a further run changes nothing.
  const QStringList before = test::dump_database(conn);
  // This run finds every step already done. The dump holds schema text as well as rows, so a table
  // or index rebuilt with different SQL would show up as surely as a changed stamp or a repeated
  // repair.
  init_db();
  EXPECT_EQ(test::dump_database(conn).join("\n").toStdString(), before.join("\n").toStdString());
}

// Rows made before records kept their identity at the cloud service take the one they were sent
// under until now, the device id of the moment, and keep it whatever the device id becomes.
TEST(InitDbUpgrade, RowsMadeBeforeKeepTheServiceKeyTheyWereSentUnder) {
  // A key has the form device id, table, row id, as in dev-old:sales_transactions:2. The test
  // upgrades under one device id, changes the id, runs init_db again and expects the first keys to
  // be still in place.
  test::TempProgramDir dir(false);
  run_sql(kOldLayout);
  run_sql(kOldRows);
  // The device id has to be stored before the first init_db, since the keys are built from it. The
  // supplier transaction is added because the common old rows contain none, and that table would
  // otherwise go unchecked.
  run_sql(
      "INSERT INTO settings (key, value) VALUES ('device_id', 'dev-old');"
      "INSERT INTO supplier_transactions (supplier_name, type, amount) VALUES ('مورد', 'سداد دين', "
      "5);");
  testing::internal::CaptureStdout();
  init_db();
  testing::internal::GetCapturedStdout();
  {
    auto conn = connect_db();
    // This table is not in the old layout, so it can be filled only after the first init_db has
    // created it. The row gets an explicit NULL key to show whether the second run would fill it
    // in.
    conn.execute(
        "INSERT INTO production_orders (finished_barcode, produced_qty, service_key) VALUES "
        "('p1', 1, NULL)");
    // Pulled from a phone that sends no identity: not a row of this computer.
    conn.execute("INSERT INTO activity_log (user_name, is_synced) VALUES ('ali#mobile', 1)");
    // From here on, a key that starts with dev-new would show that a later start had rewritten it
    // or handed out a new one.
    conn.execute("UPDATE settings SET value = 'dev-new' WHERE key = 'device_id'");
    conn.commit();
  }
  testing::internal::CaptureStdout();
  init_db();
  testing::internal::GetCapturedStdout();
  auto conn = connect_db();
  // group_concat leaves out NULLs. The production order without a key therefore gives an empty
  // text, and the row of ali#mobile, the third in activity_log, adds nothing to the list. A key
  // given to either by mistake would appear as extra text.
  const std::pair<const char*, const char*> keys[] = {
      {"sales_transactions", "dev-old:sales_transactions:1,dev-old:sales_transactions:2"},
      {"customer_payments", "dev-old:customer_payments:1"},
      {"supplier_transactions", "dev-old:supplier_transactions:1"},
      {"purchase_receipts", "dev-old:purchase_receipts:1"},
      {"wage_employees", "dev-old:wage_employees:1"},
      {"wage_transactions", "dev-old:wage_transactions:1"},
      // Made after the step, by no way that gives one: the step does not run again.
      {"production_orders", ""},
      // The old row, then the start-up's own log row of the expenses it cleaned up.
      {"activity_log", "dev-old:activity_log:1,dev-old:activity_log:2"},
  };
  for (const auto& [table, want] : keys) {
    // The table name is put in by arg because a name cannot be bound as a value; it comes from the
    // fixed list above.
    EXPECT_EQ(conn.scalar(QString("SELECT group_concat(service_key, ',') FROM (SELECT "
                                  "service_key FROM %1 ORDER BY id)")
                              .arg(table))
                  .toString(),
              want)
        << table;
  }
}

// One row for each customer at the cloud service: rows an earlier version let hold one service
// id keep it on the first, and the others lose it and wait to go up again, with their records.
TEST(InitDbUpgrade, CustomersSharingAServiceIdKeepItOnTheFirstOnly) {
  // Without the false argument the folder already has the current schema, which the statements
  // below depend on: they drop an index and fill columns that an old layout would lack.
  test::TempProgramDir dir;
  {
    auto conn = connect_db();
    // The index refuses two customers with the same service id, so it must go before the damaged
    // rows can be inserted. init_db has to build it again, and can do so only after the shared id
    // has been cleared up.
    conn.execute("DROP INDEX idx_customers_remote");
    // The ids start at 11 to stay clear of the default customers. Nadia and Walid share the id 3,
    // Samir holds 4 alone, and Karim and Lina have an empty and a NULL id, neither of which counts
    // as shared.
    conn.execute(
        "INSERT INTO customers (id, name, remote_id, is_synced) VALUES (11, 'Nadia', '3', 1), "
        "(12, 'Walid', '3', 1), (13, 'Samir', '4', 1), (14, 'Karim', '', 1), (15, 'Lina', NULL, "
        "1)");
    // The payment belongs to Walid, the one who loses the service id, to show that his records
    // stay with him.
    conn.execute("INSERT INTO customer_payments (customer_id, amount) VALUES (12, 5)");
    conn.commit();
  }
  testing::internal::CaptureStdout();
  init_db();
  testing::internal::GetCapturedStdout();
  auto conn = connect_db();
  QStringList held;
  for (const db::Row& r : conn.execute(
           "SELECT id, name, COALESCE(remote_id, ''), is_synced FROM customers WHERE id > 10"))
    held << QString("%1|%2|%3|%4").arg(r.text(0), r.text(1), r.text(2), r.text(3));
  // Nadia has the lowest row id of the pair and keeps 3. Walid's id is cleared and his flag drops
  // to 0, so he waits for upload. The other three keep the flag 1, which shows that the repair
  // touches no more rows than it must.
  EXPECT_EQ(held, (QStringList{"11|Nadia|3|1", "12|Walid||0", "13|Samir|4|1", "14|Karim||1",
                               "15|Lina||1"}));
  EXPECT_EQ(conn.scalar("SELECT customer_id FROM customer_payments").toInt(), 12);
  // Samir already holds the id 4, so this must be refused, which proves that the unique index is
  // back.
  EXPECT_THROW(conn.execute("UPDATE customers SET remote_id = '4' WHERE id = 14"), db::DbError);
  // Karim already has an empty id, and a second one must still be accepted. There is no EXPECT
  // around it because an exception would fail the test by itself.
  conn.execute("UPDATE customers SET remote_id = '' WHERE id = 15");
}

// Unlike the first test, the permissions column exists here from the start, so the stored lists
// are extended and not filled in from nothing. An admin with NULL therefore ends up with
// manufacturing alone, not with the full list.
TEST(InitDbUpgrade, AdminKeepsManufacturingPermission) {
  test::TempProgramDir dir(false);
  run_sql(
      "CREATE TABLE employees (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT UNIQUE, "
      "password TEXT, role TEXT DEFAULT 'cashier', full_name TEXT, permissions TEXT DEFAULT "
      "'pos')");
  // The permission must be matched as a whole entry of the list. In pos,manufacturing_old the word
  // occurs only as part of a longer name, so manufacturing is still appended. An entry already
  // there stays where it is, whether first or last, and other roles keep their list as it was,
  // NULL included.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      // role, stored list (nullptr = NULL), list afterwards
      {"admin", "pos,products", "pos,products,manufacturing"},
      {"admin", nullptr, "manufacturing"},
      {"admin", "", "manufacturing"},
      {"admin", "manufacturing,pos", "manufacturing,pos"},
      {"admin", "pos,manufacturing", "pos,manufacturing"},
      {"admin", "pos,manufacturing_old", "pos,manufacturing_old,manufacturing"},
      {"manager", "pos,products", "pos,products"},
      {"cashier", nullptr, nullptr},
  };
  {
    auto conn = connect_db();
    int n = 0;
    for (const auto& [role, list, want] : cases) {
      // A nullptr is bound as SQL NULL, while an empty string stays an empty text; the two are
      // separate cases. The counter gives the names u0, u1 and so on, as username is UNIQUE.
      conn.execute("INSERT INTO employees (username, role, permissions) VALUES (?, ?, ?)",
                   {QString("u%1").arg(n++), role, list ? QVariant(list) : QVariant()});
    }
    conn.commit();
  }
  // The second run must find the permission in place and not append it again.
  init_db();
  init_db();
  auto conn = connect_db();
  const auto rows = conn.execute("SELECT permissions FROM employees ORDER BY id");
  // Rows and cases are matched by position, so the counts have to agree. This also fails if
  // init_db adds an account to a table that already has some.
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    const char* want = std::get<2>(cases[i]);
    if (!want) {
      // NULL is tested directly, because a comparison of texts could take it for an empty list.
      EXPECT_TRUE(rows[i].is_null(0)) << i;
    } else {
      EXPECT_EQ(rows[i].text(0), want) << i;
    }
  }
}

// A purchase note holds three leading fields and then the items, all split by bars, with each item
// as name#qty#cost#total. In 0|200|100|A#2#150#300|B#1#50#50 the first three numbers are passed
// over, and A and B become two JSON objects.
TEST(InitDbUpgrade, PurchaseNotesBecomeItemsJson) {
  test::TempProgramDir dir(false);
  run_sql(
      "CREATE TABLE supplier_transactions (id INTEGER PRIMARY KEY AUTOINCREMENT, supplier_name "
      "TEXT, type TEXT, amount REAL, note TEXT, date TIMESTAMP)");
  // An item part without a # is skipped, so a note with no other part gives an empty list. A part
  // that has a # but fewer than four fields, or a text where a number belongs, leaves the whole
  // row NULL, even if an earlier item was good. Fields after the fourth are ignored. Notes with
  // nothing after the three leading fields, and rows of other types, stay NULL as well.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      // type, note, items_json afterwards (nullptr = NULL)
      {"purchase", "0|200|100|A#2#150#300|B#1#50#50",
       R"([{"name": "A", "qty": 2.0, "cost": 150.0, "total": 300.0}, )"
       R"({"name": "B", "qty": 1.0, "cost": 50.0, "total": 50.0}])"},
      {"شراء مشتريات", "0|0|0|قهوة#1#2.5#2.5#extra",
       R"([{"name": "قهوة", "qty": 1.0, "cost": 2.5, "total": 2.5}])"},
      {"purchase", "0|200|100|note-without-hash", "[]"},
      {"purchase", "0|1|1|A#1#2#2|just text",
       R"([{"name": "A", "qty": 1.0, "cost": 2.0, "total": 2.0}])"},
      {"purchase", "0|200|100", nullptr},
      {"purchase", "0|200|100|A#x#1#1", nullptr},
      {"purchase", "0|200|100|A#1#2", nullptr},
      {"purchase", "0|200|100|A#1#2#2|B#1#y#1", nullptr},
      {"purchase", "", nullptr},
      {"purchase", nullptr, nullptr},
      {"purchase", "A#1#2#2", nullptr},
      {"سداد دين", "0|200|100|A#2#150#300", nullptr},
      {"payment", "0|200|100|A#2#150#300", nullptr},
  };
  {
    auto conn = connect_db();
    for (const auto& [type, note, want] : cases) {
      conn.execute("INSERT INTO supplier_transactions (type, note) VALUES (?, ?)",
                   {type, note ? QVariant(note) : QVariant()});
    }
    conn.commit();
  }
  init_db();
  auto conn = connect_db();
  const auto rows = conn.execute("SELECT items_json FROM supplier_transactions ORDER BY id");
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t i = 0; i < rows.size(); ++i) {
    const char* want = std::get<2>(cases[i]);
    // NULL means that the note was not converted, which is a different result from the list [] of
    // a note whose parts held no items.
    if (!want) {
      EXPECT_TRUE(rows[i].is_null(0)) << std::get<1>(cases[i]);
    } else {
      // The JSON is compared as text, so its spacing, the order of its keys and the decimal form
      // count: a quantity of 2 must come out as 2.0.
      EXPECT_EQ(rows[i].text(0), QString::fromUtf8(want)) << std::get<1>(cases[i]);
    }
  }
}

// SQLite ignores case in column names, so IS_PINNED blocks is_pinned, although init_db still tries
// to add it. The refusal must be printed and must not end the upgrade.
TEST(InitDbUpgrade, FailedColumnAdditionIsReportedAndTheOthersStillAdded) {
  test::TempProgramDir dir(false);
  // The column is there under another spelling, so adding it is refused.
  run_sql(
      "CREATE TABLE products (barcode TEXT PRIMARY KEY, name TEXT NOT NULL, IS_PINNED INTEGER "
      "DEFAULT 0)");
  testing::internal::CaptureStdout();
  init_db();
  const std::string out = testing::internal::GetCapturedStdout();
  // The exact match shows that this was the sole message, so none of the other additions was
  // refused.
  EXPECT_EQ(out, "Error adding is_pinned to products: duplicate column name: is_pinned\n");
  auto conn = connect_db();
  const QStringList cols = conn.table_columns("products");
  // A sample of the columns missing from the small table above; they must be there in spite of the
  // one failure.
  for (const char* c : {"category_id", "is_synced", "show_on_website", "location"}) {
    EXPECT_TRUE(cols.contains(c)) << c;
  }
  // Later steps still ran.
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM customers").toInt(), 2);
}

}  // namespace
}  // namespace pos

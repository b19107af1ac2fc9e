/*
 * Fills a store inside a temporary program folder, runs clear_operational_data on it and compares
 * what is left with what stood before. The checks walk two lists: tables of the first must end up
 * empty, those of the second must read the same in a text snapshot taken before and after. The
 * filling comes after the folder is made and before the clearing, since the later checks count on
 * its two rows per table and on its push marks. Further cases cover a table that was never
 * created, a clearing that fails, which must leave everything as it was, and a store without push
 * marks.
 */
#include "core/data_clearing.h"

#include <gtest/gtest.h>

#include "core/activity_log.h"
#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// activity_log stands in this list although it does not end up empty: the clearing writes its own
// reset entry there. Loops over the list therefore skip it or expect one row.
const QStringList kCleared = {"products",
                              "categories",
                              "suppliers",
                              "supplier_transactions",
                              "purchase_receipts",
                              "customers",
                              "customer_payments",
                              "shifts",
                              "sales_transactions",
                              "sales_returns",
                              "expenses",
                              "deleted_records",
                              "activity_log",
                              "sync_logs",
                              "customer_deletions_taken",
                              "pull_refusals_told"};
// sync_log differs by one letter from sync_logs in the list above and belongs on this side.
// settings and sqlite_sequence change in part during a good clearing, so the first test takes them
// off the list; the failure test compares them whole.
const QStringList kKept = {
    "settings",           "employees",      "user_sessions",     "pending_orders",
    "flexy_transactions", "wage_employees", "restaurant_tables", "recipes",
    "production_orders",  "sync_log",       "sqlite_sequence"};

// Every row of a table as text, in storage order.
QString table_text(db::Connection& conn, const QString& table) {
  QStringList rows;
  for (const auto& row : conn.execute("SELECT * FROM " + table + " ORDER BY rowid")) {
    QStringList cells;
    // NULL is spelled out because toString gives an empty text for it, and a NULL turned into an
    // empty string would then go unnoticed.
    for (const QVariant& v : row.values()) cells << (v.isNull() ? "NULL" : v.toString());
    rows << cells.join('|');
  }
  return rows.join('\n');
}

// A table that does not exist gets no entry in the map, so one that disappears or appears between
// two snapshots makes them unequal.
std::map<QString, QString> snapshot(const QStringList& tables) {
  auto conn = connect_db();
  std::map<QString, QString> out;
  for (const QString& t : tables)
    if (conn.table_exists(t)) out[t] = table_text(conn, t);
  return out;
}

qint64 count(db::Connection& conn, const QString& table) {
  return conn.scalar("SELECT COUNT(*) FROM " + table).toLongLong();
}

// Two rows in each table, so the counters stand above 1 before the clearing.
void fill_store(bool with_sync_logs = true) {
  auto conn = connect_db();
  conn.execute(
      "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, "
      "message TEXT, created_at TIMESTAMP)");
  // Without the flag the table does not exist at all, which is another case for the clearing than
  // a table that is there but empty.
  if (with_sync_logs)
    conn.execute(
        "CREATE TABLE IF NOT EXISTS sync_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "message TEXT)");
  for (int i = 1; i <= 2; ++i) {
    const QString n = QString::number(i);
    conn.execute("INSERT INTO products (barcode, name) VALUES (?, ?)", {"b" + n, "p" + n});
    conn.execute("INSERT INTO categories (name) VALUES (?)", {"c" + n});
    conn.execute("INSERT INTO suppliers (name) VALUES (?)", {"s" + n});
    conn.execute("INSERT INTO customers (name) VALUES (?)", {"cust" + n});
    conn.execute("INSERT INTO expenses (title, amount) VALUES (?, ?)", {"e" + n, 10.0 * i});
    for (const char* t : {"supplier_transactions", "purchase_receipts", "customer_payments",
                          "shifts", "sales_transactions", "sales_returns", "deleted_records",
                          "customer_deletions_taken", "user_sessions", "pending_orders"})
      conn.execute(QString("INSERT INTO %1 DEFAULT VALUES").arg(t));
    if (with_sync_logs) conn.execute("INSERT INTO sync_logs (message) VALUES (?)", {"l" + n});
    conn.execute("INSERT INTO sync_log (message, created_at) VALUES (?, '2026-01-01 10:00:00')",
                 {"m" + n});
    conn.execute(
        "INSERT INTO pull_refusals_told (pull, kind, record, figure) VALUES ('customers', "
        "'customer', ?, '1e+308')",
        {"cust" + n});
    conn.execute("INSERT INTO flexy_transactions (phone_number, amount) VALUES ('0550', 100)");
    conn.execute("INSERT INTO wage_employees (name) VALUES (?)", {"w" + n});
    conn.execute("INSERT INTO restaurant_tables (table_number) VALUES (?)", {n});
    conn.execute("INSERT INTO recipes (finished_barcode) VALUES ('b1')");
    conn.execute("INSERT INTO production_orders (finished_barcode, produced_qty) VALUES ('b1', 2)");
    log_activity("admin", "إضافة", "منتج", "p" + n, "d", &conn);
  }
  // What the cloud service was sent: a payment and an expense of the emptied tables, and a wage
  // entry that the clearing keeps.
  set_setting(conn, "device_id", "old-device");
  // Created without IF NOT EXISTS, so a second call of this function on the same folder would fail
  // here.
  conn.execute(
      "CREATE TABLE cloud_push_marks (table_name TEXT NOT NULL, row_id INTEGER NOT NULL, "
      "fingerprint TEXT NOT NULL, body TEXT, PRIMARY KEY (table_name, row_id))");
  conn.execute(
      "INSERT INTO cloud_push_marks VALUES ('customer_payments', 1, 'f1', '{}'), "
      "('expenses', 2, 'f2', '{}'), ('wage_transactions', 1, 'f3', '{}')");
  // The checks and the clearing use connections of their own, which see committed rows only.
  conn.commit();
}

// The settings as text, without the device id.
QString settings_but_device(db::Connection& conn) {
  QStringList rows;
  for (const auto& row :
       conn.execute("SELECT key, value FROM settings WHERE key <> 'device_id' ORDER BY key"))
    rows << row.text(0) + "=" + row.text(1);
  return rows.join('\n');
}

TEST(ClearOperationalData, EmptiesTheStoreAndRestartsItsIdsKeepingConfiguration) {
  test::TempProgramDir dir;
  fill_store();
  // These two are changed by design: the counters of emptied tables restart and the device id is
  // replaced. The settings are compared separately, without that one key.
  QStringList kept_without_sequence = kKept;
  kept_without_sequence.removeAll("sqlite_sequence");
  kept_without_sequence.removeAll("settings");
  const auto kept_before = snapshot(kept_without_sequence);
  // fill_store adds no employee, so this shows the new database brings one along and the
  // comparison below is not between two empty texts.
  ASSERT_FALSE(kept_before.at("employees").isEmpty());
  const QString settings_before = [] {
    auto conn = connect_db();
    return settings_but_device(conn);
  }();
  ASSERT_FALSE(settings_before.isEmpty());

  ASSERT_TRUE(clear_operational_data());

  auto conn = connect_db();
  for (const QString& t : kCleared) {
    if (t == "activity_log") continue;
    EXPECT_EQ(count(conn, t), 0) << t.toStdString();
  }
  EXPECT_EQ(snapshot(kept_without_sequence), kept_before);
  EXPECT_EQ(settings_but_device(conn), settings_before);

  // A new device towards the service, which forgets what it was sent of the emptied tables: the
  // first new payment takes id 1 again under a key the service never saw. The wage entry kept
  // stays known as sent.
  const QString device =
      conn.scalar("SELECT value FROM settings WHERE key = 'device_id'").toString();
  EXPECT_EQ(device.size(), 36) << device.toStdString();
  EXPECT_NE(device, "old-device");
  EXPECT_EQ(table_text(conn, "cloud_push_marks"), "wage_transactions|1|f3|{}");

  // Only the reset entry remains, untagged, as the first row of a fresh counter.
  const auto rows = conn.execute(
      "SELECT id, user_name, action_type, entity_type, entity_name, details, is_synced, "
      "service_key FROM activity_log");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].integer(0), 1);
  EXPECT_EQ(rows[0].text(1), "نظام");
  EXPECT_EQ(rows[0].text(2), "إعادة ضبط");
  EXPECT_EQ(rows[0].text(3), "نظام");
  EXPECT_EQ(rows[0].text(4), "المتجر");
  EXPECT_EQ(rows[0].text(5), "تم تفريغ محتوى المتجر محلياً");
  EXPECT_EQ(rows[0].integer(6, -1), 0);
  // The new device's first row: no row the service holds goes by its identity.
  EXPECT_EQ(rows[0].text(7), device + ":activity_log:1");

  // Counters of the emptied tables start again; those of the kept tables go on.
  conn.execute("INSERT INTO customers (name) VALUES ('new')");
  // Ids 1 and 2 were used before. Deleting the rows alone would give 3 here, because an
  // AUTOINCREMENT counter outlives its rows; 1 shows that the counter was reset too.
  EXPECT_EQ(conn.last_insert_rowid(), 1);
  conn.execute("INSERT INTO suppliers (name) VALUES ('new')");
  EXPECT_EQ(conn.last_insert_rowid(), 1);
  conn.execute("INSERT INTO sales_transactions DEFAULT VALUES");
  EXPECT_EQ(conn.last_insert_rowid(), 1);
  conn.execute("INSERT INTO sync_logs (message) VALUES ('new')");
  EXPECT_EQ(conn.last_insert_rowid(), 1);
  conn.execute("INSERT INTO sync_log (message) VALUES ('new')");
  // The two rows from fill_store are still there, so the counter goes on from 2 to 3.
  EXPECT_EQ(conn.last_insert_rowid(), 3);
  conn.execute("INSERT INTO wage_employees (name) VALUES ('new')");
  EXPECT_EQ(conn.last_insert_rowid(), 3);
}

TEST(ClearOperationalData, ATableNeverCreatedIsPassedOver) {
  test::TempProgramDir dir;
  fill_store(/*with_sync_logs=*/false);
  ASSERT_TRUE(clear_operational_data());
  auto conn = connect_db();
  for (const QString& t : kCleared) {
    if (t == "sync_logs") continue;
    // The count for activity_log is 1, the reset entry: the missing table did not stop the
    // clearing before its last step.
    EXPECT_EQ(count(conn, t), t == "activity_log" ? 1 : 0) << t.toStdString();
  }
}

TEST(ClearOperationalData, AnyOtherFailureUndoesEverything) {
  struct Case {
    const char* what;
    const char* sabotage;
    const char* console;
  };
  const Case cases[] = {
      {"a refused delete halfway",
       "CREATE TRIGGER keep_expenses BEFORE DELETE ON expenses "
       "BEGIN SELECT RAISE(ABORT, 'expenses are locked'); END",
       "Error clearing data: expenses are locked\n"},
      {"no activity_log for the reset entry", "DROP TABLE activity_log",
       "Error clearing data: no such table: activity_log\n"},
  };
  // Each case gets its own folder and store, since a trigger or a dropped table would otherwise
  // carry over into the next case.
  for (const Case& c : cases) {
    test::TempProgramDir dir;
    fill_store();
    {
      auto conn = connect_db();
      conn.execute(c.sabotage);
    }
    // kKept brings sqlite_sequence and settings in, so undoing must cover the id counters and the
    // device id as well as the rows.
    QStringList all = kCleared + kKept + QStringList{"cloud_push_marks"};
    // Taken after the sabotage, so a dropped activity_log is absent from both snapshots and does
    // not count as a difference.
    const auto before = snapshot(all);
    ASSERT_FALSE(before.at("products").isEmpty());

    // The return value only says that the clearing failed; the reason goes to standard output, so
    // it is captured and compared to the last character, line end included.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(clear_operational_data()) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.console) << c.what;
    EXPECT_EQ(snapshot(all), before) << c.what;
    EXPECT_EQ(get_setting("device_id"), "old-device") << c.what;
  }
}

// fill_store is not called, so cloud_push_marks does not exist. The clearing must neither fail on
// that nor create the table, and must still replace the device id.
TEST(ClearOperationalData, AStoreThatNeverPushedGetsANewDeviceToo) {
  test::TempProgramDir dir;
  set_setting("device_id", "old-device");
  ASSERT_TRUE(clear_operational_data());
  auto conn = connect_db();
  EXPECT_FALSE(conn.table_exists("cloud_push_marks"));
  EXPECT_NE(get_setting("device_id"), "old-device");
  EXPECT_FALSE(get_setting("device_id").isEmpty());
}

}  // namespace
}  // namespace pos

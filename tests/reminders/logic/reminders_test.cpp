// Reminders: which debts, expiries and low stocks remind, in what order and words; the pop-up's
// size; the log viewer's statement and its translated rows.
#include "reminders/logic/reminders.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "reminders/logic/log_viewer.h"
#include "support/language_guard.h"
#include "support/reading_order.h"
#include "support/temp_program_dir.h"

namespace pos::reminders {
namespace {

db::Connection conn() { return connect_db(); }

void run(const QString& sql, const db::Params& params = {}) {
  auto c = conn();
  c.execute(sql, params);
  c.commit();
}

void sale(const QString& customer, double remaining, const QVariant& due) {
  run("INSERT INTO sales_transactions (customer_name, total_amount, paid_amount, remaining_debt, "
      "due_date) VALUES (?, ?, 0, ?, ?)",
      {customer, remaining, remaining, due});
}

void customer(const QString& name, double debt) {
  run("INSERT INTO customers (name, debt) VALUES (?, ?)", {name, debt});
}

void product(const QString& barcode, const QString& name, const QVariant& stock,
             const QVariant& min_stock, const QVariant& expiry = QVariant()) {
  run("INSERT INTO products (barcode, name, stock, min_stock, expiry_date) VALUES (?, ?, ?, ?, ?)",
      {barcode, name, stock, min_stock, expiry});
}

TEST(ReminderLines, KindsInOrderWithTheirTextsAndColours) {
  pos::test::TempProgramDir dir;
  pos::test::LanguageGuard en("en");
  customer("Ali", 100);
  customer("Paid up", 0);
  sale("Ali", 500, "2024-03-01");
  sale("Ali", 300, "2024-02-10");
  sale("Ali", 0, "2024-01-01");             // nothing owed on it
  sale("Ali", 50, "2024-05-02");            // due tomorrow
  sale("Ali", 50, "");                      // no due date
  sale("Paid up", 70, "2024-01-01");        // the customer owes nothing now
  sale("Gone customer", 40, "2024-05-01");  // no such customer row: still listed
  product("P1", "Milk", 2.5, 5, "2024-01-05");
  product("P2", "Flour", 1200, 1200);
  product("P3", "Salt", 0, 0);
  product("P4", "Oil", -3, 1);
  product("P5", "Rice", 10, 5, "2024-05-01");
  const auto lines = build_notification_lines(conn, QDate(2024, 5, 1));
  QStringList texts, icons, colors;
  for (const auto& l : lines) texts << pos::test::said(l.text), icons << l.icon, colors << l.color;
  EXPECT_EQ(
      texts,
      (QStringList{"Ali  —  300.00 DZD  (Due: 2024-02-10)", "Ali  —  500.00 DZD  (Due: 2024-03-01)",
                   "Gone customer  —  40.00 DZD  (Due: 2024-05-01)",
                   "Milk  —  Expired (Date: 2024-01-05)", "Rice  —  Expired (Date: 2024-05-01)",
                   "Oil  —  Low stock (-3 of 1)", "Milk  —  Low stock (2.50 of 5)",
                   "Flour  —  Low stock (1,200 of 1,200)"}));
  EXPECT_EQ(icons.first(), "💰");
  EXPECT_EQ(colors.first(), "#f1c40f");
  EXPECT_EQ(icons[3], "⏳");
  EXPECT_EQ(colors[3], "#e67e22");
  EXPECT_EQ(icons.last(), "📦");
  EXPECT_EQ(colors.last(), "#ff6b6b");
}

TEST(ReminderLines, TheCashCustomerIsNamedInTheInterfaceLanguageAndAFailureGivesNothing) {
  pos::test::TempProgramDir dir;
  sale("العميل النقدي", 10, "2024-01-01");
  run("UPDATE customers SET debt = 10 WHERE name = 'العميل النقدي'");
  {
    pos::test::LanguageGuard en("en");
    const auto lines = build_notification_lines(conn, QDate(2024, 5, 1));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(pos::test::said(lines[0].text).startsWith("Cash Customer"))
        << lines[0].text.toStdString();
  }
  run("DROP TABLE products");
  EXPECT_THROW(build_notification_lines(conn, QDate(2024, 5, 1)), db::DbError);
}

// A product with names of its own in English and French is named by the one of the interface
// language, on its expiry line and its low-stock line; without one, or in Arabic, by its name as
// stored.
TEST(ReminderLines, AProductIsNamedInTheInterfaceLanguageWhereItHasANameInIt) {
  pos::test::TempProgramDir dir;
  run("INSERT INTO products (barcode, name, name_en, name_fr, stock, min_stock, expiry_date) "
      "VALUES ('1', 'حليب', 'Milk', 'Lait', 2, 5, '2024-01-05'), "
      "('2', 'سكر', 'Sugar', NULL, 0, 5, NULL), ('3', 'زيت', '', 'Huile', 1, 5, NULL)");
  const struct {
    const char* language;
    QStringList names;  // expired milk, then sugar, oil and milk low on stock
  } cases[] = {
      {"ar", {"حليب", "سكر", "زيت", "حليب"}},
      {"en", {"Milk", "Sugar", "زيت", "Milk"}},
      {"fr", {"Lait", "سكر", "Huile", "Lait"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    pos::test::LanguageGuard language(c.language);
    const auto lines = build_notification_lines(conn, QDate(2024, 5, 1));
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
      const QString said = pos::test::said(lines[i].text);
      EXPECT_TRUE(said.startsWith(c.names[qsizetype(i)] + QStringLiteral("  —  ")))
          << said.toStdString();
    }
  }
}

// Each line reads in the interface language's order whatever the script of the name it holds:
// a French line of an Arabic customer keeps its amount and due date after the name.
TEST(ReminderLines, ReadInTheInterfaceLanguagesOrderWhateverTheNamesScript) {
  pos::test::TempProgramDir dir;
  const QString ahmed = QString::fromUtf8("أحمد بن علي");
  const QString oil = QString::fromUtf8("زيت");
  customer(ahmed, 150);
  sale(ahmed, 150, "2024-04-01");
  customer("Ali Market", 90);
  sale("Ali Market", 90, "2024-04-02");
  product("P1", oil, 2, 5, "2024-01-05");
  product("P2", "Milk", 1, 5, "2024-01-06");
  for (const char* lang : {"fr", "en", "ar"}) {
    SCOPED_TRACE(lang);
    pos::test::LanguageGuard guard(lang);
    const bool rtl = QString::fromLatin1(lang) == "ar";
    QStringList texts;
    for (const auto& l : build_notification_lines(conn, QDate(2024, 5, 1))) texts << l.text;
    ASSERT_EQ(texts.size(), 6);
    EXPECT_TRUE(pos::test::reads_in_order(texts[0], {ahmed, "150.00", "2024-04-01"}, rtl));
    EXPECT_TRUE(pos::test::reads_in_order(texts[1], {"Ali Market", "90.00", "2024-04-02"}, rtl));
    EXPECT_TRUE(pos::test::reads_in_order(texts[2], {oil, "2024-01-05"}, rtl));
    EXPECT_TRUE(pos::test::reads_in_order(texts[3], {"Milk", "2024-01-06"}, rtl));
    EXPECT_TRUE(pos::test::reads_in_order(texts[4], {"Milk", "1", "5"}, rtl));
    EXPECT_TRUE(pos::test::reads_in_order(texts[5], {oil, "2", "5"}, rtl));
  }
}

// The open card's grid: as many columns of the widest line as its room holds, two rows at most,
// as few rows and then columns as the lines need, the rest counted.
TEST(ReminderCardGrid, ColumnsFollowTheRoomAndTheRestIsCounted) {
  struct Case {
    int lines;
    int widest;
    int room;
    int columns;
    int shown;
    int left_out;
  } cases[] = {
      {1, 400, 1000, 1, 1, 0},    // one line, one column
      {3, 400, 1000, 2, 3, 0},    // two rows of two hold three
      {9, 400, 1000, 2, 4, 5},    // two columns fit: four shown
      {8, 400, 1700, 4, 8, 0},    // four columns: two rows of four
      {5, 400, 1700, 3, 5, 0},    // two rows of three, not four and one
      {20, 400, 2500, 4, 8, 12},  // never more than eight, in two rows of four
      {4, 400, 300, 1, 2, 2},     // a room narrower than a line: one column
      {2, 900, 1200, 1, 2, 0},    // a line two columns would wrap keeps its row whole
      {5, 900, 1200, 1, 2, 3},    // ... and the rest is counted
      {3, 1300, 1200, 1, 2, 1},   // a line wider than the room wraps, alone in its row
      {0, 400, 1000, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines in " + std::to_string(c.room) + " px");
    const CardGrid grid = card_grid(c.lines, c.widest, c.room);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.shown, c.shown);
    EXPECT_EQ(grid.left_out, c.left_out);
    EXPECT_EQ(grid.column_width * grid.columns + (grid.columns - 1) * kColumnGap <= c.room ||
                  grid.columns == 1,
              true);
  }
}

TEST(LogQuery, StatementAndParametersPerFilter) {
  const QString base =
      "SELECT id, timestamp, user_name, action_type, entity_type, entity_name, details FROM "
      "activity_log WHERE 1=1";
  const QString end = " ORDER BY id DESC LIMIT 1000";
  LogQuery q = build_log_query("abc", "إضافة", LogDateMode::Today, "", "");
  EXPECT_EQ(q.sql, base +
                       " AND (user_name LIKE ? OR entity_name LIKE ? OR details LIKE ?) AND "
                       "action_type = ? AND DATE(timestamp) = DATE('now', 'localtime')" +
                       end);
  EXPECT_EQ(q.params, (db::Params{"%abc%", "%abc%", "%abc%", "إضافة"}));
  q = build_log_query("", "الكل", LogDateMode::Custom, "2024-03-01", "");
  EXPECT_EQ(q.sql, base + end);
  q = build_log_query("", "الكل", LogDateMode::Custom, "2024-03-01", "2024-03-31");
  EXPECT_EQ(q.sql, base + " AND DATE(timestamp) BETWEEN ? AND ?" + end);
  EXPECT_EQ(q.params, (db::Params{"2024-03-01", "2024-03-31"}));
  EXPECT_TRUE(build_log_query("", "الكل", LogDateMode::Week, "", "")
                  .sql.contains("DATE(timestamp) >= DATE('now', '-7 days', 'localtime')"));
  EXPECT_TRUE(build_log_query("", "الكل", LogDateMode::Month, "", "")
                  .sql.contains("DATE(timestamp) >= DATE('now', '-30 days', 'localtime')"));
  EXPECT_TRUE(build_log_query("", "الكل", LogDateMode::Yesterday, "", "")
                  .sql.contains("DATE(timestamp) = DATE('now', '-1 day', 'localtime')"));
}

TEST(LogRows, TheNewestThousandShownInTheInterfaceLanguage) {
  pos::test::TempProgramDir dir;
  {
    auto c = conn();
    for (int i = 0; i < 1500; ++i)
      c.execute(
          "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, "
          "details) VALUES ('admin#mobile', 'تسجيل دفعة', 'موظف', ?, '')",
          {QStringLiteral("row %1").arg(i)});
    c.execute("INSERT INTO products (barcode, name, name_en) VALUES ('1', 'حليب', 'Milk')");
    c.execute(
        "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, "
        "details) VALUES ('Ali#computer', 'إضافة استحقاق', 'منتج', 'حليب', '')");
    c.commit();
  }
  pos::test::LanguageGuard en("en");
  auto c = conn();
  const auto rows = log_rows(c, build_log_query("", "الكل", LogDateMode::All, "", ""));
  ASSERT_EQ(rows.size(), 1000u);
  EXPECT_EQ(rows[0].id, "1501");
  EXPECT_EQ(rows[0].entity_name, "Milk");
  EXPECT_EQ(rows[0].action_type, "Add due");
  EXPECT_EQ(rows[0].entity_type, "Product");
  EXPECT_EQ(rows[1].user_name, "Phone\n(admin)");
  EXPECT_EQ(rows[1].action_type, "Record payment");
  EXPECT_EQ(rows[1].entity_type, "Employee");
  EXPECT_EQ(rows.back().entity_name, "row 501");  // id 502
}

// The program's own rows name their subject with a fixed word, shown in the interface language;
// a store's own name, on a store row, stays what the settings translate it to.
TEST(LogRows, TheProgramsOwnRowsNameTheirSubjectInTheInterfaceLanguage) {
  pos::test::TempProgramDir dir;
  {
    auto c = conn();
    const char* const rows[][2] = {
        {"نظام", "المحل"},   // server settings saved, the store's status changed
        {"نظام", "المتجر"},  // the shop's data cleared
        {"منتج", "المحل"},   // a product named like the word keeps its own name
    };
    for (const auto& r : rows)
      c.execute(
          "INSERT INTO activity_log (user_name, action_type, entity_type, entity_name, "
          "details) VALUES ('admin', 'تحديث', ?, ?, '')",
          {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
    c.commit();
  }
  struct Case {
    const char* language;
    std::vector<QString> names;  // newest first
  };
  const Case cases[] = {
      {"en", {QStringLiteral("المحل"), "Store", "Store"}},
      {"fr", {QStringLiteral("المحل"), "Magasin", "Magasin"}},
      {"ar", {QStringLiteral("المحل"), QStringLiteral("المتجر"), QStringLiteral("المحل")}},
  };
  for (const Case& k : cases) {
    pos::test::LanguageGuard language(k.language);
    auto c = conn();
    std::vector<QString> names;
    for (const LogDisplayRow& row :
         log_rows(c, build_log_query("", "الكل", LogDateMode::All, "", "")))
      names.push_back(row.entity_name);
    EXPECT_EQ(names, k.names) << k.language;
  }
}

}  // namespace
}  // namespace pos::reminders

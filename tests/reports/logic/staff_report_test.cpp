// Figures per employee from real rows: the five figures, returns netted from sales and profit,
// hours over midnight, reversed and unreadable sessions, crashed sessions, the "Unspecified"
// row, namesakes, and the value texts.
#include "reports/logic/staff_report.h"

#include "report_fixture_rows.h"

namespace pos::test {
namespace {

using reports::GroupedRows;
using reports::StaffFigure;

const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

class StaffReportTest : public ReportRowsTest {
 protected:
  void SetUp() override {
    run("DELETE FROM employees");
    run("INSERT INTO employees (id, username, full_name) VALUES (1, 'a', 'Amal'), "
        "(2, 'b', 'Badr'), (3, 'c', 'Amal')");
  }
  static GroupedRows rows(StaffFigure f, const QString& filter = "crm_filter_all") {
    auto conn = connect_db();
    return reports::staff_rows(conn, reports::staff_period({filter, {}, {}}, kNow, f), f);
  }
  static void session(const QVariant& employee, const QVariant& login, const QVariant& logout) {
    run("INSERT INTO user_sessions (employee_id, login_time, logout_time) VALUES (?, ?, ?)",
        {employee, login, logout});
  }
  static void ledger(const QVariant& employee, const QString& type,
                     const QString& date = "2024-03-10 09:00:00") {
    run("INSERT INTO supplier_transactions (employee_id, type, amount, date) VALUES (?, ?, 1, ?)",
        {employee, type, date});
  }
};

TEST_F(StaffReportTest, EachFigureCountsItsOwnRowsPerEmployee) {
  product("1", "Tea", 2);
  const qint64 s1 = sale("x", "Tea#10#5#50", "2024-03-10 09:00:00", 1, 50);
  sale("x", "Tea#1#30#30", "2024-03-10 10:00:00", 2, 30);
  sale("x", "Tea#2#10#20", "2024-03-10 11:00:00", 1, 20);
  sale("x", "Tea#1#5#5", "2024-03-10 11:00:00", QVariant(), 5);
  sale("x", "Tea#1#9#9", "2024-03-10 11:00:00", 42, 9);  // no longer an employee
  sales_return(s1, "Tea", 2, 10);
  ledger(2, "purchase");
  ledger(2, "purchase");
  ledger(1, "purchase");
  ledger(1, "سداد دين");
  ledger(QVariant(), "purchase");
  struct Case {
    StaffFigure figure;
    GroupedRows expected;
  };
  const Case cases[] = {
      // Sales less the returned 10; NULL and unknown ids are one row.
      {StaffFigure::sales, {{"Amal", 50 + 20 - 10}, {"Badr", 30}, {"غير محدد", 14}}},
      // Returns change no count.
      // Equal values keep the order met: the grouping reads NULL first.
      {StaffFigure::sale_invoices, {{"غير محدد", 2}, {"Amal", 2}, {"Badr", 1}}},
      {StaffFigure::purchase_invoices, {{"Badr", 2}, {"غير محدد", 1}, {"Amal", 1}}},
      // Profit: (50 - 20) + (20 - 4) less the return's (10 - 4).
      {StaffFigure::profit, {{"Amal", 30 + 16 - 6}, {"Badr", 28}, {"غير محدد", 3 + 7}}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(c.figure), c.expected);
}

TEST_F(StaffReportTest, NamesakesStayApartAndSeededNamesAreTranslated) {
  run("UPDATE employees SET full_name = 'المدير العام' WHERE id = 2");
  sale("x", "", "2024-03-10 09:00:00", 1, 10);
  sale("x", "", "2024-03-10 09:00:00", 3, 10);
  sale("x", "", "2024-03-10 09:00:00", 2, 5);
  LanguageGuard en("en");
  const GroupedRows got = rows(StaffFigure::sales);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (reports::GroupedRow{"Amal", 10}));
  EXPECT_EQ(got[1], (reports::GroupedRow{"Amal", 10}));
  EXPECT_EQ(got[2].amount, 5);
  EXPECT_EQ(got[2].label, _("default_admin_name"));
}

TEST_F(StaffReportTest, HoursFromLoginToLogout) {
  struct Case {
    const char* name;
    QVariant login, logout;
    double hours;  // < 0: the session adds no row
  };
  const Case cases[] = {
      {"over midnight", "2024-03-08 22:00:00", "2024-03-09 06:00:00", 8.0},
      {"logout before login", "2024-03-09 10:00:00", "2024-03-09 09:00:00", 0.0},
      {"fractional seconds", "2024-03-09 10:00:00.25", "2024-03-09 11:00:00", -1},
      {"unreadable logout", "2024-03-09 10:00:00", "soon", -1},
      {"no login", QVariant(), "2024-03-09 11:00:00", -1},
      {"still open: until now", "2024-03-10 07:30:00", QVariant(), 7.5},
      {"empty logout: until now", "2024-03-10 14:00:00", "", 1.0},
  };
  for (const Case& c : cases) {
    run("DELETE FROM user_sessions");
    session(1, c.login, c.logout);
    const GroupedRows got = rows(StaffFigure::time);
    if (c.hours < 0) {
      EXPECT_TRUE(got.empty()) << c.name;
    } else {
      EXPECT_EQ(got, (GroupedRows{{"Amal", c.hours}})) << c.name;
    }
  }
}

TEST_F(StaffReportTest, ACrashedSessionEndsAtTheNextLogin) {
  // The program stopped without a logout on the 8th; the next login was at 12:00.
  session(1, "2024-03-08 08:00:00", QVariant());
  session(1, "2024-03-08 12:00:00", "2024-03-08 13:00:00");
  session(2, "2024-03-09 08:00:00", QVariant());
  // Badr's session is the latest open one: it runs until now.
  EXPECT_EQ(rows(StaffFigure::time), (GroupedRows{{"Badr", 31}, {"Amal", 4 + 1}}));
  // The next login is outside the period but still ends the session: only today's logins count.
  session(1, "2024-03-10 09:00:00", "2024-03-10 10:00:00");
  session(1, "2024-03-09 23:00:00", QVariant());
  EXPECT_EQ(rows(StaffFigure::time, "crm_filter_yesterday"),
            (GroupedRows{{"Badr", 31}, {"Amal", 10}}));
}

TEST_F(StaffReportTest, ValueTexts) {
  struct Case {
    StaffFigure figure;
    double value;
    const char* text;  // nullptr: the table's amount format
  };
  const Case cases[] = {
      {StaffFigure::sale_invoices, 3, "3"}, {StaffFigure::purchase_invoices, 1234, "1234"},
      {StaffFigure::time, 7.5, "7.5 hr"},   {StaffFigure::time, 1234.56, "1234.6 hr"},
      {StaffFigure::sales, 1, nullptr},     {StaffFigure::profit, 1, nullptr},
  };
  LanguageGuard en("en");
  for (const Case& c : cases) {
    const auto f = reports::staff_formatter(c.figure);
    if (!c.text) {
      EXPECT_FALSE(f);
    } else {
      ASSERT_TRUE(f);
      EXPECT_EQ(f(c.value), c.text);
    }
  }
}

}  // namespace
}  // namespace pos::test

// The dashboard's figures gathered from a real database: payments, sale lines, ranking, the
// best employee, returns, the supplier ledger and its notes, expenses, and a failing table.
#include "reports/logic/dashboard_data.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/text.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

using reports::DashboardData;
using reports::PeriodForm;
using reports::ProductSales;

// Stands in for the clock, so "today" and "yesterday" are fixed. The helpers' default date, 09:00,
// falls on the same day.
const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

// Writes rows into a database in a temporary folder and reads them back through
// fetch_dashboard_data. The language is Arabic, which decides the fallback employee name expected
// below.
class DashboardDataTest : public ::testing::Test {
 protected:
  // Values are QVariants so that a test can store NULL in any of these columns; leaving out the
  // employee stores NULL as well.
  void sale(const QVariant& total, const QVariant& method, const QVariant& remaining,
            const QVariant& items, const QVariant& employee = {},
            const QString& date = "2024-03-10 09:00:00") {
    run("INSERT INTO sales_transactions (total_amount, payment_method, remaining_debt, "
        "items_detail, employee_id, date) VALUES (?, ?, ?, ?, ?, ?)",
        {total, method, remaining, items, employee, date});
  }
  // All entries belong to one supplier. The type decides which figure an entry feeds, and the note
  // carries the paid part and the lines of a purchase.
  void ledger(const QString& type, const QVariant& amount, const QVariant& note = {},
              const QString& date = "2024-03-10 09:00:00") {
    run("INSERT INTO supplier_transactions (supplier_name, type, amount, note, date) "
        "VALUES ('S', ?, ?, ?, ?)",
        {type, amount, note, date});
  }
  void run(const QString& sql, const db::Params& params = {}) {
    // Each call opens its own connection, so the commit is needed for the rows to be seen by the
    // connection that fetch opens later.
    auto conn = connect_db();
    conn.execute(sql, params);
    conn.commit();
  }
  static DashboardData fetch(const QString& filter = "crm_filter_all", const QString& from = "",
                             const QString& to = "") {
    const auto period = reports::report_period(filter, from, to, kNow, PeriodForm::dashboard);
    // Takes a function that opens the connection, not an open one. Two tests further down use this
    // to hand over an interrupted connection or to fail on opening.
    return reports::fetch_dashboard_data([] { return connect_db(); }, period);
  }

  TempProgramDir dir_;
  LanguageGuard lang_{QStringLiteral("ar")};
};

TEST_F(DashboardDataTest, EmptyDatabaseGivesZerosAndNoError) {
  testing::internal::CaptureStderr();
  const DashboardData d = fetch();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(d.error);
  EXPECT_EQ(d.total_sales, 0);
  EXPECT_EQ(d.total_bills, 0);
  EXPECT_EQ(d.total_purchases, 0);
  EXPECT_EQ(d.total_expenses, 0);
  // A dash means that no sale names an employee; it differs from the empty name and the fallback
  // word tested further down.
  EXPECT_EQ(d.employee_name, "-");
  EXPECT_TRUE(d.top.empty());
  EXPECT_EQ(d.net_profit(), 0);
  EXPECT_EQ(d.now, kNow);
}

TEST_F(DashboardDataTest, PaymentLabelsOfAnyLanguageFindTheirKind) {
  struct Case {
    QVariant label;
    double cash, card;
  };
  // Stored labels may come from any of the three languages or be the plain lower-case words.
  // Credit labels, an unknown kind, NULL and an empty text feed neither cash nor card.
  const Case cases[] = {
      {"نقد", 100, 0},     {"Cash", 100, 0}, {"Espèces", 100, 0}, {"cash", 100, 0},
      {"بطاقة", 0, 100},   {"Card", 0, 100}, {"Carte", 0, 100},   {"card", 0, 100},
      {"(دين) أجل", 0, 0}, {"Credit", 0, 0}, {"Crédit", 0, 0},    {"شيك", 0, 0},
      {QVariant(), 0, 0},  {"", 0, 0},
  };
  for (const Case& c : cases) {
    run("DELETE FROM sales_transactions");
    // Cash or card takes the full total of 100 and not just the 60 already paid, so the 40 left
    // also appears under credit.
    sale(100.0, c.label, 40.0, {});
    const DashboardData d = fetch();
    EXPECT_EQ(d.total_sales, 100) << c.label.toString().toStdString();
    EXPECT_EQ(d.cash_sales, c.cash) << c.label.toString().toStdString();
    EXPECT_EQ(d.card_sales, c.card) << c.label.toString().toStdString();
    // The unpaid part counts as credit whatever the kind.
    EXPECT_EQ(d.credit_sales, 40) << c.label.toString().toStdString();
  }
}

TEST_F(DashboardDataTest, NullAmountsCountZeroAndTheRowStillCounts) {
  // A NULL total adds nothing to sales, cash or the employee's sum, but the row is still one of
  // the two bills. The same holds for the NULL purchase below.
  sale(QVariant(), "نقد", QVariant(), "Tea#2#5#10", 1);
  sale(30.0, "نقد", 5.0, {});
  ledger("purchase", QVariant(), "0|x|0");
  ledger("purchase", 50.0, {});
  const DashboardData d = fetch();
  EXPECT_FALSE(d.error);
  EXPECT_EQ(d.total_bills, 2);
  EXPECT_EQ(d.total_sales, 30);
  EXPECT_EQ(d.cash_sales, 30);
  EXPECT_EQ(d.credit_sales, 5);
  EXPECT_EQ(d.employee_sales, 0);
  EXPECT_EQ(d.purchase_bills, 2);
  EXPECT_EQ(d.total_purchases, 50);
}

TEST_F(DashboardDataTest, SaleLinesThatCannotBeReadAreSkippedAlone) {
  // Tea is trimmed and its fifth field ignored. Sugar has no numeric quantity, Milk lacks a field
  // and "noise" has none, so those are skipped. Bread's Arabic digit reads as 2. The pieces are 2
  // + 1.5 + 2 = 5.5.
  sale(10.0, "نقد", 0.0,
       "  Tea #2#5#10#111 | Sugar#x#1#4 | Milk#1#3 |Coffee#1.5#2#3|Bread#٢#1#2| noise ");
  sale(20.0, "نقد", 0.0, "");
  sale(5.0, "نقد", 0.0, QVariant());
  const DashboardData d = fetch();
  EXPECT_EQ(d.total_bills, 3);
  EXPECT_EQ(d.total_sales, 35);
  EXPECT_DOUBLE_EQ(d.total_sold_items, 5.5);
  const std::vector<ProductSales> expected = {{"Tea", 2, 10}, {"Coffee", 1.5, 3}, {"Bread", 2, 2}};
  EXPECT_EQ(d.top, expected);
}

// A name holding "#" or "|" is stored escaped and counts whole.
TEST_F(DashboardDataTest, EscapedNamesCountUnderTheirWholeName) {
  // join_line_records does the escaping, so the separators inside the names do not split them.
  // "A|B" is summed over both sales: 2 pieces and 3 + 4 = 7.
  sale(10.0, "نقد", 0.0, join_line_records({{"Cola #1", "2", "5", "10"}, {"A|B", "1", "3", "3"}}));
  sale(10.0, "نقد", 0.0, join_line_records({{"A|B", "1", "4", "4"}}));
  const std::vector<ProductSales> expected = {{"Cola #1", 2, 10}, {"A|B", 2, 7}};
  EXPECT_EQ(fetch().top, expected);
}

TEST_F(DashboardDataTest, TopFiveByRevenueWithTiesToTheEarlierSale) {
  // Over the three sales B has 9, A 5 + 2 = 7, E 7, D 5, F 2 and C 1, so C is the sixth product
  // and drops out.
  sale(1.0, "نقد", 0.0, "A#1#5#5|B#1#9#9|C#1#1#1");
  sale(1.0, "نقد", 0.0, "D#1#5#5 | E#1#7#7 | F#1#2#2");
  sale(1.0, "نقد", 0.0, "A#1#2#2");
  const DashboardData d = fetch();
  ASSERT_EQ(d.top.size(), 5u);
  // A (7) and E (7) tie: A was sold first; D (5) comes after the tie.
  const QStringList names = {d.top[0].name, d.top[1].name, d.top[2].name, d.top[3].name,
                             d.top[4].name};
  EXPECT_EQ(names, QStringList({"B", "A", "E", "D", "F"}));
  EXPECT_EQ(d.top[1], (ProductSales{"A", 2, 7}));
}

TEST_F(DashboardDataTest, BestEmployeeTiesGoToTheEarlierFirstSale) {
  run("INSERT INTO employees (id, username, full_name) VALUES (40, 'u40', 'Samir'), "
      "(41, 'u41', 'Nadia'), (42, 'u42', NULL)");
  // Both employees reach 100 in two sales. Nadia sold first although her id is the higher one, so
  // the tie is not settled by id.
  sale(50.0, "نقد", 0.0, {}, 41);
  sale(50.0, "نقد", 0.0, {}, 40);
  sale(50.0, "نقد", 0.0, {}, 40);
  sale(50.0, "نقد", 0.0, {}, 41);
  sale(99.0, "نقد", 0.0, {});  // no employee
  DashboardData d = fetch();
  EXPECT_EQ(d.employee_name, "Nadia");
  EXPECT_EQ(d.employee_sales, 100);
  // Within a period too (another statement reads them).
  d = fetch("crm_filter_today");
  EXPECT_EQ(d.employee_name, "Nadia");
  EXPECT_EQ(d.employee_sales, 100);

  run("DELETE FROM sales_transactions");
  // No employees row has this id, so the name falls back to a general Arabic word.
  sale(10.0, "نقد", 0.0, {}, 77);  // the account was deleted
  EXPECT_EQ(fetch().employee_name, "موظف");

  run("DELETE FROM sales_transactions");
  sale(10.0, "نقد", 0.0, {}, 42);
  // The account exists but its full name is NULL, which gives an empty name and not the fallback
  // word.
  EXPECT_EQ(fetch().employee_name, "");

  run("DELETE FROM sales_transactions");
  sale(10.0, "نقد", 0.0, {});
  EXPECT_EQ(fetch().employee_name, "-");
}

TEST_F(DashboardDataTest, PurchaseNotesGivePaidAmountsAndPiecesUntilAFieldIsNoNumber) {
  struct Case {
    const char* note;
    double paid, pieces;
  };
  // The second field is the paid amount and the lines start at the fourth. A paid field that is no
  // number leaves both figures at 0. A bad quantity ends the count: Flour's 2 stays and Salt is
  // not reached. A piece without "#" is merely passed over, and a note without any line gives
  // nothing, not even its paid amount.
  const Case cases[] = {
      {"0|20|30|Flour#2#10#20|Oil#3#10#30", 20, 5},
      {"0|x|30|Flour#2#10#20", 0, 0},
      {"0|20|30|Flour#2#10#20|Oil#x#1#1|Salt#4#1#4", 20, 2},
      {"0|20|30|no lines here|Salt#4", 20, 4},
      {"no bars at all", 0, 0},
      {"0|20|30", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    run("DELETE FROM supplier_transactions");
    ledger("purchase", 50.0, QString::fromUtf8(c.note));
    const DashboardData d = fetch();
    EXPECT_EQ(d.total_purchases, 50) << c.note;
    EXPECT_EQ(d.purchase_bills, 1) << c.note;
    EXPECT_EQ(d.purchase_cash, c.paid) << c.note;
    EXPECT_EQ(d.purchased_items, c.pieces) << c.note;
    // Credit is what the paid part leaves open: 50 - 20 = 30, or the full 50 when no paid amount
    // could be read.
    EXPECT_EQ(d.purchase_credit, 50 - c.paid) << c.note;
  }
}

TEST_F(DashboardDataTest, LedgerTypesFeedTheirFiguresAndDebtPaymentsNone) {
  // Cash is the 10 paid in the note plus the 80 paid later, and returns are 7 + 3 under either
  // type name. The last three entries of 500 must not show up anywhere.
  ledger("purchase", 100.0, "0|10|90|A#1#100#100");
  ledger("purchase_return", 7.0);
  ledger("مشتريات مسترجعة", 3.0);
  ledger("سداد مشتريات بطاقة", 25.0);
  ledger("سداد مشتريات نقد", 80.0);
  ledger("سداد دين", 500.0);
  ledger("payment", 500.0);
  ledger("شراء مشتريات", 500.0);
  const DashboardData d = fetch();
  EXPECT_EQ(d.total_purchases, 100);
  EXPECT_EQ(d.purchase_bills, 1);
  EXPECT_EQ(d.purchase_returns, 10);
  EXPECT_EQ(d.purchase_card, 25);
  EXPECT_EQ(d.purchase_cash, 90);
  EXPECT_EQ(d.purchase_split, 0);
  // More paid than bought in the period: negative, not clamped.
  EXPECT_EQ(d.purchase_credit, -15);
}

TEST_F(DashboardDataTest, ThePeriodBoundsEveryTable) {
  // The first sale falls exactly on midnight and the second one second before it, so they test
  // both sides of the day's edge.
  sale(10.0, "نقد", 0.0, "A#1#10#10", {}, "2024-03-10 00:00:00");
  sale(20.0, "نقد", 0.0, "B#1#20#20", {}, "2024-03-09 23:59:59");
  sale(40.0, "نقد", 0.0, {}, {}, "2024-03-12 08:00:00");  // later than now: counts on "Today"
  run("INSERT INTO sales_returns (total, date) VALUES (4, '2024-03-10 10:00:00'), "
      "(6, '2024-03-09 10:00:00')");
  run("INSERT INTO expenses (title, amount, date) VALUES ('rent', 3, '2024-03-10 11:00:00'), "
      "('old', 9, '2024-02-01 11:00:00')");
  ledger("purchase", 12.0, {}, "2024-03-10 12:00:00");
  ledger("purchase", 99.0, {}, "2024-03-01 12:00:00");

  // Today has a lower bound only: 10 + 40 = 50 from two bills. The later sale has no lines, so A
  // is the only product.
  const DashboardData today = fetch("crm_filter_today");
  EXPECT_EQ(today.total_sales, 50);
  EXPECT_EQ(today.total_bills, 2);
  EXPECT_EQ(today.total_returns, 4);
  EXPECT_EQ(today.total_expenses, 3);
  EXPECT_EQ(today.total_purchases, 12);
  EXPECT_EQ(today.top, (std::vector<ProductSales>{{"A", 1, 10}}));
  EXPECT_DOUBLE_EQ(today.net_profit(), (50 - 4) - (12 - 0) - 3);

  // Yesterday is closed at both ends, so neither the midnight sale nor the later one counts.
  const DashboardData yesterday = fetch("crm_filter_yesterday");
  EXPECT_EQ(yesterday.total_sales, 20);
  EXPECT_EQ(yesterday.total_returns, 6);

  // Both typed days count in full, giving 10 + 20 = 30, and the sale of 12 March stays out.
  const DashboardData custom = fetch("custom", "2024-03-09", "2024-03-10");
  EXPECT_EQ(custom.total_sales, 30);
  EXPECT_EQ(custom.total_returns, 10);

  // An end before the start is simply an empty period, not an error.
  const DashboardData backwards = fetch("custom", "2024-03-10", "2024-03-01");
  EXPECT_EQ(backwards.total_bills, 0);
  EXPECT_FALSE(backwards.error);

  const DashboardData all = fetch();
  EXPECT_EQ(all.total_bills, 3);
  EXPECT_EQ(all.total_expenses, 12);
  // 60 of net sales less 111 of purchases and 12 of expenses gives -63; a loss is shown as a
  // negative profit.
  EXPECT_DOUBLE_EQ(all.net_profit(), (70 - 10) - (111 - 0) - 12);
}

TEST_F(DashboardDataTest, NetProfitTakesReturnsOfBothSidesIntoAccount) {
  DashboardData d;
  d.total_sales = 1000;
  d.total_returns = 100;
  d.total_purchases = 400;
  d.purchase_returns = 50;
  d.total_expenses = 75;
  // 900 of net sales less 350 of net purchases and 75 of expenses.
  EXPECT_EQ(d.net_profit(), 475);
}

TEST_F(DashboardDataTest, AMissingLedgerKeepsWhatCameBeforeAndReportsTheError) {
  run("INSERT INTO employees (id, username, full_name) VALUES (40, 'u40', 'Samir')");
  sale(10.0, "نقد", 2.0, "A#1#10#10", 40);
  run("INSERT INTO sales_returns (total) VALUES (4)");
  run("INSERT INTO expenses (title, amount) VALUES ('rent', 3)");
  // The ledger is read in the middle of the gathering, so dropping its table splits the figures
  // into those already filled and those never reached.
  run("DROP TABLE supplier_transactions");
  int steps = 0;
  testing::internal::CaptureStderr();
  const auto period = reports::report_period("crm_filter_all", "", "", kNow, PeriodForm::dashboard);
  const DashboardData d = reports::fetch_dashboard_data([] { return connect_db(); }, period,
                                                        [&](int done, int total) {
                                                          // Keeps the last step reported, which shows how far
                                                          // the gathering came before it failed.
                                                          steps = done;
                                                          EXPECT_EQ(total, 6);
                                                        });
  const std::string err = testing::internal::GetCapturedStderr();
  // Finding the prefix at position 0 means that nothing else was written before it.
  EXPECT_EQ(err.rfind("Dashboard Data Error: ", 0), 0u) << err;
  EXPECT_NE(err.find("supplier_transactions"), std::string::npos) << err;
  ASSERT_TRUE(d.error);
  // Four of the six steps were finished. The expenses come after the ledger, so they stay 0
  // although the table holds 3.
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(d.total_sales, 10);
  EXPECT_EQ(d.credit_sales, 2);
  EXPECT_EQ(d.employee_name, "Samir");
  EXPECT_EQ(d.top.size(), 1u);
  EXPECT_EQ(d.total_returns, 4);
  EXPECT_EQ(d.total_purchases, 0);
  EXPECT_EQ(d.total_expenses, 0);
}

TEST_F(DashboardDataTest, AnInterruptedGatheringKeepsItsErrorQuietly) {
  sale(10.0, "نقد", 0.0, {});
  testing::internal::CaptureStderr();
  const auto period = reports::report_period("crm_filter_all", "", "", kNow, PeriodForm::dashboard);
  const DashboardData d = reports::fetch_dashboard_data(
      [] {
        auto conn = connect_db();
        // Interrupted before it is handed over, so the outcome does not depend on timing and no
        // bill is counted.
        conn.interrupt();
        return conn;
      },
      period);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The error is kept in the result for the caller, but unlike a real failure it writes nothing to
  // stderr.
  EXPECT_EQ(d.error, QString("interrupted"));
  EXPECT_EQ(d.total_bills, 0);
}

TEST_F(DashboardDataTest, AConnectionThatCannotOpenGivesTheDefaults) {
  testing::internal::CaptureStderr();
  const auto period = reports::report_period("crm_filter_all", "", "", kNow, PeriodForm::dashboard);
  // The return type is spelled out because the body only throws; it would otherwise be deduced as
  // void and not fit.
  const DashboardData d = reports::fetch_dashboard_data(
      []() -> db::Connection { throw db::DbError("unable to open database file", 14); }, period);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Dashboard Data Error: unable to open database file\n");
  EXPECT_EQ(d.employee_name, "-");
  // The period's time is filled in even though no connection was ever opened.
  EXPECT_EQ(d.now, kNow);
}

}  // namespace
}  // namespace pos::test

/*
 * Checks the customer list from the SQL text up to the words shown in its cells. The first tests
 * build the statement without a database and compare its text, its bound values and the balance
 * filter choices. The later ones insert customers and sales through the fixture, load rows for a
 * search, a period and a balance filter, and compare the figures or the cell texts made from each
 * row. The last one asks SQLite for the query plan of the same statement.
 */
#include "customers/logic/customer_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/translator.h"
#include "customers/logic/customers_fixture.h"
#include "support/reserved_lookalikes.h"
#include "support/widget_test_util.h"

namespace pos::customers {
namespace {

using test::CustomersTest;

QStringList names_of(const std::vector<CustomerListRow>& rows) {
  QStringList names;
  for (const auto& r : rows) names << r.name;
  return names;
}

// Finds the first row with that name and returns a reference into the caller's vector, so the
// vector has to outlive the use. With a temporary vector, the field must be read within the same
// expression.
const CustomerListRow& row_named(const std::vector<CustomerListRow>& rows, const QString& name) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
  EXPECT_NE(it, rows.end()) << name.toStdString();
  return *it;
}

TEST(CustomersQuery, BindsThePeriodThreeTimesThenTheSearchTwice) {
  const Statement st = customers_query(
      {QStringLiteral("ab"), QStringLiteral("2024-05-01"), QStringLiteral("2024-05-31")});
  // Placeholders are positional, so this order must match the order of the question marks in the
  // SQL. Each bare date is widened to the first or last second of its day. Three period pairs and
  // two search patterns make the eight values counted below.
  const db::Params expected = {"2024-05-01 00:00:00",
                               "2024-05-31 23:59:59",
                               "2024-05-01 00:00:00",
                               "2024-05-31 23:59:59",
                               "2024-05-01 00:00:00",
                               "2024-05-31 23:59:59",
                               "%ab%",
                               "%ab%"};
  EXPECT_EQ(st.params, expected);
  EXPECT_EQ(st.sql.count('?'), 8);
  EXPECT_TRUE(st.sql.endsWith("WHERE (c.name LIKE ? OR c.phone LIKE ?)")) << st.sql.toStdString();
}

TEST(CustomersQuery, EachBalanceFilterAppendsOnlyItsFixedFragment) {
  const struct {
    BalanceFilter filter;
    const char* tail;
  } cases[] = {
      {BalanceFilter::all, "OR c.phone LIKE ?)"},
      {BalanceFilter::has_debt, "OR c.phone LIKE ?) AND c.debt > 0"},
      {BalanceFilter::zero, "OR c.phone LIKE ?) AND (c.debt = 0 OR c.debt IS NULL)"},
  };
  for (const auto& c : cases) {
    CustomerFilter f;
    // The search text is itself a piece of SQL: pasted into the statement, it would show up there
    // as 1=1. The parameter count stays at eight because the balance condition is fixed text and
    // binds nothing.
    f.search = QStringLiteral("' OR 1=1 --");
    f.balance = c.filter;
    const Statement st = customers_query(f);
    EXPECT_TRUE(st.sql.endsWith(QString::fromUtf8(c.tail))) << st.sql.toStdString();
    EXPECT_FALSE(st.sql.contains("1=1")) << "typed text only ever travels as a parameter";
    EXPECT_EQ(st.params.size(), 8);
  }
}

TEST(CustomersQuery, BalanceChoicesAreToldByTheirKeysInEveryLanguage) {
  test::TempProgramDir dir;
  for (const char* lang : {"ar", "en", "fr"}) {
    translator().set_language(lang);
    const std::vector<Choice> choices = balance_filter_choices();
    ASSERT_EQ(choices.size(), 3u);
    const BalanceFilter expected[] = {BalanceFilter::all, BalanceFilter::has_debt,
                                      BalanceFilter::zero};
    for (size_t i = 0; i < choices.size(); ++i) {
      // The key alone selects the filter. A translated label matches no key and falls back to the
      // unfiltered list, as does the unknown word tried after the loop.
      EXPECT_EQ(balance_filter_of(choices[i].key), expected[i]) << lang;
      EXPECT_EQ(choices[i].label, _(choices[i].key)) << lang;
      // What a choice shows decides nothing.
      EXPECT_EQ(balance_filter_of(choices[i].label), BalanceFilter::all) << lang;
    }
  }
  EXPECT_EQ(balance_filter_of("something else"), BalanceFilter::all);
  // The translator is shared by the whole test program and this test has no fixture to restore it,
  // so Arabic is set again by hand, as the fixture's TearDown does.
  translator().set_language("ar");
}

// Gives each test the same four customers, with a positive, a negative, a zero and a NULL debt,
// and sales placed around the edges of May 2024.
class CustomerRowsTest : public CustomersTest {
 protected:
  void SetUp() override {
    // Has to run first, because it opens the connection that the inserts below use and empties the
    // customers table.
    CustomersTest::SetUp();
    add_customer("abc", "0555", 10.0);
    add_customer("xyz", "07ab9", -5.0);
    add_customer("zero", QVariant(), 0.0);
    add_customer("none", "0666", QVariant());
    // The two sales on the very first and last second of May must count: 100 + 50 = 150 in sales
    // and 40 + 0 = 40 in debt. The sales one second outside the month carry 999, so letting one in
    // would spoil every sum.
    add_sale({"abc", "2024-05-01 00:00:00", 100.0, 60.0, 40.0});
    add_sale({"abc", "2024-05-31 23:59:59", 50.0, 50.0, 0.0});
    add_sale({"abc", "2024-06-01 00:00:00", 999.0, 0.0, 999.0});
    add_sale({"abc", "2024-04-30 23:59:59", 999.0, 0.0, 999.0});
    // Another form of the name is another customer's sale.
    add_sale({"ABC", "2024-05-10 10:00:00", 999.0, 0.0, 999.0});
    add_sale({"xyz", "2024-05-15 12:00:00", 20.0, 20.0, 0.0});
  }

  std::vector<CustomerListRow> load(const QString& search, BalanceFilter balance,
                                    const QString& from = "2024-05-01",
                                    const QString& to = "2024-05-31") {
    return load_customer_rows(conn(), {search, from, to, balance});
  }
};

TEST_F(CustomerRowsTest, BalanceFiltersAndSearch) {
  const struct {
    const char* search;
    BalanceFilter balance;
    QStringList names;
  } cases[] = {
      {"", BalanceFilter::all, {"abc", "xyz", "zero", "none"}},
      {"", BalanceFilter::has_debt, {"abc"}},
      {"", BalanceFilter::zero, {"zero", "none"}},
      // "ab" is in one name and in the other's phone.
      {"ab", BalanceFilter::all, {"abc", "xyz"}},
      {"ab", BalanceFilter::has_debt, {"abc"}},
      {"ab", BalanceFilter::zero, {}},
      // LIKE ignores the case of ASCII letters.
      {"ZER", BalanceFilter::all, {"zero"}},
      {"nobody", BalanceFilter::all, {}},
  };
  for (const auto& c : cases) {
    // The lists are compared in order, so the rows are also expected in the order the customers
    // were inserted.
    EXPECT_EQ(names_of(load(QString::fromUtf8(c.search), c.balance)), c.names)
        << c.search << " / " << static_cast<int>(c.balance);
  }
}

TEST_F(CustomerRowsTest, PeriodFiguresCountWholeEndDaysAndOnlyThatName) {
  const auto rows = load("", BalanceFilter::all);
  const auto& abc = row_named(rows, "abc");
  EXPECT_EQ(abc.inv_count, 2);
  EXPECT_DOUBLE_EQ(abc.total_sales, 150.0);
  EXPECT_DOUBLE_EQ(abc.period_debt, 40.0);
  const auto& zero = row_named(rows, "zero");
  EXPECT_EQ(zero.inv_count, 0);
  EXPECT_DOUBLE_EQ(zero.total_sales, 0.0) << "no sale: NULL sum read as 0";
  // This customer's debt is stored as NULL and is read as 0, while the negative debt on the next
  // line keeps its sign.
  EXPECT_DOUBLE_EQ(row_named(rows, "none").debt, 0.0);
  EXPECT_DOUBLE_EQ(row_named(rows, "xyz").debt, -5.0);
}

TEST_F(CustomerRowsTest, EmptyToDateLeavesNoPeriodAndEmptyFromDateNoLowerBound) {
  for (const auto& r : load("", BalanceFilter::all, "2024-05-01", "")) {
    EXPECT_EQ(r.inv_count, 0) << r.name.toStdString();
  }
  // Three is the two May sales plus the one of 30 April, now that nothing bounds the period from
  // below. The June sale still lies past the upper end.
  EXPECT_EQ(row_named(load("", BalanceFilter::all, "", "2024-05-31"), "abc").inv_count, 3);
}

TEST_F(CustomersTest, CellTexts) {
  set_language("en");
  add_customer("c1", QVariant(), 12.5, QVariant(), "حي دين", 1, 300.0);
  add_customer("c2", "", 0.0, "جملة", "ميت دين", 0, QVariant());
  add_customer("c3", "0777", -5.0, "vip", "", QVariant(), 0.0);
  add_customer(QString::fromUtf8("العميل النقدي"), "0888", QVariant());
  const auto rows = load_customer_rows(conn(), {"", "2000-01-01", "2100-01-01"});
  // Stops the test here on a wrong count, since the rows are indexed directly further down.
  ASSERT_EQ(rows.size(), 4u);
  const struct {
    const char* key;
    QStringList texts;  // c1, c2, c3, cash customer
  } columns[] = {
      {"invoices", {"0", "0", "0", "0"}},
      {"sales", {"0.00", "0.00", "0.00", "0.00"}},
      {"price_type", {"Retail", "Wholesale", "vip", "Retail"}},
      {"status", {"Active Debt", "Written Off", "Active Debt", "Active Debt"}},
      {"term", {"Yes ✅", "No ❌", "No ❌", "Yes ✅"}},
      {"debt", {"12.50", "0.00", "-5.00", "0.00"}},
      {"limit", {"300.00", "0.00", "0.00", "0.00"}},
      {"phone", {"---", "---", "0777", "0888"}},
      {"name", {"c1", "c2", "c3", "Cash Customer"}},
  };
  for (const auto& col : columns) {
    QStringList got;
    // Gathers one column down all rows, so the expected texts follow insertion order. They show
    // the fallbacks too: a NULL price type reads as retail, an unknown one such as "vip" is shown
    // as stored, and an empty or NULL status reads as active.
    for (const auto& r : rows) got << customer_cells(r).text.value(QString::fromUtf8(col.key));
    EXPECT_EQ(got, col.texts) << col.key;
  }
  EXPECT_TRUE(customer_cells(rows[0]).debt_red);
  EXPECT_FALSE(customer_cells(rows[1]).debt_red) << "zero is black";
  EXPECT_FALSE(customer_cells(rows[2]).debt_red) << "an overpayment is black";
}

// A customer stored under a name a built-in customer shows, in any language and as a lookalike,
// is marked to be renamed in every interface language; the built-in customer and a name that
// only holds such words are not.
TEST_F(CustomersTest, ACustomerUnderANameABuiltInCustomerShowsIsMarkedToBeRenamed) {
  // Besides plain built-in names, the list has one with a right-to-left mark where the space would
  // be and one stretched with an Arabic elongation character. Both differ from the shown name as
  // strings yet must be caught.
  QStringList marked = {"Cash Customer", "عميل نقدي", "Client\u200FEspèces", "عميـل نقدي"};
  for (const char* name : test::kReservedLookalikes) marked << QString::fromUtf8(name);
  QStringList plain = {"Cash Customer 2", "نقدي", "Karim"};
  for (const char* name : test::kNamesOfTheirOwn) plain << QString::fromUtf8(name);
  for (const QString& name : marked + plain) add_customer(name, QVariant(), 0.0);
  // The genuine built-in customer sits in the same table under its stored name, and must appear
  // translated rather than marked.
  add_customer(QString::fromUtf8("العميل النقدي"), QVariant(), 0.0);
  for (const char* lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang);
    set_language(lang);
    const auto rows = load_customer_rows(conn(), {"", "2000-01-01", "2100-01-01"});
    for (const QString& n : marked)
      EXPECT_EQ(customer_cell(row_named(rows, n), "name"), _("crm_customer_to_rename", {n}))
          << n.toStdString();
    for (const QString& n : plain) EXPECT_EQ(customer_cell(row_named(rows, n), "name"), n);
    EXPECT_EQ(customer_cell(row_named(rows, QString::fromUtf8("العميل النقدي")), "name"),
              _("cash_customer"));
  }
  // Guards the comparisons above: if the text were missing and its key came back instead, both
  // sides would still agree. The language here is French, the last one set by the loop.
  EXPECT_NE(_("crm_customer_to_rename", {"x"}), "crm_customer_to_rename");
}

}  // namespace
}  // namespace pos::customers

namespace pos::customers {
namespace {

TEST_F(CustomersTest, PeriodSumsReadOnlyTheCoveringIndex) {
  const Statement st = customers_query({"", "2024-05-01", "2024-05-31"});
  QStringList plan;
  for (const auto& r : conn().execute("EXPLAIN QUERY PLAN " + st.sql, st.params)) {
    // Column 3 of SQLite's plan output is the readable detail of a step.
    plan << r.text(3);
  }
  // One match is expected for each of the three period subqueries. A sum over a column that the
  // index lacks would lose the word COVERING, because SQLite would have to visit the table row for
  // it.
  EXPECT_EQ(plan.filter("USING COVERING INDEX idx_sales_cust_date_amounts").size(), 3)
      << plan.join("\n").toStdString();
}

}  // namespace
}  // namespace pos::customers

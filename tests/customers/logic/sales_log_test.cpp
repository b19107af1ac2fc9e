/*
 * Checks the sales log from its SQL text to the texts of its cells. The first tests compare the
 * statement and parameters built from a filter, without running them. The others store sales
 * through the fixture, load them with load_sales_log_rows and look at the ids, the batches, the
 * query plan or the cells. Rows come newest first by date and then id, and a cursor made from the
 * last row of one batch starts the next, so the ordering and the cursor must use the same two
 * columns.
 */
#include "customers/logic/sales_log.h"

#include <gtest/gtest.h>

#include <map>

#include "core/translator.h"
#include "customers/logic/customers_fixture.h"
#include "support/widget_test_util.h"

namespace pos::customers {
namespace {

using test::CustomersTest;

// The closing 1=1 lets each filter append its own " AND ..." whether or not another came before
// it. The text is compared exactly, so a change of columns or their order must be made here too.
const char* const kSelect =
    "SELECT id, date, customer_name, total_amount, paid_amount, customer_debt_after, device_type, "
    "created_by_name FROM sales_transactions WHERE 1=1";

// The spaces around the from-date and the customer must be trimmed before they are bound. With
// mask 5, a from-date and a customer, the statement has one placeholder, bound to "%Ali%".
TEST(SalesLogQuery, EveryMixOfFilters) {
  const QString dates = " AND date BETWEEN ? AND ?";
  const QString customer = " AND customer_name LIKE ?";
  const QString product = " AND items_detail LIKE ?";
  // Bit 0: from-date, 1: to-date, 2: customer, 3: product.
  for (int mask = 0; mask < 16; ++mask) {
    SalesLogFilter f;
    if (mask & 1) f.from_date = " 2024-05-01 ";
    if (mask & 2) f.to_date = "2024-05-31";
    if (mask & 4) f.customer = " Ali ";
    if (mask & 8) f.product = "Soda";
    const Statement st = sales_log_query(f);
    QString sql = QString::fromUtf8(kSelect);
    db::Params params;
    // One date alone is no bound.
    if ((mask & 3) == 3) {
      // The day bounds are widened to the first and last second, since stored dates carry a time;
      // parameters are added in the order of their placeholders.
      sql += dates;
      params << "2024-05-01 00:00:00"
             << "2024-05-31 23:59:59";
    }
    if (mask & 4) {
      sql += customer;
      params << "%Ali%";
    }
    if (mask & 8) {
      sql += product;
      params << "%Soda%";
    }
    sql += " ORDER BY date DESC, id DESC";
    EXPECT_EQ(st.sql, sql) << mask;
    EXPECT_EQ(st.params, params) << mask;
  }
}

// The pair is compared as a whole: rows of an earlier date pass, and rows of the same second pass
// if their id is below 57. The strict comparison keeps the cursor's own row from coming twice.
TEST(SalesLogQuery, BatchesContinueAfterTheLastRowShown) {
  const Statement st = sales_log_query({}, SalesLogCursor{"2024-05-02 10:00:00", 57}, 200);
  EXPECT_TRUE(st.sql.endsWith(" AND (date, id) < (?, ?) ORDER BY date DESC, id DESC LIMIT ?"))
      << st.sql.toStdString();
  EXPECT_EQ(st.params, (db::Params{"2024-05-02 10:00:00", 57, 200}));
}

class SalesLogRowsTest : public CustomersTest {
 protected:
  // The tests name these sales by id, 1 to 5 in the order added, so a new sale belongs at the end.
  // Sales 2 and 3 lie one second apart, on either side of the end of May.
  void SetUp() override {
    CustomersTest::SetUp();
    add_sale({"Ali", "2024-05-01 08:00:00", 10.0, 10.0, 0.0, 0.0, "computer", "Sam",
              "Soda#1#10#10#111"});
    add_sale({"Bob", "2024-05-31 23:59:59", 20.0, 5.0, 15.0, 15.0, QVariant(), QVariant(),
              "Milk#2#10#20#222"});
    add_sale({"Ali", "2024-06-01 00:00:00", 30.0, 30.0, 0.0, QVariant(), "phone", "",
              "Bread 50%#3#10#30#333"});
    // Two sales of the same second: the later id first.
    add_sale({"Carl", "2024-05-10 09:00:00", 1.0, 1.0, 0.0});
    add_sale({"Carl", "2024-05-10 09:00:00", 2.0, 2.0, 0.0});
  }

  QList<qint64> ids(const SalesLogFilter& f) {
    QList<qint64> out;
    for (const auto& r : load_sales_log_rows(conn(), f)) out << r.id;
    return out;
  }
};

// LIKE ignores the case of ASCII letters, so "ali" finds Ali. The product is searched in the whole
// items text, so "111" finds sale 1 by its last field, and "Mi%20" finds "Milk#2#10#20#222".
TEST_F(SalesLogRowsTest, FiltersOnTheStoredTexts) {
  const struct {
    SalesLogFilter filter;
    QList<qint64> ids;
  } cases[] = {
      {{}, {3, 2, 5, 4, 1}},
      {{"", "", "2024-05-31", "2024-05-31"}, {2}},
      {{"", "", "2024-05-01", ""}, {3, 2, 5, 4, 1}},
      {{"ali"}, {3, 1}},
      {{"", "111"}, {1}},
      // Typed "_" and "%" are wildcards of the pattern.
      {{"", "S_da"}, {1}},
      {{"", "Mi%20"}, {2}},
      {{"Ali", "Soda", "2024-05-01", "2024-05-31"}, {1}},
      {{"nobody"}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ids(c.filter), c.ids)
        << c.filter.customer.toStdString() << "/" << c.filter.product.toStdString() << "/"
        << c.filter.from_date.toStdString();
  }
}

// With two rows a batch, the second case gives 2, 5 and then 4, 1. The cursor after the first
// batch is sale 5, which shares its second with sale 4, so a cursor on the date alone would lose
// or repeat a row.
TEST_F(SalesLogRowsTest, BatchesTogetherGiveEveryRowOnce) {
  const struct {
    SalesLogFilter filter;
    QList<qint64> ids;
  } cases[] = {
      {{}, {3, 2, 5, 4, 1}},
      {{"", "", "2024-05-01", "2024-05-31"}, {2, 5, 4, 1}},
  };
  for (const auto& c : cases) {
    std::optional<SalesLogCursor> after;
    QList<qint64> seen;
    // The limit on rounds ends the loop even if the cursor stops advancing; the comparison after
    // it then fails instead of the test hanging.
    for (int round = 0; round < 10; ++round) {
      const auto batch = load_sales_log_rows(conn(), c.filter, after, 2);
      if (batch.empty()) break;
      for (const auto& r : batch) seen << r.id;
      after = SalesLogCursor{batch.back().date, batch.back().id};
    }
    EXPECT_EQ(seen, c.ids) << c.filter.from_date.toStdString();
  }
}

// The cursor's date takes the place of the filter's end date as upper bound, so the index search
// starts at the cursor instead of passing again over the newer rows already shown. A TEMP B-TREE
// in the plan would mean a separate sort.
TEST_F(SalesLogRowsTest, ALaterBatchWalksTheDateIndexFromWhereTheLastStopped) {
  const Statement st = sales_log_query({"", "", "2024-05-01", "2024-05-31"},
                                       SalesLogCursor{"2024-05-10 09:00:00", 5}, 200);
  EXPECT_EQ(st.params.mid(0, 2), (db::Params{"2024-05-01 00:00:00", "2024-05-10 09:00:00"}));
  QStringList plan;
  for (const auto& r : conn().execute("EXPLAIN QUERY PLAN " + st.sql, st.params)) {
    plan << r.text(3);
  }
  EXPECT_EQ(plan.filter("idx_sales_date").size(), 1) << plan.join("\n").toStdString();
  EXPECT_EQ(plan.filter("TEMP B-TREE").size(), 0) << "newest first straight from the index";
}

// The added sale becomes row 6, and the first sale is then renumbered to 57 so that its invoice
// number cannot be mistaken for a position in the list.
TEST_F(SalesLogRowsTest, CellTexts) {
  set_language("en");
  add_sale({"Dan", "2024-05-02 10:00:00", 1500.0, 0.0, 1500.0, -3.0, "computer", QVariant()});
  conn().execute("UPDATE sales_transactions SET id = 57 WHERE id = 1");
  conn().commit();
  std::map<qint64, SalesLogCells> cells;
  for (const auto& r : load_sales_log_rows(conn(), {})) cells[r.id] = sales_log_cells(r);
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[57].invoice_no, "#57");
  EXPECT_EQ(cells[57].user, "Computer\n(Sam)");
  EXPECT_EQ(cells[57].datetime, "2024-05-01 08:00:00");
  EXPECT_EQ(cells[2].user, "-") << "no device";
  EXPECT_EQ(cells[2].remaining, "15.00");
  EXPECT_TRUE(cells[2].remaining_red);
  EXPECT_EQ(cells[3].user, "Phone") << "a device without a seller's name";
  EXPECT_EQ(cells[3].remaining, "0.00") << "NULL as 0";
  EXPECT_FALSE(cells[3].remaining_red);
  EXPECT_EQ(cells[6].user, "Computer");
  EXPECT_EQ(cells[6].total, "1,500.00");
  EXPECT_EQ(cells[6].remaining, "-3.00");
  EXPECT_FALSE(cells[6].remaining_red) << "negative is black";
  EXPECT_EQ(user_cell_text("Computer", "Ali"), "-") << "the device type is compared exactly";
}

// A default account's stored Arabic name, as the seller of a sale, reads in the interface
// language; another name stays as it was typed.
TEST_F(SalesLogRowsTest, TheSellersDefaultNameIsShownInTheInterfaceLanguage) {
  const struct {
    const char* lang;
    const char* admin;
    const char* named;
  } cases[] = {{"fr", "Ordinateur\n(Directeur Général)", "Ordinateur\n(سارة)"},
               {"en", "Computer\n(General Manager)", "Computer\n(سارة)"},
               {"ar", "الكمبيوتر\n(المدير العام)", "الكمبيوتر\n(سارة)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    set_language(c.lang);
    EXPECT_EQ(user_cell_text("computer", QString::fromUtf8("المدير العام")),
              QString::fromUtf8(c.admin));
    EXPECT_EQ(user_cell_text("computer", QString::fromUtf8("سارة")), QString::fromUtf8(c.named));
  }
}

// Minutes count down from 59, so the order of insertion is also newest first and both lists match
// index by index. Each expected text is made on its own, so a user cell carried over from a
// neighbouring row would show as a difference.
TEST_F(SalesLogRowsTest, EachRowGetsItsOwnUserCellWhenSellersAndDevicesRepeat) {
  set_language("en");
  // Newest first: alternating sellers, a device change under one seller, and more sellers than
  // a batch keeps decoded.
  struct Sale {
    const char* device;
    const char* seller;
  };
  const Sale sales[] = {{"computer", "Sam"}, {"computer", "Ali"}, {"computer", "Sam"},
                        {"phone", "Sam"},    {"phone", "Sam"},    {"computer", "Sam"},
                        {"computer", "a"},   {"computer", "b"},   {"computer", "c"},
                        {"computer", "d"},   {"computer", "e"},   {"computer", "f"},
                        {"computer", "g"},   {"computer", "h"},   {"computer", "Ali"}};
  QStringList expected;
  int minute = 59;
  for (const Sale& s : sales) {
    add_sale({"Eve", QStringLiteral("2025-01-01 10:%1:00").arg(minute--), 1.0, 1.0, 0.0, 0.0,
              s.device, s.seller});
    expected << user_cell_text(s.device, s.seller);
  }
  SalesLogFilter f;
  f.customer = "Eve";
  QStringList users;
  for (const auto& r : load_sales_log_rows(conn(), f)) users << r.user_text;
  EXPECT_EQ(users, expected);
  // Literal texts guard against both lists being wrong in the same way, such as "-" throughout.
  EXPECT_EQ(users[1], "Computer\n(Ali)");
  EXPECT_EQ(users[3], "Phone\n(Sam)");
}

// The July date puts this sale ahead of the fixture's, which makes it the front row. The second
// check rules out a translation that merely equals the stored name.
TEST_F(SalesLogRowsTest, SeededCustomerNamesShowInTheInterfaceLanguage) {
  set_language("fr");
  add_sale({QString::fromUtf8("العميل النقدي"), "2024-07-01 10:00:00"});
  const auto rows = load_sales_log_rows(conn(), {});
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(sales_log_cells(rows.front()).customer, translator().get("cash_customer"));
  EXPECT_NE(sales_log_cells(rows.front()).customer, QString::fromUtf8("العميل النقدي"));
}

}  // namespace
}  // namespace pos::customers

// Profit per customer, product and category from real sales: the line rule (barcode, name, name
// without its bracket, unknown product, NULL cost, carton lines), unreadable records, the
// period's returns, labels and order.
#include "reports/logic/profit_report.h"

#include <string>
#include <vector>

#include "report_fixture_rows.h"
#include "reports/logic/line_profit.h"

namespace pos::test {
namespace {

using reports::GroupedRows;
using reports::ProfitGrouping;

const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

class ProfitReportTest : public ReportRowsTest {
 protected:
  void SetUp() override {
    run("INSERT INTO categories (id, name) VALUES (1, 'Drinks'), (2, 'Food')");
  }
  static GroupedRows rows(ProfitGrouping g, const QString& filter = "crm_filter_all",
                          const QString& from = {}, const QString& to = {}) {
    auto conn = connect_db();
    return reports::profit_rows(conn, reports::profit_period({filter, from, to}, kNow), g);
  }
};

TEST_F(ProfitReportTest, ALineCostsItsQuantityTimesItsProductsCurrentCost) {
  product("111", "Cola", 100, 1, "كرتون|12");
  product("222", "Bread", QVariant(), 2);
  product("333", "Renamed now", 10, 2);
  struct Case {
    const char* line;
    const char* product_group;
    const char* category;
    double profit;
  };
  const Case cases[] = {
      // By barcode.
      {"Cola#3#150#450#111", "Cola", "Drinks", 450 - 3 * 100},
      // By name, then by the name without its bracket; a carton is 12 pieces of Cola.
      {"Cola#1#150#150", "Cola", "Drinks", 150 - 100},
      {"Cola (كرتون)#2#1500#3000", "Cola (كرتون)", "Drinks", 3000 - 2 * 12 * 100},
      // The barcode wins over a changed name; the group keeps the name on the line.
      {"Old name#2#20#40#333", "Old name", "Food", 40 - 2 * 10},
      // Unknown product: all profit, no category.
      {"Ghost#2#5#10", "Ghost", "بدون فئة", 10},
      // NULL cost: all profit.
      {"Bread#4#5#20", "Bread", "Food", 20},
  };
  for (const Case& c : cases) {
    run("DELETE FROM sales_transactions");
    sale("Ali", QString::fromUtf8(c.line));
    EXPECT_EQ(rows(ProfitGrouping::customer), (GroupedRows{{"Ali", c.profit}})) << c.line;
    EXPECT_EQ(rows(ProfitGrouping::product),
              (GroupedRows{{QString::fromUtf8(c.product_group), c.profit}}))
        << c.line;
    EXPECT_EQ(rows(ProfitGrouping::category),
              (GroupedRows{{QString::fromUtf8(c.category), c.profit}}))
        << c.line;
  }
}

// Lines and returns are matched once per distinct (name, barcode) within a report: keys that
// share a name or cross a name with a barcode must each find their own product.
TEST_F(ProfitReportTest, EachDistinctLineFindsItsOwnProduct) {
  product("111", "كولا", 10, 1, "كرتون|12", "Cola");
  product("222", "111", 3, 2);
  const qint64 s = sale("Ali",
                        "كولا#1#15#15#111 | كولا (كرتون)#1#150#150#111 | "
                        // The English name of a carton product is one piece, here too.
                        "Cola#2#15#30#111 | "
                        // No barcode: the product named "111".
                        "111#1#5#5");
  // A return's name is tried as a barcode first: the carton product.
  sales_return(s, "111", 1, 15);
  EXPECT_EQ(rows(ProfitGrouping::product), (GroupedRows{{"كولا (كرتون)", 150 - 12 * 10},
                                                        {"Cola", 30 - 2 * 10},
                                                        {"كولا", 15 - 10},
                                                        {"111", (5 - 3) - (15 - 10)}}));
  EXPECT_EQ(rows(ProfitGrouping::category),
            (GroupedRows{{"Drinks", 5 + 30 + 10 - 5}, {"Food", 5 - 3}}));
}

TEST_F(ProfitReportTest, ACartonOfAProductWithoutUnitCostsOnePieceEach) {
  product("", "Cola", 100, 1);
  sale("Ali", "Cola (carton)#2#150#300");
  EXPECT_EQ(rows(ProfitGrouping::product), (GroupedRows{{"Cola (carton)", 100}}));
}

TEST_F(ProfitReportTest, UnreadableRecordsAddNothingAndTheRestStillCounts) {
  product("1", "Tea", 1);
  struct Case {
    const char* items;
    double profit;
  };
  const Case cases[] = {
      {"Tea#2#5", 0},                              // three fields
      {"Tea#x#5#10", 0},                           // quantity not a number
      {"Tea#2#5#ten", 0},                          // total not a number
      {"no hash here | Tea#2#5#10", 8},            // a record without "#"
      {"Tea#2#5#10|Tea#1#5#5", 8 + 4},             // bare "|"
      {"  Tea#2#5#10  |   Tea # 1 # 5 # 5 ", 12},  // white space around "|" and fields
      {"Tea#2#x#10", 8},                           // the unit price is not read
      {"Ta\\#x#1#5#5", 5},                         // an escaped "#" in the name
  };
  for (const Case& c : cases) {
    run("DELETE FROM sales_transactions");
    sale("Ali", QString::fromUtf8(c.items));
    const GroupedRows got = rows(ProfitGrouping::customer);
    EXPECT_EQ(got, (GroupedRows{{"Ali", c.profit}})) << c.items;
  }
  // An empty or NULL text is no sale line at all: no group.
  run("DELETE FROM sales_transactions");
  sale("Ali", "");
  sale(QVariant(), QString());
  EXPECT_TRUE(rows(ProfitGrouping::customer).empty());
}

TEST_F(ProfitReportTest, EscapedFieldsReadBackAsWritten) {
  std::vector<std::string> names;
  reports::each_sold_record("A\\|B#1#2#3 | C\\\\#1#1#1#\\#9", [&](const reports::SoldRecord& r) {
    names.emplace_back(r.name);
    names.emplace_back(r.barcode);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"A|B", "", "C\\", "#9"}));
}

TEST_F(ProfitReportTest, RecordsAreCutAtTheirMarksAndBlanks) {
  struct Case {
    const char* items;
    std::vector<std::string> read;  // name, quantity, total, barcode of each record read
  };
  const Case cases[] = {
      {"Tea#2#5#10", {"Tea", "2", "10", ""}},
      {"Tea#2#5#10#77", {"Tea", "2", "10", "77"}},
      // Only the fifth field is the barcode; a sixth is not read.
      {"Tea#2#5#10#77#old#x", {"Tea", "2", "10", "77"}},
      {"Tea#2#5#10#", {"Tea", "2", "10", ""}},
      // Blanks around a record go; inside it, only the name is trimmed.
      {" \t Tea #2#5#10#  77 \r\n", {"Tea", "2", "10", "  77"}},
      {"\vTea#1#1#1\f|\fCake#3#2#6#9\v", {"Tea", "1", "1", "", "Cake", "3", "6", "9"}},
      // Empty and blank records between bars are skipped.
      {"| |Tea#1#1#1||  |", {"Tea", "1", "1", ""}},
      {"#1#1#1", {"", "1", "1", ""}},
      {"Tea#1#1", {}},
      {"Tea", {}},
      {"   ", {}},
      // A "\\" at the very end is kept as it is.
      {"Tea#1#1#1#7\\", {"Tea", "1", "1", "7\\"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> read;
    reports::each_sold_record(c.items, [&](const reports::SoldRecord& r) {
      read.emplace_back(r.name);
      read.push_back(QString::number(r.quantity).toStdString());
      read.push_back(QString::number(r.total).toStdString());
      read.emplace_back(r.barcode);
    });
    EXPECT_EQ(read, c.read) << c.items;
  }
}

TEST(LineKeyTest, PairsAreToldApartByEveryByteAndTheirSplit) {
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"", ""}, {"ab", "c"}, {"a", "bc"}, {"abc", ""}, {"", "abc"}, {"منتج", "٦١٣"}};
  // Every length up to 24 bytes, differing only in the last byte or only in the first.
  for (size_t n = 1; n <= 24; ++n) {
    std::string s(n, 'k');
    for (const char c : {'x', 'y'}) {
      s.back() = c;
      pairs.emplace_back(s, "");
      pairs.emplace_back("7", s);
      s.front() = c;
      pairs.emplace_back(s, s);
    }
  }
  reports::ByLinePair<int> index;
  const auto find = [&](const std::string& first, const std::string& second) {
    const auto it = index.find(reports::LinePair(first, second));
    return it == index.end() ? -1 : it->second;
  };
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_TRUE(index.emplace(pairs[i], static_cast<int>(i)).second)
        << pairs[i].first << "/" << pairs[i].second;
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [first, second] = pairs[i];
    EXPECT_EQ(find(first, second), static_cast<int>(i)) << first << "/" << second;
    EXPECT_EQ(find(first + "z", second), -1) << first << "/" << second;
  }
  EXPECT_EQ(index.size(), pairs.size());
}

// The line tables hash a barcode with the name's length only, so pairs of one barcode and names
// of one length share a hash: each must still be its own entry, found by views of other bytes.
TEST(LineKeyTest, LineTablesTellApartPairsThatShareAHash) {
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"ab", "613"}, {"ba", "613"},   {"ab", "614"},   {"abc", "613"},
      {"a", "bc"},   {"ab", "c"},     {"abc", ""},     {"", "abc"},
      {"", ""},      {"منتج", "613"}, {"منته", "613"}, {"ab", "613 "}};
  reports::ByLinePair<size_t> table;
  reports::reserve_line_pairs(table, 2);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const size_t got =
        reports::at_line_pair(table, {pairs[i].first, pairs[i].second}, [&] { return i; });
    EXPECT_EQ(got, i) << pairs[i].first << "/" << pairs[i].second;
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    // Other storage, the same bytes: found, not made again.
    const std::string name = pairs[i].first;
    const std::string barcode = pairs[i].second;
    const size_t got = reports::at_line_pair(table, {name, barcode}, [] { return size_t{999}; });
    EXPECT_EQ(got, i) << name << "/" << barcode;
  }
  EXPECT_EQ(table.size(), pairs.size());
}

TEST_F(ProfitReportTest, ReturnsOfThePeriodTakeBackTheirProfit) {
  product("111", "Cola", 100, 1);
  const qint64 s = sale("Ali", "Cola#3#150#450#111");
  // Returned by barcode text and by name; the one of last month is not in "Month".
  sales_return(s, "111", 1, 150);
  sales_return(s, "Cola", 1, 150, "2024-02-28 10:00:00");
  const GroupedRows month = rows(ProfitGrouping::customer, "crm_filter_month");
  EXPECT_EQ(month, (GroupedRows{{"Ali", (450 - 300) - (150 - 100)}}));
  // All time: both returns, each 150 - 100; a return from a deleted sale lands on the cash
  // customer.
  sales_return(999, "Cola", 1, 120);
  EXPECT_EQ(rows(ProfitGrouping::customer),
            (GroupedRows{{"Ali", 150 - 50 - 50}, {"العميل النقدي", -(120 - 100)}}));
  EXPECT_EQ(rows(ProfitGrouping::category), (GroupedRows{{"Drinks", 150 - 50 - 50 - 20}}));
  // By product the returns' names are the groups: the one by barcode text stands apart.
  EXPECT_EQ(rows(ProfitGrouping::product), (GroupedRows{{"Cola", 150 - 50 - 20}, {"111", -50}}));
}

// By product, a carton line's row reads as its receipt did in the interface language.
TEST_F(ProfitReportTest, ACartonLineShowsItsUnitInTheInterfaceLanguage) {
  product("1", "Water", 1, 1, "كرتون|12");
  sale("", "Water (كرتون)#1#20#20#1 | Water#2#2#4#1");
  struct Case {
    const char* language;
    GroupedRows rows;
  };
  const Case cases[] = {
      {"en", {{"Water (Carton)", 8}, {"Water", 2}}},
      {"ar", {{"Water (كرتون)", 8}, {"Water", 2}}},
  };
  for (const Case& c : cases) {
    LanguageGuard lang(QString::fromLatin1(c.language));
    EXPECT_EQ(rows(ProfitGrouping::product), c.rows) << c.language;
  }
}

// On Arabic screens too, a line under the English name of a product with cartons is one piece of
// it, though that name ends in brackets of its own: the translations of the products with cartons
// are read although names show untranslated.
TEST_F(ProfitReportTest, ALineUnderACartonProductsEnglishNameIsOnePieceOnArabicScreens) {
  product("7", "كولا", 2, 1, "كرتون|6", "Cola (1L)");
  sale("", "Cola (1L)#1#5#5#7");
  LanguageGuard arabic("ar");
  EXPECT_EQ(rows(ProfitGrouping::product), (GroupedRows{{"Cola (1L)", 5 - 2}}));
  EXPECT_EQ(rows(ProfitGrouping::category), (GroupedRows{{"Drinks", 5 - 2}}));
}

TEST_F(ProfitReportTest, LabelsOrderAndPeriods) {
  product("1", "شاي", 1, 1, {}, "Tea");
  sale("", "شاي#1#3#3");
  sale("العميل النقدي", "شاي#1#3#3");
  sale("Zoe", "شاي#1#0#0", "2024-03-09 09:00:00");
  sale("Sam", "شاي#1#0#0", "2024-03-09 10:00:00");
  sale("Loss", "شاي#2#0#0", "2024-03-01 10:00:00");
  sale("Future", "شاي#1#11#11", "2024-04-01 10:00:00");
  {
    LanguageGuard en("en");
    // No customer and the seeded cash customer are one group; equal totals keep their first
    // sale's order; a loss comes last.
    EXPECT_EQ(rows(ProfitGrouping::customer, "crm_filter_all"),
              (GroupedRows{
                  {"Future", 10}, {"Cash Customer", 4}, {"Zoe", -1}, {"Sam", -1}, {"Loss", -2}}));
    EXPECT_EQ(rows(ProfitGrouping::product, "crm_filter_all"), (GroupedRows{{"Tea", 10}}));
    // A button's caption is no period, in any language: every sale.
    EXPECT_EQ(rows(ProfitGrouping::product, "اليوم"), (GroupedRows{{"Tea", 10}}));
  }
  struct Case {
    QString filter, from, to;
    std::vector<QString> customers;
  };
  const Case cases[] = {
      {"crm_filter_today", {}, {}, {"العميل النقدي"}},
      {"crm_filter_yesterday", {}, {}, {"Zoe", "Sam"}},
      // Eight days up to today, with no upper bound.
      {"crm_filter_week", {}, {}, {"Future", "العميل النقدي", "Zoe", "Sam"}},
      {"custom", "2024-03-09", "2024-03-09", {"Zoe", "Sam"}},
      {"custom", "2024-03-10", "2024-03-01", {}},
      {"custom", "2024-03-09", "", {"Future", "العميل النقدي", "Zoe", "Sam", "Loss"}},
  };
  for (const Case& c : cases) {
    std::vector<QString> got;
    for (const auto& r : rows(ProfitGrouping::customer, c.filter, c.from, c.to))
      got.push_back(r.label);
    EXPECT_EQ(got, c.customers) << c.filter.toStdString() << c.from.toStdString();
  }
}

}  // namespace
}  // namespace pos::test

// The stock value per product: cost or price times stock, empty values as 0, negatives after
// the zeros, the table's order among equals, and translated names by the first of a name.
#include "reports/logic/inventory_report.h"

#include "report_fixture_rows.h"

namespace pos::test {
namespace {

using reports::GroupedRows;
using reports::InventoryValuation;

// Checks the stock valuation list by inserting products with chosen stock, cost and price and
// comparing the ordered rows for one valuation. The class extends the shared report fixture with
// an insert for those columns and a reader that opens its own connection. Products are stored
// first and read afterwards, and their insertion order matters because equal values keep it.
class InventoryReportTest : public ReportRowsTest {
 protected:
  static GroupedRows rows(InventoryValuation v) {
    auto conn = connect_db();
    return reports::inventory_rows(conn, v);
  }
  static void stock(const QString& barcode, const QString& name, const QVariant& qty,
                    const QVariant& cost, const QVariant& price, const QVariant& name_en = {}) {
    run("INSERT INTO products (barcode, name, stock, cost, price, name_en) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        {barcode, name, qty, cost, price, name_en});
  }
};

TEST_F(InventoryReportTest, ValuesAtCostOrPriceLargestFirst) {
  stock("1", "Zero", 0, 100, 100);
  stock("2", "Cola", 10, 150, 200);
  stock("3", "Minus", -3, 100, 50);
  stock("4", "NoStock", QVariant(), 100, 100);
  stock("5", "NoCost", 4, QVariant(), 10);
  stock("6", "Tea", 2, 300, 100);
  struct Case {
    InventoryValuation valuation;
    GroupedRows expected;
  };
  // At cost, Cola is 10 x 150 = 1500 and Minus is -3 x 100 = -300, which sorts below the zeros. A
  // NULL stock or cost makes the value 0 but keeps the row; at sale price NoCost is worth 4 x 10 =
  // 40.
  const Case cases[] = {
      {InventoryValuation::purchase,
       {{"Cola", 1500}, {"Tea", 600}, {"Zero", 0}, {"NoStock", 0}, {"NoCost", 0}, {"Minus", -300}}},
      {InventoryValuation::sale,
       {{"Cola", 2000},
        {"Tea", 200},
        {"NoCost", 40},
        {"Zero", 0},
        {"NoStock", 0},
        {"Minus", -150}}},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(c.valuation), c.expected);
}

TEST_F(InventoryReportTest, NamesFollowTheLanguageByTheFirstProductOfAName) {
  stock("1", "شاي", 1, 5, 5, "Tea");
  stock("2", "شاي", 1, 9, 9, "Other tea");
  stock("3", "قهوة", 1, 1, 1);
  // Unlike the grouped reports, products that share a name are not merged: 9 and 5 stay two rows,
  // and in English both read "Tea", never "Other tea".
  EXPECT_EQ(rows(InventoryValuation::purchase), (GroupedRows{{"شاي", 9}, {"شاي", 5}, {"قهوة", 1}}));
  LanguageGuard en("en");
  EXPECT_EQ(rows(InventoryValuation::purchase), (GroupedRows{{"Tea", 9}, {"Tea", 5}, {"قهوة", 1}}));
}

TEST_F(InventoryReportTest, NoProductsGiveNoRows) {
  EXPECT_TRUE(rows(InventoryValuation::sale).empty());
}

}  // namespace
}  // namespace pos::test

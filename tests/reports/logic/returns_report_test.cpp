// The returns list from real rows: newest first, customers of present and deleted sales, names
// in the interface language, the cell texts and the column order of each language.
#include "reports/logic/returns_report.h"

#include "core/format.h"
#include "report_fixture_rows.h"

namespace pos::test {
namespace {

using reports::ReturnRow;

class ReturnsReportTest : public ReportRowsTest {
 protected:
  // Reads through a new connection on each call, and in the language set at that moment, so a
  // guard must be in place before the call.
  static std::vector<ReturnRow> rows() {
    auto conn = connect_db();
    return reports::returns_rows(conn);
  }
};

// The rows go in out of date order, so the expected lists prove the sorting: 11 March, then
// 12:00:01 and 12:00:00 on 10 March, then 1 March. The cash customer is reached in three ways: a
// deleted sale, the stored cash name and an empty name.
TEST_F(ReturnsReportTest, NewestFirstWithTheCustomerOfEachSale) {
  product("1", "شاي", 1, {}, {}, "Tea");
  const qint64 ali = sale("Ali", "");
  const qint64 cash = sale("العميل النقدي", "");
  const qint64 nobody = sale("", "");
  sales_return(ali, "شاي", 3, 1250, "2024-03-10 12:00:00", "تالف");
  sales_return(cash, "Gone product", 1, 5, "2024-03-10 12:00:01");
  sales_return(nobody, "شاي", 1, 5, "2024-03-01 08:00:00");
  // The NULL total must not drop the row either: four rows are expected below.
  sales_return(57, "شاي", 2.5, QVariant(), "2024-03-11 08:00:00");  // its sale was deleted
  struct Case {
    const char* lang;
    std::vector<QString> customers;
    std::vector<QString> products;
  };
  const Case cases[] = {
      {"ar",
       {"العميل النقدي", "العميل النقدي", "Ali", "العميل النقدي"},
       {"شاي", "Gone product", "شاي", "شاي"}},
      {"en",
       {"Cash Customer", "Cash Customer", "Ali", "Cash Customer"},
       {"Tea", "Gone product", "Tea", "Tea"}},
  };
  for (const Case& c : cases) {
    LanguageGuard lang(c.lang);
    const auto got = rows();
    // Stops the test here on a wrong count, because got[0] is read further down and an empty list
    // has no such element.
    ASSERT_EQ(got.size(), 4u);
    std::vector<QString> customers, products;
    for (const ReturnRow& r : got) {
      customers.push_back(r.customer);
      products.push_back(r.product);
    }
    EXPECT_EQ(customers, c.customers) << c.lang;
    EXPECT_EQ(products, c.products) << c.lang;
    EXPECT_EQ(got[0].sale_id, 57);
  }
}

// A returned carton line shows its unit in the interface language, as its receipt printed it:
// a built-in unit as the text tables say it, another by the product's own translation; the
// stored line keeps its stored form.
TEST_F(ReturnsReportTest, ACartonLineShowsItsUnitAsTheReceiptPrintedIt) {
  product("1", "Mineral water", 20, {}, "كرتون|12");
  product("2", "Juice", 30, {}, "علبة|6");
  // The product helper has no arguments for unit translations, so they are added afterwards.
  run("UPDATE products SET unit_en = 'Box', unit_fr = 'Boîte' WHERE barcode = '2'");
  const qint64 id = sale("Ali", "");
  // The three dates lie one second apart to fix the order of the expected lists.
  sales_return(id, "Mineral water (كرتون)", 1, 240, "2024-03-10 12:00:02");
  sales_return(id, "Juice (علبة)", 1, 180, "2024-03-10 12:00:01");
  sales_return(id, "Mineral water", 2, 40, "2024-03-10 12:00:00");
  struct Case {
    const char* lang;
    std::vector<QString> products;
  };
  const Case cases[] = {
      {"en", {"Mineral water (Carton)", "Juice (Box)", "Mineral water"}},
      {"fr", {"Mineral water (Carton)", "Juice (Boîte)", "Mineral water"}},
      {"ar", {"Mineral water (كرتون)", "Juice (علبة)", "Mineral water"}},
  };
  for (const Case& c : cases) {
    LanguageGuard lang(c.lang);
    std::vector<QString> products;
    for (const ReturnRow& r : rows()) products.push_back(r.product);
    EXPECT_EQ(products, c.products) << c.lang;
  }
  // Picks the 12:00:02 line, the newest, and checks that showing it in three languages left the
  // stored name alone.
  EXPECT_EQ(connect_db()
                .scalar("SELECT product_name FROM sales_returns ORDER BY date DESC LIMIT 1")
                .toString(),
            "Mineral water (كرتون)");
}

// Works on a row filled in by hand; each case changes only the quantity and the total, and the
// other fields keep the values set here.
TEST_F(ReturnsReportTest, CellTexts) {
  ReturnRow r;
  r.sale_id = 57;
  r.date = "2024-03-10 12:00:00";
  r.reason = "تالف";
  r.product = "Tea";
  r.customer = "Ali";
  struct Case {
    // A missing quantity must give an empty cell, whereas a total of 0 still shows as "0.00".
    std::optional<double> qty;
    double total;
    const char* key;
    QString text;
  };
  const Case cases[] = {
      {3.0, 1250, "qty", "3.0"},        {2.5, 0, "qty", "2.5"},       {std::nullopt, 0, "qty", ""},
      {3.0, 1250, "total", "1,250.00"}, {3.0, 0, "total", "0.00"},    {3.0, 0, "inv_id", "#57"},
      {3.0, 0, "date", r.date},         {3.0, 0, "reason", r.reason}, {3.0, 0, "product", "Tea"},
      {3.0, 0, "customer", "Ali"},
  };
  for (const Case& c : cases) {
    r.quantity = c.qty;
    r.total = c.total;
    EXPECT_EQ(reports::returns_cell(r, c.key), c.text) << c.key;
  }
}

TEST_F(ReturnsReportTest, ColumnsRunFromTheInvoiceNumberAtTheReadingStart) {
  // The order for is_ltr false, with the invoice number last; the left-to-right order must be its
  // exact reverse.
  const std::vector<std::string> rtl = {"date",    "reason",   "total", "qty",
                                        "product", "customer", "inv_id"};
  for (const bool is_ltr : {false, true}) {
    std::vector<std::string> keys;
    // Copied into strings so that the lists are compared by content.
    for (const auto& c : reports::returns_columns(is_ltr)) keys.emplace_back(c.key);
    std::vector<std::string> expected = rtl;
    if (is_ltr) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected) << is_ltr;
  }
}

// The fixture's folder is new for each test, so no return from another test can be found here.
TEST_F(ReturnsReportTest, NoReturnsNoRows) { EXPECT_TRUE(rows().empty()); }

}  // namespace
}  // namespace pos::test

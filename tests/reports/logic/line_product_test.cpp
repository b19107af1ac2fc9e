// Which product a sold line belongs to, asked of the places that need to know: "By Category",
// the profit figures, the sale's details card and the stock a correction of the sale moves. One
// line has one product wherever it is read.
#include <gtest/gtest.h>

#include "core/db.h"
#include "core/qstring_printer.h"
#include "reports/logic/grouped_reports.h"
#include "reports/logic/profit_report.h"
#include "sales/logic/sale_correction.h"
#include "sales/logic/sale_details.h"
#include "support/db_rows.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

class LineProductTest : public ::testing::Test, public DbRows {
 protected:
  void SetUp() override {
    exec("INSERT INTO categories (id, name) VALUES (1, 'Drinks'), (2, 'Snacks')");
    // Two products share "Cola"; a third, without a category, may stand on a "Cola" line by its
    // barcode.
    exec(
        "INSERT INTO products (barcode, name, name_en, cost, category_id) VALUES "
        "('613', 'Cola', 'Cola one', 2, 1), ('614', 'Cola', 'Cola two', 3, 2), "
        "('800', 'Loose', 'Loose bag', 1, NULL)");
  }

  TempProgramDir dir;
  LanguageGuard english{QStringLiteral("en")};
};

TEST_F(LineProductTest, ALineBelongsToOneProductInEveryReportAndOnItsCard) {
  struct Case {
    const char* what;
    const char* record;  // the sale's one stored line
    const char* category;
    double profit;  // 10 less 2 x the product's cost
    const char* card_name;
    const char* moved;  // the product whose stock a correction moves; none: no product
  };
  const Case cases[] = {
      {"its barcode before its name", "Cola#2#5#10#613", "Drinks", 6, "Cola one", "613"},
      {"the last product of its name", "Cola#2#5#10", "Snacks", 4, "Cola two", "614"},
      {"the barcode's product, category or none", "Cola#2#5#10#800", "No Category", 8, "Cola",
       "800"},
      // The card shows the carton in the interface language.
      {"its name without the unit", "Cola (كرتون)#2#5#10", "Snacks", 4, "Cola (Carton)", "614"},
      {"no product", "Tea#2#5#10", "No Category", 10, "Tea", nullptr},
  };
  const reports::ReportPeriod sales_period =
      reports::report_period("crm_filter_all", "", "", kNow, reports::PeriodForm::sale_date);
  const reports::ReportPeriod profit_period =
      reports::profit_period({"crm_filter_all", "", ""}, kNow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM sales_transactions");
    exec(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, items_detail, date) "
        "VALUES (1, '', 10, ?, '2024-03-10 09:00:00')",
        {QString::fromUtf8(c.record)});
    auto conn = connect_db();
    const reports::GroupedRows by_category = reports::sales_by_category(conn, sales_period);
    ASSERT_EQ(by_category.size(), 1u);
    EXPECT_EQ(by_category[0].label, QString::fromUtf8(c.category));
    const reports::GroupedRows profit =
        reports::profit_rows(conn, profit_period, reports::ProfitGrouping::category);
    ASSERT_EQ(profit.size(), 1u);
    EXPECT_EQ(profit[0].label, QString::fromUtf8(c.category));
    EXPECT_DOUBLE_EQ(profit[0].amount, c.profit);
    auto sale = sales::load_sale_details(conn, 1);
    ASSERT_TRUE(sale);
    sales::show_product_names(conn, sale->lines);
    ASSERT_EQ(sale->lines.size(), 1u);
    EXPECT_EQ(sale->lines[0].name, QString::fromUtf8(c.card_name));

    // One more sold: the stock of that product, and of no other, goes down by one.
    exec("UPDATE products SET stock = 10");
    const auto loaded = sales::load_sale_for_edit(conn, 1);
    ASSERT_TRUE(loaded.sale);
    const auto corrected = sales::save_sale_correction(
        [] { return connect_db(); }, {*loaded.sale, {{0, "3", "5"}}, "15", "Amina"});
    ASSERT_FALSE(corrected.refusal);
    for (const char* barcode : {"613", "614", "800"}) {
      const bool moved = c.moved && QLatin1String(c.moved) == QLatin1String(barcode);
      EXPECT_EQ(value("SELECT stock FROM products WHERE barcode = ?", {barcode}).toDouble(),
                moved ? 9 : 10)
          << barcode;
    }
  }
}

}  // namespace
}  // namespace pos::test

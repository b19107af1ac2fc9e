// A saved sale read back for its details card and its reprints.
#include "sales/logic/sale_details.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "platform/logic/print_recording.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"
#include "support/temp_program_dir.h"

namespace pos::sales {
namespace {

TEST(SaleDetailLines, RecordsThatReadAndRecordsLeftOut) {
  struct Case {
    const char* stored;
    std::vector<std::pair<QString, double>> names_totals;
  };
  const Case cases[] = {
      {"", {}},
      {"Tea#2#150#300#A1 | Sugar#1.5#100#150", {{"Tea", 300}, {"Sugar", 150}}},
      // Without a stored total the line is quantity x price.
      {"Tea#2#150", {{"Tea", 300}}},
      // Too few fields, or numbers that do not read, are left out; the rest stays.
      {"Tea#2 | Bad#x#10#10 | Milk#3#10#30", {{"Milk", 30}}},
      // Older rows joined by a bare bar.
      {"Tea#2#150#300|Milk#1#10#10", {{"Tea", 300}, {"Milk", 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const auto lines = detail_lines(QString::fromUtf8(c.stored));
    ASSERT_EQ(lines.size(), c.names_totals.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].name, c.names_totals[i].first);
      EXPECT_DOUBLE_EQ(lines[i].line_total, c.names_totals[i].second);
    }
  }
  const auto one = detail_lines("Tea#2.0#150#300#A1");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].qty_text, "2.0");
  EXPECT_EQ(one[0].barcode, "A1");
}

TEST(SaleDetails, SummaryAndReprintFollowTheStoredRow) {
  test::TempProgramDir dir;
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO customers (name, debt, address, commercial_register_no, tax_id_no, "
        "statistical_id_no) VALUES ('Ali', 900, 'Oran', 'RC1', 'NIF1', 'NIS1'), "
        "('', 0, '', 'RC-NONE', '', '')");
    c.execute(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date, customer_debt_after) VALUES "
        "(7, 'Ali', 450, 150, 300, 'آجل', 'Tea#2#150#300#A1 | Sugar#1#150#150', "
        "'2024-05-01 10:00:00', 900)");
    c.execute(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
        "remaining_debt, items_detail, date) VALUES (8, '', 100, NULL, NULL, '', "
        "'2024-05-02 10:00:00')");
    c.commit();
  }
  auto conn = connect_db();
  EXPECT_FALSE(load_sale_details(conn, 99));

  const auto sale = load_sale_details(conn, 7);
  ASSERT_TRUE(sale);
  EXPECT_DOUBLE_EQ(sale->previous_debt(), 600);  // 900 after, less this sale's 300 unpaid
  const printing::InvoiceSale out = details_invoice_sale(conn, *sale, "Ali (shown)");
  EXPECT_EQ(out.id, "7");
  EXPECT_EQ(out.customer.name, "Ali (shown)");
  EXPECT_EQ(out.customer.rc, "RC1");
  EXPECT_EQ(out.customer.nis, "NIS1");
  EXPECT_EQ(out.customer.address, "Oran");
  ASSERT_EQ(out.lines.size(), 2u);
  EXPECT_EQ(out.lines[0].barcode, "A1");
  EXPECT_DOUBLE_EQ(out.totals.total, 450);
  // The debts of the day of the sale, as the details card shows them.
  EXPECT_DOUBLE_EQ(out.totals.previous_debt, 600);
  EXPECT_DOUBLE_EQ(out.totals.remaining, 900);
  EXPECT_EQ(out.payment_label, "آجل");

  // Empty amounts count 0; a sale without a customer name takes no customer's identifiers.
  const auto bare = load_sale_details(conn, 8);
  ASSERT_TRUE(bare);
  EXPECT_DOUBLE_EQ(bare->paid, 0);
  EXPECT_DOUBLE_EQ(bare->previous_debt(), -100);
  EXPECT_TRUE(bare->lines.empty());
  EXPECT_TRUE(details_invoice_sale(conn, *bare, "x").customer.rc.isEmpty());
}

// A reprint writes its prices as the first print did, with two decimals.
TEST(SaleDetails, ReprintedReceiptWritesPricesWithTwoDecimals) {
  test::TempProgramDir dir;
  {
    auto c = connect_db();
    c.execute(
        "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
        "remaining_debt, payment_method, items_detail, date) VALUES (3, '', 660, 660, 0, 'نقد', "
        "'Tea#2#330#660#A1', '2024-05-01 10:00:00')");
    c.commit();
  }
  auto conn = connect_db();
  const auto sale = load_sale_details(conn, 3);
  ASSERT_TRUE(sale);
  platform::RecordingPrinters printers({{"XP-80", 203}}, "XP-80");
  printing::print_receipt(printing::build_invoice_document(details_invoice_sale(conn, *sale, "x")),
                          printers);
  ASSERT_EQ(printers.opened().size(), 1u);
  const platform::RecordingSurface& receipt = *printers.opened()[0];
  EXPECT_NE(receipt.find_text(printing::figure("2.0") + " x " + printing::figure("330.00") + " = " +
                              printing::figure("660.00")),
            nullptr);
  EXPECT_EQ(receipt.find_text("330.0 "), nullptr);
}

}  // namespace
}  // namespace pos::sales

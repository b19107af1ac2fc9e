// A sale printed again, from the sales log's details card or from the customer's history, shows
// the customer's debt before and after it as the till's receipt did, whatever was paid or sold
// since.
#include <gtest/gtest.h>

#include "core/format.h"
#include "core/translator.h"
#include "customers/logic/customer_history.h"
#include "customers/logic/customers_fixture.h"
#include "platform/logic/print_recording.h"
#include "printing/logic/receipt_printer.h"
#include "sales/logic/sale_details.h"
#include "sales/logic/sale_store.h"

namespace pos::test {
namespace {

class SaleReprintTest : public CustomersTest {
 protected:
  sales::SavedSale sell(const QString& customer, double price, const QString& paid_text,
                        printing::InvoiceSale* first_print = nullptr) {
    sales::SaleRequest request;
    request.lines = {sales::cart_line(QStringLiteral("Thé"), 1, price, QString())};
    request.customer = customer;
    request.payment_label = QStringLiteral("نقد");
    request.paid_text = paid_text;
    const auto result = sales::save_sale([] { return connect_db(); }, request);
    EXPECT_FALSE(result.refusal);
    if (!result.sale) return {};
    if (first_print) *first_print = sales::invoice_sale(request, *result.sale);
    return *result.sale;
  }

  // The two debt lines of the receipt printed from `sale`.
  std::string printed_debts(const printing::InvoiceSale& sale) {
    platform::RecordingPrinters printers({{"XP-80", 203}}, "XP-80");
    printing::print_receipt(printing::build_invoice_document(sale), printers);
    QStringList out;
    for (const auto& call : printers.opened().front()->texts())
      if (call.text.startsWith(_("previous_debt_label")) ||
          call.text.startsWith(_("new_debt_label")))
        out << call.text;
    return out.join(" | ").toStdString();
  }
};

TEST_F(SaleReprintTest, EveryReprintShowsTheDebtsOfTheDayOfTheSale) {
  struct Case {
    const char* customer;
    double debt;  // before the sale
    int allow_credit;
    const char* paid;  // on a total of 150
    double before;
    double after;
  };
  const Case cases[] = {
      {"Karim", 500, 1, "0", 500, 650},
      // Paying beyond the total settles part of the earlier debt.
      {"Samia", 500, 1, "250", 500, 400},
      // A customer without credit pays the total and owes nothing.
      {"Comptoir", 0, 0, "", 0, 0},
  };
  set_language("fr");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.customer);
    const QString name = QString::fromUtf8(c.customer);
    const qint64 customer_id =
        add_customer(name, "0555", c.debt, QVariant(), QVariant(), c.allow_credit);
    printing::InvoiceSale till;
    const sales::SavedSale sale = sell(name, 150, QString::fromUtf8(c.paid), &till);
    // What happens later moves the debt, not the figures of this sale.
    if (c.allow_credit) {
      conn().execute("UPDATE customers SET debt = debt - 100 WHERE id = ?", {customer_id});
      conn().execute(
          "INSERT INTO customer_payments (customer_id, amount, date) VALUES (?, 100, "
          "'2099-01-01 10:00:00')",
          {customer_id});
      conn().commit();
      sell(name, 80, "0");
    }

    const auto details = sales::load_sale_details(conn(), sale.id);
    ASSERT_TRUE(details);
    const auto popup = customers::sale_popup(conn(), sale.id);
    ASSERT_TRUE(popup);
    const std::string expected = (_("previous_debt_label") + " " + format_currency(c.before) +
                                  " | " + _("new_debt_label") + " " + format_currency(c.after))
                                     .toStdString();
    EXPECT_EQ(printed_debts(till), expected) << "the till's receipt";
    EXPECT_DOUBLE_EQ(details->shown_totals().previous_debt, c.before) << "the details card";
    EXPECT_DOUBLE_EQ(details->shown_totals().remaining, c.after) << "the details card";
    EXPECT_EQ(printed_debts(sales::details_invoice_sale(conn(), *details, name)), expected)
        << "the sales log's reprint";
    EXPECT_EQ(printed_debts(customers::popup_invoice_sale(conn(), *popup)), expected)
        << "the customer history's reprint";
  }
}

// A row that cannot tell the debts of its day (an older row, one from the service) claims no
// earlier debt it cannot know: no negative previous debt, the sale's own unpaid part remains.
TEST_F(SaleReprintTest, ARowWithoutItsDebtRecordShowsNoEarlierDebt) {
  add_customer("Karim", "0555", 900.0);
  const qint64 id = add_sale({.customer = "Karim",
                              .date = "2025-01-03 10:00:00",
                              .total = 150.0,
                              .paid = 50.0,
                              .remaining = 100.0,
                              .debt_after = 0.0,
                              .items = "Thé#1#150#150"});
  const auto details = sales::load_sale_details(conn(), id);
  ASSERT_TRUE(details);
  EXPECT_FALSE(details->totals_as_made());
  const printing::InvoiceTotals shown = details->shown_totals();
  EXPECT_DOUBLE_EQ(shown.previous_debt, 0);
  EXPECT_DOUBLE_EQ(shown.remaining, 100);
  EXPECT_DOUBLE_EQ(sales::details_invoice_sale(conn(), *details, "Karim").totals.previous_debt, 0);
}

}  // namespace
}  // namespace pos::test

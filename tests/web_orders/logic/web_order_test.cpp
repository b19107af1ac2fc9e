// Reading an order as the card, the list, the preview and the links need it: the empty-value
// rule, the text forms of amounts, the status table and the links' encoding.
#include "web_orders/logic/web_order.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include "platform/logic/print_recording.h"
#include "printing/logic/print_primitives.h"
#include "printing/logic/receipt_printer.h"
#include "support/language_guard.h"
#include "support/temp_program_dir.h"

namespace pos::web_orders {
namespace {

// Malformed text ends up as an order without fields, because Qt then returns an empty object.
WebOrder order(const char* json) {
  return WebOrder(QJsonDocument::fromJson(QByteArray(json)).object());
}

TEST(WebOrderAmounts, TotalsRowsAndTheGrandTotalShowTwoDecimals) {
  struct Case {
    const char* json;
    const char* subtotal;
    const char* shipping;
    const char* grand;
  };
  // Numbers may come as text, with blanks around them. Null, empty text and a missing field all
  // read as zero, so an order without amounts shows 0.00 instead of failing.
  const Case cases[] = {
      {R"({"store_subtotal": 1200, "shipping_total": 300})", "1200.00", "300.00", "1500.00"},
      {R"({"store_subtotal": "1200.0", "shipping_total": " 300 "})", "1200.00", "300.00",
       "1500.00"},
      {R"({"store_subtotal": 35.5})", "35.50", "0.00", "35.50"},
      {R"({"store_subtotal": null, "shipping_total": ""})", "0.00", "0.00", "0.00"},
      {R"({})", "0.00", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    const WebOrder o = order(c.json);
    EXPECT_EQ(grand_total_text(o.subtotal()), c.subtotal) << c.json;
    EXPECT_EQ(grand_total_text(o.shipping()), c.shipping) << c.json;
    // The grand total is added up from the numbers and formatted afterwards, for example 35.5 + 0
    // gives 35.50.
    EXPECT_EQ(grand_total_text(o.subtotal() + o.shipping()), c.grand) << c.json;
  }
}

TEST(WebOrderAmounts, AThousandsSeparatorOrAnObjectFailsTheRead) {
  // Only empty values fall back to zero. A value that is present but not a number must throw, and
  // that includes true, which is not taken as 1.
  for (const char* json : {R"({"store_subtotal": "1,200.00"})", R"({"store_subtotal": "abc"})",
                           R"({"store_subtotal": {"a": 1}})", R"({"store_subtotal": true})"}) {
    try {
      (void)order(json).subtotal();
      // Reached only when the read did not throw, which is the failure this loop looks for.
      ADD_FAILURE() << json;
    } catch (const WebOrderError& e) {
      EXPECT_EQ(e.kind(), "InvalidNumber") << json;
      // The text opens with the kind, a colon and a blank; the page's error cards print it in this
      // form behind the order number.
      EXPECT_TRUE(e.text().startsWith("InvalidNumber: ")) << json;
    }
  }
}

TEST(WebOrderFields, TextFormsAndEmptyValues) {
  const WebOrder o = order(
      R"({"order_number": 1042, "customer_name": "سارة", "table_number": 0, "address": "Rue 5",
          "customer_phone": "", "currency": "DA"})");
  // A whole number is written without decimals, 1042 and not 1042.0, while 12.5 keeps its fraction
  // and text such as W-7 passes unchanged. The sale is stored under such a text, so the form
  // matters for recognising an order again.
  EXPECT_EQ(o.order_number(), "1042");
  EXPECT_EQ(o.customer_name(), "سارة");
  EXPECT_FALSE(o.has_table());  // 0 counts as no table
  EXPECT_EQ(o.address(), "Rue 5");
  EXPECT_EQ(o.customer_phone(), "");
  EXPECT_EQ(order(R"({"order_number": 12.5})").order_number(), "12.5");
  EXPECT_EQ(order(R"({"order_number": "W-7"})").order_number(), "W-7");
  EXPECT_EQ(order(R"({})").order_number(), "");
  EXPECT_TRUE(order(R"({"table_number": "12"})").has_table());
  EXPECT_FALSE(order(R"({"table_number": ""})").has_table());
  EXPECT_FALSE(order(R"({"table_number": null})").has_table());
}

TEST(WebOrderFields, ItemsMustBeAListOfObjects) {
  // Null counts as an empty list and an empty object still counts as an item. Text in place of the
  // list, or a number inside it, throws.
  EXPECT_TRUE(order(R"({"items": null})").items().empty());
  EXPECT_TRUE(order(R"({"items": []})").items().empty());
  EXPECT_EQ(order(R"({"items": [{"name": "A"}, {}]})").items().size(), 2u);
  EXPECT_THROW((void)order(R"({"items": "abc"})").items(), WebOrderError);
  EXPECT_THROW((void)order(R"({"items": [1]})").items(), WebOrderError);
}

TEST(WebOrderVisibility, HeldAndCompletedOrdersLeaveTheList) {
  struct Case {
    const char* json;
    bool visible;
    bool held;
  };
  // Both statuses are compared exactly, so "Completed" and "Held" with a capital leave the order
  // in the list. An order that is both held and completed still reports held, which is how the
  // page comes to show it as a chip.
  const Case cases[] = {
      {R"({})", true, false},
      {R"({"wc_status": "pending"})", true, false},
      {R"({"wc_status": "on-hold"})", true, false},
      {R"({"wc_status": "completed"})", false, false},
      {R"({"wc_status": "Completed"})", true, false},
      {R"({"local_status": "held"})", false, true},
      {R"({"local_status": "held", "wc_status": "completed"})", false, true},
      {R"({"local_status": null})", true, false},
      {R"({"local_status": "Held"})", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_visible(order(c.json)), c.visible) << c.json;
    EXPECT_EQ(order(c.json).is_held(), c.held) << c.json;
  }
}

TEST(WebOrderVisibility, ReleasingWritesNullNotAnEmptyText) {
  WebOrder o = order(R"({"local_status": "held"})");
  o.set_held(false);
  // Releasing has to leave the same null that a never-held order may carry, so code that tests the
  // field for null sees no difference.
  EXPECT_TRUE(o.value("local_status").isNull());
  EXPECT_TRUE(is_visible(o));
  o.set_held(true);
  EXPECT_FALSE(is_visible(o));
}

TEST(WebOrderStatus, LabelsAndColoursWithAndWithoutATable) {
  test::LanguageGuard english("en");
  struct Case {
    const char* status;
    bool table;
    const char* label;
    const char* color;
  };
  // A table changes the wording of two statuses only, processing and out-for-delivery, and never
  // the colour. A status outside the table keeps its own text and takes the grey that pending has.
  const Case cases[] = {
      {"pending", false, "Pending", "#95a5a6"},
      {"processing", false, "Processing", "#f39c12"},
      {"processing", true, "Preparing", "#f39c12"},
      {"out-for-delivery", false, "Out for delivery", "#3498db"},
      {"out-for-delivery", true, "Ready to serve", "#3498db"},
      {"on-hold", false, "On hold", "#f39c12"},
      {"on-hold", true, "On hold", "#f39c12"},
      {"completed", false, "Finished", "#2ecc71"},
      {"cancelled", false, "Cancelled", "#e74c3c"},
      {"refunded", true, "Refunded", "#e74c3c"},
      {"failed", false, "Failed", "#e74c3c"},
      {"Pending", false, "Pending", "#95a5a6"},  // not in the table: shown as it came
      {"shipped", true, "shipped", "#95a5a6"},
      {"", false, "", "#95a5a6"},
  };
  for (const Case& c : cases) {
    const StatusLook look = status_label_and_color(c.status, c.table);
    EXPECT_EQ(look.label, c.label) << c.status;
    EXPECT_EQ(look.color, c.color) << c.status;
  }
  test::LanguageGuard arabic("ar");
  // The label is looked up when the function is called, so the same status now gives the Arabic
  // wording.
  EXPECT_EQ(status_label_and_color("processing", true).label, "قيد التحضير");
}

TEST(WebOrderStatus, BackgroundsAndTheDeliveryPath) {
  struct Case {
    const char* status;
    const char* light;
    const char* dark;
    // No value means the delivery path ends here and a double click on the card has no further
    // step to take.
    std::optional<QString> next;
  };
  // The path runs pending, processing, out-for-delivery and stops there; completed is not reached
  // by stepping. Matching is exact, so "PENDING" gets the plain background and no next step.
  const Case cases[] = {
      {"pending", "#ffffff", "#2b2b2b", QString("processing")},
      {"processing", "#fdf0dd", "#3a2f1a", QString("out-for-delivery")},
      {"out-for-delivery", "#dbeeff", "#1a2b3a", std::nullopt},
      {"completed", "#e3f8e9", "#1a3a24", std::nullopt},
      {"on-hold", "#ffffff", "#2b2b2b", std::nullopt},
      {"PENDING", "#ffffff", "#2b2b2b", std::nullopt},
      {"", "#ffffff", "#2b2b2b", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(card_background(c.status).light, c.light) << c.status;
    EXPECT_EQ(card_background(c.status).dark, c.dark) << c.status;
    EXPECT_EQ(next_status(c.status), c.next) << c.status;
    // The hint must appear exactly when there is a next step, so the card never invites a double
    // click that would do nothing.
    EXPECT_EQ(shows_cycle_hint(c.status), c.next.has_value()) << c.status;
  }
}

TEST(WebOrderPreview, ShippingInTheTotalAndTheWalkInCustomer) {
  // The preview adds shipping, 1000 + 200 = 1200, whereas the recorded sale leaves it out. Without
  // a customer name it uses the same walk-in name that the recorded sale stores.
  const printing::InvoiceSale sale = preview_sale(order(
      R"({"order_number": 77, "order_date": "2026-01-02 10:00", "store_subtotal": 1000,
          "shipping_total": "200", "items": [{"name": "A", "qty": 2, "price": 300, "total": 600},
          {"name": "B", "price": 400, "total": 400}]})"));
  EXPECT_EQ(sale.id, "77");
  EXPECT_EQ(sale.date, "2026-01-02 10:00");
  EXPECT_EQ(sale.customer.name, "نقدي عميل");
  ASSERT_EQ(sale.lines.size(), 2u);
  EXPECT_EQ(sale.lines[0].name, "A");
  EXPECT_DOUBLE_EQ(sale.lines[0].line_total, 600);
  EXPECT_DOUBLE_EQ(sale.lines[1].quantity, 0);  // no qty
  EXPECT_DOUBLE_EQ(sale.totals.total, 1200);
  // Paid, earlier debt and remaining are all zero although the total is 1200, so the preview shows
  // neither a payment nor a debt.
  EXPECT_DOUBLE_EQ(sale.totals.paid, 0);
  EXPECT_DOUBLE_EQ(sale.totals.previous_debt, 0);
  EXPECT_DOUBLE_EQ(sale.totals.remaining, 0);

  // Missing items, date and shipping are no error: the lines are empty, the date is empty text and
  // the total is the subtotal alone. An unreadable amount still throws.
  const auto named = preview_sale(order(R"({"customer_name": "Ali", "store_subtotal": 50})"));
  EXPECT_EQ(named.customer.name, "Ali");
  EXPECT_DOUBLE_EQ(named.totals.total, 50);
  EXPECT_TRUE(named.lines.empty());
  EXPECT_EQ(named.date, "");
  EXPECT_THROW(preview_sale(order(R"({"store_subtotal": "1,000"})")), WebOrderError);
}

TEST(WebOrderPreview, TheReceiptWritesPricesAsEverySaleReceiptDoes) {
  const test::TempProgramDir dir;
  const auto sale = preview_sale(order(
      R"({"store_subtotal": 660, "items": [{"name": "Tea", "qty": 2, "price": 330, "total": 660}]})"));
  // The receipt goes to a recording printer, so the test can search the drawn text without any
  // real device.
  platform::RecordingPrinters printers({{"XP-80", 203}}, "XP-80");
  printing::print_receipt(printing::build_invoice_document(sale), printers);
  ASSERT_EQ(printers.opened().size(), 1u);
  const platform::RecordingSurface& receipt = *printers.opened()[0];
  EXPECT_NE(receipt.find_text(printing::figure("2.0") + " x " + printing::figure("330.00") + " = " +
                              printing::figure("660.00")),
            nullptr);
  // The blank after the figure matters: "330.00 " does not contain "330.0 ", so only a price
  // written with one decimal would be found.
  EXPECT_EQ(receipt.find_text("330.0 "), nullptr);
}

TEST(WebOrderLinks, MapQueryEncodedAndTelephoneKeepsItsMarks) {
  // Inside the query a slash stays as it is, while a blank becomes %20 and the marks that would
  // end or split the query (&, =, #, ?) are encoded. Arabic letters go out as their UTF-8 bytes.
  const std::vector<std::pair<QString, QString>> maps{
      {"Rue 5 Alger", "/maps/search/?api=1&query=Rue%205%20Alger"},
      {"حي 5/2", "/maps/search/?api=1&query=%D8%AD%D9%8A%205/2"},
      {"a&b=c#d?", "/maps/search/?api=1&query=a%26b%3Dc%23d%3F"},
  };
  for (const auto& [address, tail] : maps) {
    EXPECT_TRUE(map_link(address).startsWith("https://")) << address.toStdString();
    EXPECT_TRUE(map_link(address).endsWith(tail)) << map_link(address).toStdString();
  }
  // Plus, brackets, hyphen and the equals sign are kept here, although the map link encodes the
  // equals sign. Blanks, & and # are encoded.
  const std::vector<std::pair<QString, QString>> phones{
      {"+213 555 12-34", "tel:+213%20555%2012-34"},
      {"0555(12)34", "tel:0555(12)34"},
      {"12&x=1#", "tel:12%26x=1%23"},
  };
  for (const auto& [phone, link] : phones) EXPECT_EQ(tel_link(phone), link);
}

}  // namespace
}  // namespace pos::web_orders

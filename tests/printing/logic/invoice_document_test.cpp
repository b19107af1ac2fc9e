// The one record every document of a sale reads, and the formal invoice's texts worked out from
// it once for paper and screen alike.
#include "printing/logic/invoice_document.h"

#include <cstring>

#include "core/format.h"
#include "core/number_to_words.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing_fixture.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

using printing::build_invoice_document;
using printing::formal_invoice_texts;
using printing::InvoiceSale;

// Checks that a sale and the shop's settings are frozen together into one document record, and
// that the texts and printed papers drawn from that record agree with it. Each test starts from
// the same small sale, changes settings, language or sale fields, and only then builds the
// document, because what is set afterwards is not picked up. The table-driven tests compare the
// formal invoice's texts field by field, and search what the receipt, delivery note and formal
// invoice drew on recording printers. Settings and language are shared state, so each case has to
// put its own in place before building.
class InvoiceDocumentTest : public PrintingTest {
 protected:
  // Blanks the optional shop texts so that a line appears in a result only when the test asked for
  // it. The VAT and stamp duty rates are not in this list, so a test that reads tax figures must
  // set both itself.
  void SetUp() override {
    PrintingTest::SetUp();
    for (const char* key : {"store_name", "store_phone", "store_address", "store_email",
                            "store_logo", "invoice_footer", "commercial_register_no",
                            "store_tax_no", "statistical_id_no", "bank_account_no"})
      set_setting(key, "");
  }
};

// The line adds up to 300 while the total is 119: line texts and tax figures are checked
// independently, and the tax is worked out from the total. Paid equals the total, so the sale
// counts as settled; a case that raises the total alone would turn it into a credit sale.
InvoiceSale sale() {
  return {.id = "15",
          .date = "2025-03-01 14:05:09",
          .customer = {.name = "Société Benali"},
          .lines = {{"Thé vert", 2, 150, 300, "613"}},
          .totals = {.total = 119.0, .paid = 119, .previous_debt = 5, .remaining = 5},
          .payment_label = "Espèces"};
}

// Sets no language of its own, so the English footer expected below depends on the interface
// language in force when the test starts.
TEST_F(InvoiceDocumentTest, CarriesTheSaleAndTheShopAsTheyAreWhenBuilt) {
  set_setting("store_name", "Épicerie du Port");
  set_setting("store_logo", "/logo.png");
  set_setting("vat_percentage", "19");
  set_setting("stamp_duty_percentage", "0");
  set_setting("invoice_footer", "شكراً لزيارتكم");
  // Must come after the settings above, since the shop's details and the tax rates are taken at
  // this moment.
  const printing::InvoiceDocument doc = build_invoice_document(sale());
  EXPECT_EQ(doc.id_text(), "15");
  EXPECT_EQ(doc.year(), "2025");
  EXPECT_EQ(doc.customer.name, "Société Benali");
  ASSERT_EQ(doc.lines.size(), 1u);
  EXPECT_EQ(doc.lines[0].barcode, "613");
  EXPECT_EQ(doc.lines[0].quantity_text(), "2.0");
  EXPECT_EQ(doc.lines[0].unit_price_text(), "150.00");
  EXPECT_EQ(doc.lines[0].line_total_text(), "300.00");
  EXPECT_DOUBLE_EQ(doc.totals.previous_debt, 5);
  EXPECT_EQ(doc.store.name, "Épicerie du Port");
  EXPECT_EQ(doc.store.logo_path, "/logo.png");
  // The stored default footer reads in the interface language.
  EXPECT_EQ(doc.store.footer, "Thank you for visiting us");
  // The total includes tax, so the net amount is worked backwards: 119 / 1.19 = 100 at 19% VAT and
  // no stamp duty.
  EXPECT_NEAR(doc.tax.total_ht, 100.0, 1e-9);
  EXPECT_EQ(doc.payment.method_key, "cash");
  // A later change of the settings does not reach a document already built.
  set_setting("store_name", "Other");
  EXPECT_EQ(doc.store.name, "Épicerie du Port");
}

// Each case names only the texts it expects; members left out of `want` stay empty and are
// compared too, so an unexpected identifier or footer line fails the case.
TEST_F(InvoiceDocumentTest, FormalInvoiceTexts) {
  struct Case {
    const char* what;
    const char* lang;
    std::vector<std::pair<const char*, const char*>> settings;
    // Edits a fresh copy of the base sale, so no change reaches the next case.
    std::function<void(InvoiceSale&)> change;
    printing::FormalInvoiceTexts want;
  };
  // The expected amounts in words are computed while this table is built, before any case sets its
  // language, which is why they name their language explicitly.
  const std::vector<Case> cases = {
      {"nothing optional",
       "en",
       {{"vat_percentage", "0"}, {"stamp_duty_percentage", "0"}},
       [](InvoiceSale& s) { s.payment_label.clear(); },
       {.title = "Invoice 15 / 2025",
        .date_line = "Date: 2025-03-01 14:05:09",
        .customer_near = {"Bill To: Société Benali"},
        .tax_lines = {"Total (excl. tax): 119.00 DZD", "VAT (0%): 0.00 DZD",
                      "Stamp Duty (0%): 0.00 DZD"},
        .total_ttc_line = "Total (incl. tax): 119.00 DZD",
        .amount_in_words = amount_to_words(119.0, "en")}},
      {"every identifier, footer, phone and e-mail",
       "en",
       {{"vat_percentage", "19"},
        {"stamp_duty_percentage", "1"},
        {"commercial_register_no", "RC-S"},
        {"store_tax_no", "NIF-S"},
        {"store_address", "Oran"},
        {"statistical_id_no", "NIS-S"},
        {"bank_account_no", "CB-S"},
        {"invoice_footer", "Merci"},
        {"store_phone", "0550"},
        {"store_email", "a@b.dz"}},
       [](InvoiceSale& s) {
         // Filled by position: name, address, trade register, tax and statistical numbers.
         // Swapping two of them still compiles and only shows up as a number under the wrong
         // label.
         s.customer = {"Société Benali", "Alger", "RC-C", "NIF-C", "NIS-C"};
         // Stamp duty is taken on the amount with VAT: 100 + 19 = 119, 1% of that is 1.19, and
         // together they make 120.19.
         s.totals.total = 120.19;
         // Raised along with the total; left at 119 it would fall short of 120.19 and the payment
         // method would read Credit instead of Cash.
         s.totals.paid = 120.19;
       },
       {.title = "Invoice 15 / 2025",
        .date_line = "Date: 2025-03-01 14:05:09",
        .store_near = {"Trade Register No. (RC): RC-S", "Tax ID No. (NIF): NIF-S", "Address: Oran"},
        .store_far = {"Statistical ID No. (NIS): NIS-S", "Bank Account No. (CB): CB-S"},
        .customer_near = {"Bill To: Société Benali", "Address: Alger", "Payment Method: Cash"},
        .customer_far = {"Trade Register No. (RC): RC-C", "Tax ID No. (NIF): NIF-C",
                         "Statistical ID No. (NIS): NIS-C"},
        .tax_lines = {"Total (excl. tax): 100.00 DZD", "VAT (19%): 19.00 DZD",
                      "Stamp Duty (1%): 1.19 DZD"},
        .total_ttc_line = "Total (incl. tax): 120.19 DZD",
        .amount_in_words = amount_to_words(120.19, "en"),
        .footer_line = "Merci     ☎ 0550     ✉ a@b.dz"}},
      {"French, a card label stored in Arabic, a rate that rounds to even",
       "fr",
       {{"vat_percentage", "18.5"}, {"stamp_duty_percentage", "0"}, {"store_email", "a@b.dz"}},
       [](InvoiceSale& s) {
         s.payment_label = "بطاقة";
         // Only the printed rate is rounded, 18.5 to 18; the amount keeps the full rate, 118.5 /
         // 1.185 = 100 and 18.50 of VAT. Paid stays at 119, which still covers the total, so the
         // card label is kept.
         s.totals.total = 118.5;
       },
       {.title = "Facture 15 / 2025",
        .date_line = "Date : 2025-03-01 14:05:09",
        .customer_near = {"Facturé à : Société Benali", "Mode de paiement : Carte"},
        .tax_lines = {"Total HT : 100.00 DZD", "TVA (18%) : 18.50 DZD",
                      "Droit de timbre (0%) : 0.00 DZD"},
        .total_ttc_line = "Total TTC : 118.50 DZD",
        .amount_in_words = amount_to_words(118.5, "fr"),
        .footer_line = "✉ a@b.dz"}},
      {"a cash sale left partly unpaid was sold on credit",
       "en",
       {{"vat_percentage", "0"}, {"stamp_duty_percentage", "0"}},
       [](InvoiceSale& s) { s.totals.paid = 100; },
       {.title = "Invoice 15 / 2025",
        .date_line = "Date: 2025-03-01 14:05:09",
        .customer_near = {"Bill To: Société Benali", "Payment Method: Credit"},
        .tax_lines = {"Total (excl. tax): 119.00 DZD", "VAT (0%): 0.00 DZD",
                      "Stamp Duty (0%): 0.00 DZD"},
        .total_ttc_line = "Total (incl. tax): 119.00 DZD",
        .amount_in_words = amount_to_words(119.0, "en")}},
      {"a label of no known method and a date too short for a year",
       "en",
       {{"vat_percentage", "0"}, {"stamp_duty_percentage", "0"}},
       [](InvoiceSale& s) {
         // An unrecognised label drops the payment line altogether rather than printing the stored
         // text.
         s.payment_label = "Chèque postal";
         // Two characters give no year, yet the date line still prints them as stored. With the
         // number cleared as well, the title keeps just its fixed parts.
         s.date = "25";
         s.id.clear();
       },
       {.title = "Invoice  / ",
        .date_line = "Date: 25",
        .customer_near = {"Bill To: Société Benali"},
        .tax_lines = {"Total (excl. tax): 119.00 DZD", "VAT (0%): 0.00 DZD",
                      "Stamp Duty (0%): 0.00 DZD"},
        .total_ttc_line = "Total (incl. tax): 119.00 DZD",
        .amount_in_words = amount_to_words(119.0, "en")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Language and settings go in before the build on purpose: the record reads the settings then,
    // and the labels follow the language.
    set_language(c.lang);
    for (const auto& [key, value] : c.settings) set_setting(key, value);
    InvoiceSale s = sale();
    c.change(s);
    const printing::FormalInvoiceTexts got = formal_invoice_texts(build_invoice_document(s));
    const printing::FormalInvoiceTexts& want = c.want;
    // These checks do not stop the test on a mismatch, so the settings are still blanked at the
    // end of the turn and later cases run from a known state.
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.date_line, want.date_line);
    EXPECT_EQ(got.store_near, want.store_near);
    EXPECT_EQ(got.store_far, want.store_far);
    EXPECT_EQ(got.customer_near, want.customer_near);
    EXPECT_EQ(got.customer_far, want.customer_far);
    EXPECT_EQ(got.tax_lines, want.tax_lines);
    EXPECT_EQ(got.total_ttc_line, want.total_ttc_line);
    EXPECT_EQ(got.amount_in_words, want.amount_in_words);
    // Five spaces separate the parts of the footer, and a missing part leaves no gap: with an
    // e-mail alone the line starts directly at its symbol.
    EXPECT_EQ(got.footer_line, want.footer_line);
    // Without this the identifiers of one case would show up in the next, which expects them
    // empty.
    for (const auto& [key, value] : c.settings) set_setting(key, "");
  }
}

// The stored name stays as it is; every document of the sale names the walk-in customer, however
// the sale stored it, in the language it is printed in.
TEST_F(InvoiceDocumentTest, EveryDocumentNamesTheWalkInCustomerInItsLanguage) {
  struct Case {
    const char* lang;
    const char* stored;
    // Text that has to appear on all three papers; when it differs from a non-empty `stored`, the
    // stored text must appear on none of them.
    const char* shown;
  };
  const Case cases[] = {
      {"en", "العميل النقدي", "Cash Customer"},  // the seeded customer, as the till stores it
      {"en", "عميل نقدي", "Cash Customer"},  // a sale without a customer, as its details give it
      {"en", "نقدي عميل", "Cash Customer"},  // a web order without a customer
      {"fr", "العميل النقدي", "Client Espèces"},
      {"fr", "نقدي عميل", "Client Espèces"},
      {"en", "", "Cash Customer"},  // a sale that stored no customer name
      {"fr", "", "Client Espèces"},
      // Arabic documents keep their own walk-in text, in reading order; the seeded customer
      // keeps its stored name.
      {"ar", "", "عميل نقدي"},
      {"ar", "عميل نقدي", "عميل نقدي"},
      {"ar", "نقدي عميل", "عميل نقدي"},
      {"ar", "العميل النقدي", "العميل النقدي"},
      {"en", "Karim", "Karim"},
      {"en", "كريم", "كريم"},  // a customer's own name is never translated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.stored);
    set_language(c.lang);
    InvoiceSale record = sale();
    record.customer.name = QString::fromUtf8(c.stored);
    const printing::InvoiceDocument doc = build_invoice_document(record);
    // Building translates the name for the document only; the caller's record must come out
    // unchanged.
    EXPECT_EQ(record.customer.name, QString::fromUtf8(c.stored));
    // New recorders for each case, so the count of opened documents starts from zero and the
    // indexes below refer to this case alone.
    printers_ = std::make_unique<platform::RecordingPrinters>(
        std::vector<std::pair<QString, int>>{{"XP-80", 203}, {"A4 Laser", 300}}, "A4 Laser");
    printing::print_receipt(doc, *printers_);
    printing::print_delivery_receipt(doc, *printers_);
    printing::print_formal_invoice(doc, "A4 Laser", QString(), *printers_);
    // Stops here on a wrong count, because the loop reads surfaces 0 to 2: receipt, delivery note
    // and formal invoice, in the order printed.
    ASSERT_EQ(printers_->opened().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      QStringList texts;
      for (const auto& call : surface(i).texts()) texts << call.text;
      // Joined with line breaks so that a name cannot be matched by accident across two separate
      // pieces of drawn text.
      const QString all = texts.join('\n');
      EXPECT_TRUE(all.contains(QString::fromUtf8(c.shown))) << i << ": " << all.toStdString();
      // An empty name is contained in every text, and a name shown as stored was just required to
      // be there, so the absence check would fail wrongly for both. The contents are compared with
      // `strcmp` because `!=` on these pointers would compare addresses.
      if (*c.stored && std::strcmp(c.stored, c.shown) != 0) {
        EXPECT_FALSE(all.contains(QString::fromUtf8(c.stored))) << i << ": " << all.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace pos::test

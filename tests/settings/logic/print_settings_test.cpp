// The print pages' settings: the printer list, what the pages show for stored values, what
// their saves store, and the test buttons' summaries.
#include "settings/logic/print_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/logic/print_surface.h"
#include "settings_fixture.h"
#include "support/language_guard.h"

namespace pos::settings {
namespace {

using test::SettingsTest;

// Stands in for the system's printers: it hands back the given names untouched, blanks and repeats
// included, or throws. open_printer() returns null, so it serves tests of the list and not of
// printing.
class ListedPrinters : public platform::PrinterSystem {
 public:
  explicit ListedPrinters(QStringList names, bool fails = false)
      : names_(std::move(names)), fails_(fails) {}
  QStringList printer_names() override {
    // The exception must be handled inside get_printers_win32(), as the test calls it with no
    // catch and expects the fallback names.
    if (fails_) throw std::runtime_error("spooler stopped");
    return names_;
  }
  QString default_printer() override { return {}; }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&, platform::Paper) override {
    return {};
  }

 private:
  QStringList names_;
  bool fails_;
};

// The reader holds a reference, so the cache must outlive it. It reads when called, so values
// loaded later are seen without building a new reader.
SettingReader reader(SettingsPageCache& cache) {
  return [&cache](const QString& key) { return cache.get_setting(key); };
}

// The first of two equal names keeps its place: {"A", "B", "A", ""} becomes {"A", "B"}. Whether
// the list is empty is decided after blanks are dropped, which is why {"", ""} also gives the
// fallback.
TEST(PrinterList, NeverEmptyNoBlanksNoRepeatsInTheSystemsOrder) {
  const QStringList fallback = {"Microsoft Print to PDF", "PDF Printer"};
  struct Case {
    QStringList listed;
    bool fails;
    QStringList expected;
  } cases[] = {
      {{}, false, fallback},
      {{"A", "B", "A", ""}, false, {"A", "B"}},
      {{"", ""}, false, fallback},
      {{"A"}, true, fallback},
      // The built-in PDF printer counts as a printer: no fallback names beside it.
      {{"Zebra", "Print to PDF"}, false, {"Zebra", "Print to PDF"}},
      {{"Print to PDF"}, false, {"Print to PDF"}},
  };
  for (const auto& c : cases) {
    ListedPrinters printers(c.listed, c.fails);
    EXPECT_EQ(get_printers_win32(printers), c.expected) << c.listed.join(",").toStdString();
  }
}

TEST_F(SettingsTest, ReceiptPageShowsStoredValuesAndFallbacks) {
  SettingsPageCache cache;
  // Seeded values on a new database.
  auto shown = receipt_form_from(reader(cache), {"P1", "P2"});
  // "XP-80" is shown although the list holds only "P1" and "P2": on this page a stored printer
  // need not be listed.
  EXPECT_EQ(shown.printer, "XP-80");
  EXPECT_EQ(shown.paper_size, "80mm");
  EXPECT_FALSE(shown.auto_print);
  EXPECT_EQ(shown.copies, "1");
  EXPECT_EQ(shown.vat_percentage, "0");
  EXPECT_EQ(shown.footer, QString::fromUtf8("شكراً لزيارتكم"));

  store("printer_name", "");
  store("paper_size", "");
  // The leading blank is deliberate: only the exact text "1" switches the option on, so " 1" reads
  // as off below.
  store("auto_print_invoice", " 1");
  store("print_logo", "1");
  store("vat_percentage", "");
  store("stamp_duty_percentage", "abc");
  store("invoice_footer", "");
  // The reads above have filled the cache and store() writes past it, so without this load the old
  // values would be shown.
  cache.load();
  shown = receipt_form_from(reader(cache), {"P1", "P2"});
  // An empty printer name falls back to the first one listed, here "P1".
  EXPECT_EQ(shown.printer, "P1");
  EXPECT_EQ(shown.paper_size, "80mm");
  EXPECT_FALSE(shown.auto_print);
  EXPECT_TRUE(shown.print_logo);
  EXPECT_EQ(shown.vat_percentage, "0");
  // A stored text that is no number is shown as it is, not replaced by "0"; only an empty one is.
  // The user sees the bad value, and receipt_print_values() refuses it on saving.
  EXPECT_EQ(shown.stamp_duty_percentage, "abc");
  // An empty footer is a choice of its own and does not bring back the seeded text.
  EXPECT_EQ(shown.footer, "");
}

// Switches are stored as "1" or "0" and an emptied percentage as "0". Number texts lose blanks and
// get ASCII digits but are not reformatted: "2.50" stays "2.50". The form is filled by position,
// so a field inserted in ReceiptPrintForm shifts the values in these rows.
TEST_F(SettingsTest, ReceiptSaveStoresTheEightKeys) {
  struct Case {
    ReceiptPrintForm form;
    std::vector<std::pair<const char*, const char*>> expected;
  } cases[] = {
      {{"Epson", "58mm", true, "2", true, "19", "0.5", "Merci"},
       {{"printer_name", "Epson"},
        {"paper_size", "58mm"},
        {"invoice_footer", "Merci"},
        {"auto_print_invoice", "1"},
        {"print_copies", "2"},
        {"print_logo", "1"},
        {"vat_percentage", "19"},
        {"stamp_duty_percentage", "0.5"}}},
      {{"", "80mm", false, "1", false, "", "", ""},
       {{"printer_name", ""},
        {"paper_size", "80mm"},
        {"invoice_footer", ""},
        {"auto_print_invoice", "0"},
        {"print_copies", "1"},
        {"print_logo", "0"},
        {"vat_percentage", "0"},
        {"stamp_duty_percentage", "0"}}},
      // Arabic-Indic digits and blanks around a number; the footer exactly as typed.
      {{"X", "80mm", false, "1", false, " ١٩ ", "2.50", "  "},
       {{"vat_percentage", "19"}, {"stamp_duty_percentage", "2.50"}, {"invoice_footer", "  "}}},
  };
  for (const auto& c : cases) {
    // The cache is new for each row but the database is shared, so a row has to overwrite what the
    // one before it stored.
    SettingsPageCache cache;
    const auto values = receipt_print_values(c.form);
    ASSERT_TRUE(values.has_value());
    // The last row names only three keys; the count makes sure that it, too, yields all eight.
    ASSERT_EQ(values->size(), 8u);
    EXPECT_TRUE(save_page_values(cache, *values).saved);
    // The value is read twice, from the table and through the cache, as a save has to reach both.
    for (const auto& [key, value] : c.expected) {
      EXPECT_EQ(stored(key), QString::fromUtf8(value)) << key;
      EXPECT_EQ(cache.get_setting(key), QString::fromUtf8(value)) << key;
    }
  }
}

// A single blank is refused although an empty field is accepted and stored as "0". "inf" is
// refused as well, even though common number parsers take it. Each text is tried as the VAT and
// then as the stamp duty with "0" in the other field, so one bad percentage is enough to refuse
// the whole form.
TEST(ReceiptSave, APercentageThatIsNoNumberIsRefused) {
  // Its readers would count it as 0 and print invoices without the tax.
  for (const char* typed : {"19%", "abc", " ", "1,5", "inf"}) {
    EXPECT_FALSE(receipt_print_values({"X", "80mm", false, "1", false, typed, "0", ""})) << typed;
    EXPECT_FALSE(receipt_print_values({"X", "80mm", false, "1", false, "0", typed, ""})) << typed;
  }
}

TEST_F(SettingsTest, AFailedSaveStoresNothingAndSaysWhy) {
  SettingsPageCache cache;
  // Loaded before the failure, so the cache check at the end looks at values the cache already
  // held and not at a fresh read of the table.
  cache.load();
  make_writes_fail("print_logo");
  // The optional is dereferenced unchecked, which needs a form whose percentages are valid, as
  // "19" and "1" are.
  const auto result = save_page_values(
      cache, *receipt_print_values({"Epson", "58mm", true, "2", true, "19", "1", "Merci"}));
  EXPECT_FALSE(result.saved);
  EXPECT_TRUE(result.error.contains("disk is full")) << result.error.toStdString();
  // All or none: the keys before the failing one keep their old values too.
  EXPECT_EQ(stored("printer_name"), "XP-80");
  EXPECT_EQ(stored("paper_size"), "80mm");
  EXPECT_EQ(cache.get_setting("printer_name"), "XP-80");
}

TEST_F(SettingsTest, LabelPageSavedUnchangedOnANewDatabaseStoresTheNineDefaults) {
  const QString placeholder = "-- Select Printer --";
  SettingsPageCache cache;
  // There are no rows for these keys yet, so what the page shows for them must come from
  // label_form_from() itself.
  for (const char* key : {"barcode_type", "barcode_printer_name", "barcode_print_name"})
    EXPECT_EQ(stored(key), std::nullopt) << key;
  const auto shown = label_form_from(reader(cache), {"Zebra"}, placeholder);
  // Unlike the receipt page, the label page does not take the first listed printer: "Zebra" is
  // there, yet nothing is chosen.
  EXPECT_EQ(shown.printer, placeholder);
  // The placeholder is display text and must not reach the database. It is passed in so that
  // label_print_values() can recognise it and store an empty name instead.
  ASSERT_TRUE(save_page_values(cache, *label_print_values(shown, placeholder)).saved);
  const std::pair<const char*, const char*> expected[] = {{"barcode_type", "CODE128"},
                                                          {"barcode_printer_name", ""},
                                                          {"barcode_default_copies", "1"},
                                                          {"barcode_gap", "2"},
                                                          {"barcode_height", "30"},
                                                          {"barcode_width", "40"},
                                                          {"barcode_print_price", "0"},
                                                          {"barcode_print_name", "1"},
                                                          {"barcode_printer_language", "TSPL"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
}

// A stored name is selected only if the current list has it. Once "Zebra" is gone from the list
// the page shows the placeholder, with the same cache and the same stored value.
TEST_F(SettingsTest, LabelPageShowsAStoredPrinterOnlyWhileItIsListed) {
  const QString placeholder = "-- Select Printer --";
  store("barcode_printer_name", "Zebra");
  store("barcode_print_name", "0");
  store("barcode_print_price", "1");
  store("barcode_type", "QR");
  SettingsPageCache cache;
  auto shown = label_form_from(reader(cache), {"Epson", "Zebra"}, placeholder);
  EXPECT_EQ(shown.printer, "Zebra");
  EXPECT_FALSE(shown.print_name);
  EXPECT_TRUE(shown.print_price);
  EXPECT_EQ(shown.barcode_type, "QR");
  shown = label_form_from(reader(cache), {"Epson"}, placeholder);
  EXPECT_EQ(shown.printer, placeholder);

  // Emptied numbers store their defaults, typed ones their text in ASCII digits.
  LabelPrintForm typed{"EAN13", "Typed One", "", "٣", "", "25.5", false, false, "ZPL"};
  // "Typed One" is on neither list above and is still accepted: the save compares the printer with
  // the placeholder, not with the installed ones. The empty copies and height become "1" and "30",
  // and the Arabic-Indic gap becomes "3".
  const auto values = label_print_values(typed, placeholder);
  ASSERT_TRUE(values.has_value());
  const std::vector<std::pair<QString, QString>> expected = {
      {"barcode_type", "EAN13"},          {"barcode_printer_name", "Typed One"},
      {"barcode_default_copies", "1"},    {"barcode_gap", "3"},
      {"barcode_height", "30"},           {"barcode_width", "25.5"},
      {"barcode_print_price", "0"},       {"barcode_print_name", "0"},
      {"barcode_printer_language", "ZPL"}};
  // Must stop the test on a mismatch, or the loop below could index past the end of `expected`.
  ASSERT_EQ(values->size(), expected.size());
  // Comparing by index fixes the order of the keys as well as their values.
  for (size_t i = 0; i < values->size(); ++i) {
    EXPECT_EQ((*values)[i].key, expected[i].first);
    EXPECT_EQ((*values)[i].value, expected[i].second) << (*values)[i].key.toStdString();
  }
}

// Each row spoils one field and leaves the others valid. Copies must be a whole number of at least
// 1, so "0" and "1.5" fail. A size may not be negative or carry a unit, as "-30" and "4cm" do.
TEST(LabelSave, CopiesAndSizesThatAreNoNumbersAreRefused) {
  const QString placeholder = "-- Select Printer --";
  struct Case {
    const char* copies;
    const char* gap;
    const char* height;
    const char* width;
  } cases[] = {
      {"0", "2", "30", "40"},  {"1.5", "2", "30", "40"}, {"two", "2", "30", "40"},
      {"1", " x", "30", "40"}, {"1", "2", "-30", "40"},  {"1", "2", "30", "4cm"},
  };
  for (const auto& c : cases) {
    LabelPrintForm form{"CODE128", placeholder, c.copies, c.gap, c.height,
                        c.width,   false,       true,     "TSPL"};
    EXPECT_FALSE(label_print_values(form, placeholder))
        << c.copies << " " << c.gap << " " << c.height << " " << c.width;
  }
  // The accepted counterpart: blanks around an Arabic-Indic digit are dropped, and a gap of "0" is
  // allowed where "0" copies are not.
  LabelPrintForm two{"CODE128", placeholder, " ٢ ", "0", "30", "40", false, true, "TSPL"};
  // Index 2 is "barcode_default_copies", following the key order checked in the label page test
  // above.
  EXPECT_EQ(label_print_values(two, placeholder)->at(2).value, "2");
}

TEST(PrintTestSummaries, WarnWithoutAPrinterElseSummariseTheChoice) {
  // The expected texts are the English ones, so the language is set and not left to whatever was
  // active.
  test::LanguageGuard english("en");
  const QString placeholder = "-- Select Printer --";
  const auto none = receipt_test_summary("");
  EXPECT_FALSE(none.ready);
  EXPECT_EQ(none.title, "Warning");
  EXPECT_EQ(none.text, "Please select a printer");
  // A name that no system list contains is still ready: the summary reports the choice and does
  // not look the printer up.
  const auto typed = receipt_test_summary("Not Installed");
  EXPECT_TRUE(typed.ready);
  EXPECT_EQ(typed.title, "Printer Information");
  EXPECT_EQ(typed.text,
            QString::fromUtf8("Selected printer: Not Installed\n\n✅ List is working properly"));

  LabelPrintForm form{"EAN13", placeholder, "1", "2", "30", "40", false, true, "ZPL"};
  // Both the placeholder and an empty name mean that no printer is chosen.
  for (const QString& printer : {placeholder, QString()}) {
    form.printer = printer;
    const auto refused = label_test_summary(form, placeholder);
    EXPECT_FALSE(refused.ready);
    EXPECT_EQ(refused.text, "Please select a printer");
  }
  form.printer = "Zebra";
  const auto ready = label_test_summary(form, placeholder);
  EXPECT_TRUE(ready.ready);
  EXPECT_EQ(ready.title, "Printer Information");
  EXPECT_EQ(ready.text, QString::fromUtf8("Barcode type: EAN13\nPrinter: Zebra\nPrinter language: "
                                          "ZPL\n\n✅ Settings are ready to print"));
}

}  // namespace
}  // namespace pos::settings

// The print, barcode-label, field-visibility and about pages on screen: unmirrored card grids,
// option tiles, saves and their reports, the add-on cards and the version check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/plugins.h"
#include "core/translator.h"
#include "platform/logic/print_recording.h"
#include "platform/logic/print_surface.h"
#include "platform/logic/shell_open.h"
#include "platform/print_printers.h"
#include "settings/about_page.h"
#include "settings/barcode_settings_page.h"
#include "settings/field_visibility_page.h"
#include "settings/plugin_cards.h"
#include "settings/print_settings_page.h"
#include "settings/settings_cards.h"
#include "settings/settings_tab.h"
#include "support/cloud_stand_in.h"
#include "support/layout_audit.h"
#include "support/setting_faults.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/save_dialog.h"

namespace pos::settings_ui {
namespace {

using test::CloudReply;
using test::flush_events;

QString u(const char* s) { return QString::fromUtf8(s); }

// Printer system whose list a test can alter while a page is open. It reports no default printer
// and hands out no surface to draw on, so a test that checks printed output brings its own
// printers through SettingsHost.
class ListedPrinters : public platform::PrinterSystem {
 public:
  // Public on purpose: a test assigns a new list between building the page and pressing refresh,
  // and the next call of printer_names() returns it.
  QStringList names{"Epson TM", "Zebra ZD"};
  QStringList printer_names() override { return names; }
  QString default_printer() override { return {}; }
  std::unique_ptr<platform::PrintSurface> open_printer(const QString&, platform::Paper) override {
    return {};
  }
};

// Base for the page tests. SetUp swaps the URL opener for a recorder, open() builds a settings
// window on one sub-tab, and message boxes are read back from `shown`. One test may call open()
// several times; each call replaces the window, so page and widget pointers taken earlier are dead
// afterwards.
class SettingsPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Made before anything else and removed last in TearDown, so the window is built and destroyed
    // while its program folder is there.
    dir = std::make_unique<test::TempProgramDir>(true);
    admin.username = "admin";
    admin.role = "admin";
    // Addresses go into `opened` instead of a browser. The lambda holds `this`, so TearDown has to
    // put the previous opener back before the fixture goes.
    previous_opener = platform::set_url_opener([this](const QString& url) { opened << url; });
  }
  void TearDown() override {
    // The window goes first, while the folder, the printers and the opener it may use still exist.
    // The flush then runs deletions and queued calls that were still waiting.
    window.reset();
    flush_events();
    platform::set_url_opener(previous_opener);
    // The language outlives a test, because open() sets it on the shared translator. Arabic is the
    // common starting point for the next one.
    translator().set_language("ar");
    dir.reset();
  }

  // Builds a fresh window in the given language and leaves it on the sub-tab `key`. The language
  // is set before the widgets exist, since they take their texts while being built. The returned
  // tab belongs to the window and lasts until the next open() or until the window is reset.
  SettingsTab* open(const QString& lang, const QString& key, SettingsHost host = {}) {
    translator().set_language(lang);
    // A test that brings no printers gets the listed ones, so the names it expects don't depend on
    // the machine it runs on.
    if (!host.printers) host.printers = &printers;
    // The assignment destroys the previous window together with its tab and pages. From here until
    // the new tab is made, `tab` points at a deleted object.
    window = std::make_unique<QWidget>();
    window->resize(1366, 768);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    tab = new SettingsTab(window.get(), admin, std::move(host));
    layout->addWidget(tab);
    // Shown before the switch, so the page is laid out in a visible window of known size. The
    // flush below completes the layout; positions read with x_of() and y_of() depend on it.
    window->show();
    tab->switch_subtab(key);
    flush_events();
    return tab;
  }
  // Gives null when the current page is of another type. The tests use the result unchecked, so T
  // has to match the key passed to open().
  template <typename T>
  T* page() const {
    return qobject_cast<T*>(tab->current_page());
  }
  template <typename T>
  T* find(const QString& name) const {
    return window->findChild<T*>(name);
  }
  // Positions are in window coordinates, which makes widgets with different parents comparable. A
  // missing name fails the expectation and yields 0, so the test goes on without touching a null
  // pointer.
  int x_of(const char* name) const {
    QWidget* w = find<QWidget>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w ? w->mapTo(window.get(), QPoint(0, 0)).x() : 0;
  }
  int x_of(QWidget* w) const { return w->mapTo(window.get(), QPoint(0, 0)).x(); }
  int y_of(QWidget* w) const { return w->mapTo(window.get(), QPoint(0, 0)).y(); }
  // The ASSERT leaves this helper and not the calling test, so after a missing button the caller's
  // next checks still run and fail as well.
  void click(const char* name) {
    auto* button = find<QPushButton>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
    flush_events();
  }
  // Keeps a missing row apart from an empty one: nullopt when nothing is stored, an empty string
  // when empty text is. The refusal tests rely on this to show that a save wrote nothing.
  static std::optional<QString> stored(const QString& key) {
    const auto value = stored_setting(key);
    if (!value) return std::nullopt;
    return value->toString();
  }

  std::unique_ptr<test::TempProgramDir> dir;
  test::ShownBoxes shown;
  // The settings window gets a pointer to this object, so it is declared before `window` and
  // outlives it.
  ListedPrinters printers;
  UserData admin;
  std::unique_ptr<QWidget> window;
  SettingsTab* tab = nullptr;
  QStringList opened;
  platform::ShellOpener previous_opener;
};

TEST_F(SettingsPagesTest, TheCardGridsKeepTheirColumnsInArabic) {
  // The same "less than" is checked in both languages: a mirrored grid would pass in English and
  // fail in Arabic.
  for (const char* lang : {"ar", "en"}) {
    open(lang, "invoice");
    EXPECT_LT(x_of("printer_card"), x_of("paper_card")) << lang;
    EXPECT_LT(x_of("auto_print_card"), x_of("copies_card")) << lang;
    open(lang, "barcode");
    EXPECT_LT(x_of("type_card"), x_of("printer_card")) << lang;
    EXPECT_LT(x_of("copies_card"), x_of("dims_card")) << lang;
  }
  // The tiles inside the cards do follow the language: the first stands at the start side.
  open("ar", "barcode");
  auto* types = page<BarcodeSettingsPage>()->type_choice();
  EXPECT_GT(x_of(types->tile("EAN13")), x_of(types->tile("CODE128")));
  EXPECT_GT(x_of("barcode_gap_ent"), x_of("barcode_width"));
  open("en", "barcode");
  // The earlier pointer died with the Arabic window, so the choice is fetched again from the new
  // page.
  types = page<BarcodeSettingsPage>()->type_choice();
  EXPECT_LT(x_of(types->tile("EAN13")), x_of(types->tile("CODE128")));
}

// The accent border shows what was stored when the page was built, while value() follows the
// radio. With 58mm stored and 80mm clicked, value() is 80mm and the border stays on 58mm; after a
// save and a rebuild it stands on 80mm.
TEST_F(SettingsPagesTest, ATilesAccentBorderStaysWhereItWasBuilt) {
  set_setting("paper_size", "58mm");
  // No copies tile stands for 3, so the loop below finds none checked and none bordered, and the
  // save must still write 3 back.
  set_setting("print_copies", "3");
  open("en", "invoice");
  auto* receipt = page<PrintSettingsPage>();
  auto* paper = receipt->paper_choice();
  EXPECT_TRUE(paper->tile("58mm")->accent_border());
  EXPECT_FALSE(paper->tile("80mm")->accent_border());
  paper->tile("80mm")->radio()->click();
  EXPECT_EQ(paper->value(), "80mm");
  EXPECT_TRUE(paper->tile("58mm")->accent_border());
  EXPECT_FALSE(paper->tile("80mm")->accent_border());
  // A stored value no tile offers marks none and is saved back as it stands.
  auto* copies = receipt->copies_choice();
  for (OptionTile* t : copies->tiles()) {
    EXPECT_FALSE(t->radio()->isChecked());
    EXPECT_FALSE(t->accent_border());
  }
  click("save_print_settings_btn");
  EXPECT_EQ(stored("paper_size"), "80mm");
  EXPECT_EQ(stored("print_copies"), "3");
  // The next build moves the border.
  tab->switch_subtab("invoice");
  flush_events();
  EXPECT_TRUE(page<PrintSettingsPage>()->paper_choice()->tile("80mm")->accent_border());
}

// Three saves on one page: one succeeds, one is refused because of its input, one fails while
// writing. The box indexes below count on that order.
TEST_F(SettingsPagesTest, TheReceiptPageSavesWhatItShowsAndReportsAFailure) {
  // With an empty stored name the combo shows the first listed printer. The save then stores what
  // is shown, so the empty value becomes a real printer name.
  set_setting("printer_name", "");
  open("en", "invoice");
  // QApplication::focusWidget() is null while no window of the program is active, so the focus
  // check further down needs the window activated first.
  window->activateWindow();
  test::wait_until([this] { return window->isActiveWindow(); });
  auto* receipt = page<PrintSettingsPage>();
  EXPECT_EQ(receipt->printer_combo()->currentText(), "Epson TM");
  find<QLineEdit>("vat_percentage_ent")->setText("19");
  // Cleared entries are stored differently by kind: an empty percentage becomes "0", an empty
  // footer stays empty text.
  find<QLineEdit>("stamp_duty_percentage_ent")->clear();
  find<QLineEdit>("invoice_footer_ent")->clear();
  find<QCheckBox>("auto_print_box")->setChecked(true);
  click("save_print_settings_btn");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(shown.boxes[0].text, u("Print settings saved successfully ✅"));
  EXPECT_EQ(stored("printer_name"), "Epson TM");
  EXPECT_EQ(stored("vat_percentage"), "19");
  EXPECT_EQ(stored("stamp_duty_percentage"), "0");

  // A percentage that is no number is refused before anything is written.
  find<QLineEdit>("vat_percentage_ent")->setText("19%");
  // Changed along with the bad percentage: if the footer is still empty in the store afterwards,
  // the refusal came before any of the page's values were written.
  find<QLineEdit>("invoice_footer_ent")->setText("changed");
  click("save_print_settings_btn");
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].kind, MessageKind::Warning);
  EXPECT_EQ(shown.boxes[1].text, _("print_percentage_invalid"));
  EXPECT_EQ(stored("invoice_footer"), "");
  EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>("vat_percentage_ent"));
  // Takes the refusal off the list again, so the next report is once more at index 1.
  shown.boxes.pop_back();
  EXPECT_EQ(stored("invoice_footer"), "");
  EXPECT_EQ(stored("auto_print_invoice"), "1");

  // A single key that cannot be written has to hold back the others too: vat_percentage keeps the
  // 19 of the first save although 7 is typed.
  test::make_setting_writes_fail("print_logo");
  find<QLineEdit>("vat_percentage_ent")->setText("7");
  click("save_print_settings_btn");
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].kind, MessageKind::Error);
  EXPECT_TRUE(shown.boxes[1].text.startsWith("Failed to save settings: "));
  EXPECT_EQ(stored("vat_percentage"), "19");
  // The entries keep what the user typed, so the save can be repeated.
  EXPECT_EQ(find<QLineEdit>("vat_percentage_ent")->text(), "7");
}

// The test button prints a short page on the chosen printer at the chosen paper width, and a
// refused job is reported in the interface language.
TEST_F(SettingsPagesTest, TheTestPrintPrintsOnTheChosenPrinterOrSaysWhyNot) {
  set_setting("printer_name", "");
  set_setting("store_name", "Corner Shop");
  platform::RecordingPrinters recording({{"Epson TM", 203}, {"Office", 300}});
  SettingsHost host;
  host.printers = &recording;
  open("en", "invoice", std::move(host));
  auto* receipt = page<PrintSettingsPage>();
  // Neither choice is saved before the test print, and the stored printer is empty. The job can
  // therefore take Office and 58mm from nowhere but the page itself.
  receipt->printer_combo()->setCurrentText("Office");
  receipt->paper_choice()->tile("58mm")->radio()->click();
  click("test_print_btn");
  ASSERT_EQ(recording.opened_names(), std::vector<QString>{"Office"});
  // The right edge checked below also proves the resolution: 58 mm is 58 / 25.4 * 300 = 685 px on
  // this printer, but only about 464 px at the other one's 203 dpi.
  const platform::RecordingSurface& s = *recording.opened()[0];
  EXPECT_NE(s.find_text("Corner Shop"), nullptr);
  EXPECT_NE(s.find_text("Selected printer: Office"), nullptr);
  // One finished document per click. Text could also be found on a job that was started and left
  // open.
  EXPECT_EQ(s.calls_of(platform::RecordedCall::Op::EndDoc).size(), 1u);
  // 58 mm paper at 300 dpi, less the 3 mm margins: 685 - 35 px.
  EXPECT_EQ(s.text_call("Corner Shop").rect.right, 650);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Info);

  // Set after the first job, so it affects only surfaces opened from now on. Their StartDoc fails,
  // and the page has to turn that into an error box carrying the failure's text.
  recording.on_open = [](platform::RecordingSurface& surface) {
    surface.fail_on(platform::RecordedCall::Op::StartDoc);
  };
  click("test_print_btn");
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[1].text, "Printing failed: recorded failure");
}

// The test page on the built-in PDF printer asks where to save and writes a real PDF there; a
// cancel prints nothing, says so, and claims no working printer.
TEST_F(SettingsPagesTest, TheTestPrintOnThePdfPrinterWritesTheChosenFileOrSaysNothingPrinted) {
  set_setting("store_name", "Corner Shop");
  // Both lookups return nothing, so the system contributes no printer and no default, whatever is
  // installed on the machine.
  platform::SystemPrinters pdf_only({[] { return QStringList{}; }, [] { return QString(); }});
  SettingsHost host;
  host.printers = &pdf_only;
  QStringList suggested;
  // The asker below captures this by reference, so changing the variable later changes what the
  // save dialog answers. The blank in the name also checks that a path with spaces survives.
  QString answer = dir->file("test page.pdf");
  set_save_path_asker([&](QWidget*, const QString&, const QString& name) {
    suggested << name;
    return answer;
  });
  open("en", "invoice", std::move(host));
  page<PrintSettingsPage>()->printer_combo()->setCurrentText("Print to PDF");
  click("test_print_btn");
  EXPECT_EQ(suggested, QStringList{"Printer_Information.pdf"});
  ASSERT_TRUE(QFile::exists(answer));
  // An existing file could still be empty or broken. pdftotext has to be installed; with "-" as
  // its target it writes the text to standard output, where the store name proves that the page
  // was really drawn.
  QProcess text;
  text.start("pdftotext", {"-enc", "UTF-8", answer, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Corner Shop"));
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(shown.boxes[0].title, _("printer_info"));

  // An empty path is the dialog's cancel. The same asker now gives that answer, and the one box
  // that follows must be the cancel notice, with no success report beside it.
  answer.clear();
  shown.boxes.clear();
  click("test_print_btn");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("print_pdf_cancelled"));
  // The asker refers to local variables of this test, so it is removed before they go out of
  // scope.
  set_save_path_asker({});
}

TEST_F(SettingsPagesTest, RefreshKeepsTheChoiceAndCountsOnlyPrinters) {
  open("en", "barcode");
  auto* label = page<BarcodeSettingsPage>();
  EXPECT_EQ(label->printer_combo()->currentText(), "-- Select Printer --");
  label->printer_combo()->setCurrentText("Zebra ZD");
  // The page was built from two names and the system now reports none. The refresh must keep the
  // user's choice all the same, and its report counts 2: the three combo entries less the
  // placeholder.
  printers.names = {};
  click("refresh_barcode_printers_btn");
  EXPECT_EQ(label->printer_combo()->currentText(), "Zebra ZD");
  EXPECT_EQ(label->printer_combo()->count(), 3);  // the placeholder and the two fallback names
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, "List updated. Printers count: 2");
  click("test_barcode_print_btn");
  EXPECT_EQ(shown.boxes.back().kind, MessageKind::Info);
  EXPECT_TRUE(shown.boxes.back().text.contains("Printer: Zebra ZD"));
}

// The built-in PDF printer is listed under its name in the interface language and stored under
// the system's name, which is what printing asks for.
TEST_F(SettingsPagesTest, TheBuiltInPdfPrinterIsShownTranslatedAndStoredAsTheSystemNamesIt) {
  // The position matters: itemText(1) below reads the second entry, which is the PDF printer.
  printers.names = {"Epson TM", "Print to PDF"};
  set_setting("printer_name", "Print to PDF");
  const struct {
    const char* lang;
    const char* shown;
  } cases[] = {{"ar", "الطباعة إلى PDF"}, {"fr", "Imprimer en PDF"}, {"en", "Print to PDF"}};
  for (const auto& c : cases) {
    open(c.lang, "invoice");
    auto* receipt = page<PrintSettingsPage>();
    EXPECT_EQ(receipt->printer_combo()->currentText(), u(c.shown)) << c.lang;
    EXPECT_EQ(receipt->printer_combo()->itemText(1), u(c.shown)) << c.lang;
    // A refresh fills the combo again, so the translated name has to be put in there as well and
    // not just when the page is built.
    click("refresh_printers_btn");
    EXPECT_EQ(receipt->printer_combo()->itemText(1), u(c.shown)) << c.lang;
    click("save_print_settings_btn");
    // The next language starts from what this pass stored. A translated name written here would be
    // the stored printer for the following page.
    EXPECT_EQ(stored("printer_name"), "Print to PDF") << c.lang;
    shown.boxes.clear();
  }
}

TEST_F(SettingsPagesTest, TheBuiltInPdfPrinterIsStoredAsTheSystemNamesItAfterALanguageSwitch) {
  printers.names = {"Epson TM", "Print to PDF"};
  set_setting("printer_name", "Print to PDF");
  open("fr", "invoice");
  EXPECT_EQ(page<PrintSettingsPage>()->printer_combo()->currentText(), "Imprimer en PDF");
  // Only the translator changes; the open page still shows the French name. Looking that text up
  // among the Arabic names would find nothing, so the save has to know the entry by something
  // other than its current translation.
  translator().set_language("ar");
  click("save_print_settings_btn");
  EXPECT_EQ(stored("printer_name"), "Print to PDF");
}

TEST_F(SettingsPagesTest, ALabelSizeThatIsNoNumberIsRefusedAndTakesTheFocus) {
  open("en", "barcode");
  window->activateWindow();
  test::wait_until([this] { return window->isActiveWindow(); });
  // The number is followed by a unit, so the whole entry is no number. Reading just the leading 3
  // would let it through.
  find<QLineEdit>("barcode_height")->setText("3 cm");
  click("save_barcode_settings_btn");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>("barcode_height"));
  // This store has no barcode_type row to begin with, so a missing value shows that the page was
  // refused before its first write.
  EXPECT_EQ(stored("barcode_type"), std::nullopt);
}

TEST_F(SettingsPagesTest, AFailedLabelSaveIsShownAndStoresNothing) {
  open("fr", "barcode");
  // The failure hits one key in the middle of the page's values. barcode_type must be missing
  // afterwards too, so a failed save leaves no part of itself behind.
  test::make_setting_writes_fail("barcode_width");
  click("save_barcode_settings_btn");
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[0].title, _("error"));
  EXPECT_EQ(stored("barcode_type"), std::nullopt);
}

TEST_F(SettingsPagesTest, TheFieldsSaveRefreshesTheSalesGridAndIgnoresItsFailure) {
  int refreshes = 0;
  SettingsHost host;
  // Called from within the save. It finds 7 already stored, which fixes the order: store first,
  // then refresh. It counts before it throws, so the call is seen even though the exception must
  // not turn the successful save into an error.
  host.apply_grid_columns = [&] {
    ++refreshes;
    EXPECT_EQ(stored("product_grid_columns"), "7");
    throw std::runtime_error("sales page gone");
  };
  // "yes" is not read as on: the switch opens unchecked and the save writes "0". The wholesale
  // switch, for which this test stores nothing, opens checked.
  set_setting("field_visibility_tax_id", "yes");
  set_setting("product_grid_columns", "12");
  open("en", "fields", host);
  auto* fields = page<FieldVisibilityPage>();
  EXPECT_EQ(fields->columns_menu()->currentText(), "12");
  EXPECT_FALSE(fields->field_switch("field_visibility_tax_id")->isChecked());
  EXPECT_TRUE(fields->field_switch("field_visibility_wholesale")->isChecked());
  fields->columns_menu()->setCurrentText("7");
  fields->field_switch("field_visibility_wholesale")->setChecked(false);
  click("save_field_visibility_btn");
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(shown.boxes[0].text, "Field visibility settings saved successfully");
  EXPECT_EQ(stored("field_visibility_wholesale"), "0");
  EXPECT_EQ(stored("field_visibility_tax_id"), "0");
  // This switch was never touched, yet it is stored as "1": the save writes the switches as shown
  // and not just the changed ones.
  EXPECT_EQ(stored("field_visibility_special_price"), "1");
}

TEST_F(SettingsPagesTest, SixCardsTwoPerRowInOrderWithTheirStates) {
  // The second key belongs to no card. It must neither disturb the grid nor keep web_orders from
  // being paused.
  set_setting("locally_disabled_plugins", R"(["web_orders", "unknown_key"])");
  const char* order[] = {"cloud_sync",  "web_orders",        "flexy",
                         "invoice_ocr", "restaurant_tables", "car_parts_catalog"};
  for (const char* lang : {"en", "ar"}) {
    open(lang, "about");
    auto* cards = page<AboutPage>()->plugins();
    // Row r holds order[2r] and order[2r + 1]. The check against the row above uses order[2r - 2],
    // so for row 2 the card order[4] must lie below order[2].
    for (int row = 0; row < 3; ++row) {
      QWidget* first = cards->card(order[2 * row]);
      QWidget* second = cards->card(order[2 * row + 1]);
      ASSERT_TRUE(first && second);
      EXPECT_EQ(y_of(first), y_of(second));
      if (row > 0) {
        EXPECT_GT(y_of(first), y_of(cards->card(order[2 * row - 2])));
      }
      // The first card of a row stands at the start side.
      if (QString(lang) == "en") {
        EXPECT_LT(x_of(first), x_of(second));
      } else {
        EXPECT_GT(x_of(first), x_of(second));
      }
    }
  }
  open("en", "about");
  auto* cards = page<AboutPage>()->plugins();
  // The label states the present state, the button the action that leaves it. A paused card
  // therefore has an orange label and a green button, an enabled one a green label and a red
  // button.
  EXPECT_EQ(cards->status_label("web_orders")->text(), u("⏸️ Paused"));
  EXPECT_TRUE(cards->status_label("web_orders")->styleSheet().contains("#e67e22"));
  EXPECT_EQ(cards->button("web_orders")->text(), u("▶️ Reactivate"));
  EXPECT_TRUE(cards->button("web_orders")->styleSheet().contains("#27ae60"));
  EXPECT_EQ(cards->status_label("cloud_sync")->text(), u("✅ Enabled"));
  EXPECT_TRUE(cards->status_label("cloud_sync")->styleSheet().contains("#27ae60"));
  EXPECT_EQ(cards->button("cloud_sync")->text(), u("⏸️ Deactivate"));
  EXPECT_TRUE(cards->button("cloud_sync")->styleSheet().contains("#e74c3c"));
  open("ar", "about");
  cards = page<AboutPage>()->plugins();
  // U+200F is the right-to-left mark. In Arabic the button text begins with it, while the label's
  // text must stay free of it.
  EXPECT_TRUE(cards->button("cloud_sync")->text().startsWith(QChar(0x200F)));
  EXPECT_FALSE(cards->status_label("cloud_sync")->text().contains(QChar(0x200F)));
}

TEST_F(SettingsPagesTest, ACardSwitchStoresRefreshesTheCardThenTheMainWindow) {
  QStringList events;
  SettingsHost host;
  // Writes down the stored list at the moment of the call. "refresh_ui:cloud_sync" proves the
  // switch was stored before the main window was told, and the bare "refresh_ui:" after the second
  // click means an empty list.
  host.refresh_ui = [&] {
    events << QString("refresh_ui:") + get_locally_disabled_plugins().join(",");
  };
  open("en", "about", host);
  auto* cards = page<AboutPage>()->plugins();
  cards->button("cloud_sync")->click();
  EXPECT_EQ(events, QStringList{"refresh_ui:cloud_sync"});
  EXPECT_EQ(cards->status_label("cloud_sync")->text(), u("⏸️ Paused"));
  EXPECT_EQ(cards->status_label("web_orders")->text(), u("✅ Enabled"));
  cards->button("cloud_sync")->click();
  EXPECT_EQ(events.last(), "refresh_ui:");
  EXPECT_EQ(cards->status_label("cloud_sync")->text(), u("✅ Enabled"));

  // A list that cannot be stored: an error, and the card and the main window stay as they were.
  test::make_setting_writes_fail("locally_disabled_plugins");
  cards->button("flexy")->click();
  // Still the two events of the successful clicks: a list that could not be stored must not
  // refresh the main window.
  EXPECT_EQ(events.size(), 2);
  EXPECT_EQ(cards->status_label("flexy")->text(), u("✅ Enabled"));
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  EXPECT_TRUE(is_plugin_enabled("flexy"));
}

TEST_F(SettingsPagesTest, NameVersionAndReleaseLinesInThreeLanguages) {
  struct Case {
    const char* lang;
    const char* release;
    const char* version;
  } cases[] = {
      {"en", "Release Date: November 2026", "Version: 1.0.1"},
      {"fr", "Date de sortie : Novembre 2026", "Version : 1.0.1"},
      {"ar", "تاريخ الإصدار: نوفمبر 2026", "رقم النسخة: 1.0.1"},
  };
  for (const auto& c : cases) {
    open(c.lang, "about");
    auto* name = find<QLabel>("app_name_line");
    EXPECT_EQ(name->text(), "dorvane_Core v1.0.1");
    EXPECT_TRUE(name->styleSheet().contains("#720eec"));
    const QString info = find<QLabel>("about_info")->text();
    EXPECT_TRUE(info.contains(u(c.release))) << c.lang << " " << info.toStdString();
    EXPECT_TRUE(info.contains(u(c.version))) << c.lang;
    // The about column stands at the end side, the cards at the start side.
    const bool ltr = QString(c.lang) != "ar";
    // Compares two truth values, so one line covers both directions: the about column is on the
    // right in English and French and on the left in Arabic.
    EXPECT_EQ(x_of("about_col") > x_of("addons_col"), ltr) << c.lang;
  }
}

// Adds a local cloud server with scripted answers and a manager pointed at it, so the version
// check makes real requests without leaving the machine.
class VersionCheckPageTest : public SettingsPagesTest {
 protected:
  void SetUp() override {
    SettingsPagesTest::SetUp();
    manager = std::make_unique<CloudSyncManager>();
    manager->set_server_url(cloud.base_url() + "/");
    manager->set_store_id(QString("s1"));
    manager->set_api_key(QString("k1"));
  }
  void TearDown() override {
    // The base class destroys the window first. Its page works with a plain pointer to the
    // manager, so the manager may go only after that.
    SettingsPagesTest::TearDown();
    manager.reset();
  }
  // Sets the server's answer, opens a new about page and starts the check. It returns before the
  // answer has come, so callers wait with answered().
  void check(const CloudReply& reply) {
    cloud.on("GET", "/app_version", reply);
    SettingsHost host;
    host.cloud_manager = manager.get();
    open("en", "about", host);
    click("check_updates_btn");
  }
  // True as soon as one box is recorded, false when the wait runs out. A test that checks
  // repeatedly has to clear the boxes first, or an old one ends the wait at once.
  bool answered() {
    return test::wait_until([this] { return !shown.boxes.empty(); });
  }

  test::CloudStandIn cloud;
  std::unique_ptr<CloudSyncManager> manager;
};
TEST_F(VersionCheckPageTest, ANewerVersionAsksAndYesOpensTheAddress) {
  check({200, R"({"version": "1.0.2", "download_url": "https://example.com/get"})"});
  ASSERT_TRUE(answered());
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::YesNo);
  EXPECT_EQ(shown.boxes[0].title, u("🎉 New Update Available"));
  EXPECT_TRUE(shown.boxes[0].text.contains("(1.0.2)"));
  EXPECT_TRUE(shown.boxes[0].text.contains("is 1.0.1."));
  EXPECT_EQ(opened, QStringList{"https://example.com/get"});
  // The manager does hold an API key, set in SetUp. The version request has to go out without it.
  EXPECT_FALSE(cloud.requests_to("GET", "/app_version").at(0).has_header("X-API-Key"));
}

TEST_F(VersionCheckPageTest, OnlyWebAddressesAreOpened) {
  check({200, R"({"version": "2.0", "download_url": "file:///C:/Windows/evil.exe"})"});
  ASSERT_TRUE(answered());
  // answered() already returns at the question about the new version. The refusal comes as a
  // second box, so it needs a wait of its own.
  test::wait_until([this] { return shown.boxes.size() == 2; });
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].kind, MessageKind::Error);
  EXPECT_EQ(shown.boxes[1].text, _("update_url_refused"));
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(VersionCheckPageTest, TheSameVersionOrAnErrorBodyIsReported) {
  // A 404 counts as "nothing newer" and is reported as information. A 200 whose body is an array
  // and a 502 with an HTML page are both errors, so neither the status nor valid JSON is enough
  // alone.
  struct Case {
    CloudReply reply;
    MessageKind kind;
    const char* text_start;
  } cases[] = {
      {{200, R"({"version": "1.0.1"})"},
       MessageKind::Info,
       "You are using the latest version (1.0.1)"},
      {{404, R"({"detail": "none"})"}, MessageKind::Info, "You are using the latest version"},
      {{200, "[]"}, MessageKind::Error, "Could not check for updates: "},
      {{502, "<html>bad gateway</html>"}, MessageKind::Error, "Could not check for updates: "},
  };
  for (const auto& c : cases) {
    shown.boxes.clear();
    check(c.reply);
    ASSERT_TRUE(answered());
    EXPECT_EQ(shown.boxes[0].kind, c.kind) << c.text_start;
    EXPECT_TRUE(shown.boxes[0].text.startsWith(u(c.text_start)))
        << shown.boxes[0].text.toStdString();
  }
  // Four cases, four requests: a failed check is reported and not tried again.
  EXPECT_EQ(cloud.count("GET", "/app_version"), 4);
}

TEST_F(VersionCheckPageTest, AnAnswerAfterTheMainWindowIsGoneIsDropped) {
  CloudReply slow{200, R"({"version": "1.0.2", "download_url": "https://x.example"})"};
  slow.delay = std::chrono::milliseconds(300);
  check(slow);
  // The page goes while its request is under way; the manager lives on and still receives the
  // answer.
  window.reset();
  ASSERT_TRUE(cloud.wait_for_requests(1));
  // The condition never holds, so this keeps handling events for the full 700 ms, well past the
  // server's delay of 300 ms. Without it the test would end before the answer could do any harm.
  test::wait_until([] { return false; }, 700);
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SettingsPagesTest, ThePagesFitTheTillScreens) {
  for (const test::AuditCase& c : test::audit_cases()) {
    const test::AuditCaseScope scope(c);
    for (const char* key : {"app", "store", "invoice", "barcode", "fields", "about"}) {
      open(c.language, key);
      ASSERT_TRUE(test::show_on_screen(window.get(), c.size));
      // The inner brackets are needed: `key + " "` on its own would try to add two plain character
      // pointers.
      test::expect_layout_clean(window.get(), key + (" " + c.name()));
    }
  }
}

}  // namespace
}  // namespace pos::settings_ui

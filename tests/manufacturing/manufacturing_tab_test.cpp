// The manufacturing page as a workshop uses it: the recipe menu, the live preview, a run, the
// shortage print and workbook, the sub-tabs and the layout on till-sized screens.
#include "manufacturing/manufacturing_tab.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "logic/production_fixture.h"
#include "manufacturing/production_form.h"
#include "platform/logic/print_recording.h"
#include "platform/logic/shell_open.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/logic/bidi_text.h"

namespace pos::manufacturing {
namespace {

// Drives the manufacturing page through its own buttons and fields, over a small shop seeded in
// the database. The fixture puts the page in a host window that counts sync requests, gives it
// printers that record instead of printing, and collects message boxes so a test can read them.
// Tests type a quantity, let pending events run, then compare labels, tables and stock. form()
// asks the page for the current form each time, because changing sub-tab destroys and rebuilds it.
class HostWindow : public QWidget, public DirectSyncHost {
 public:
  void trigger_direct_sync() override { ++syncs; }
  int syncs = 0;
};

// Members are built before SetUp runs, so the temporary directory is in place when the products
// are seeded. It is declared first and therefore destroyed last, after everything that may still
// use the database.
class ManufacturingTabTest : public ::testing::Test {
 protected:
  // One cake takes 0.5 of M1 (stock 10, cost 2) and 1 of M2 (stock 3, cost 1). The sugar therefore
  // limits a run to 3 cakes, and the materials of one cake cost 0.5 × 2 + 1 × 1 = 2.
  void SetUp() override {
    test::product("M1", "Flour", 10.0, 2.0, true, "قطعة", "Flour");
    test::product("M2", "Sugar", 3.0, 1.0);
    test::product("F1", "Cake", 0.0, 0.0, false);
    test::recipe("F1", "Cake", {{"M1", 0.5}, {"M2", 1}});
  }
  // The window takes the page with it. Events are flushed afterwards so that deferred deletions
  // run while the directory and the printers still exist.
  void TearDown() override {
    host.reset();
    pos::test::flush_events();
  }

  // May be called again within a test: the new window replaces the old one, whose page is deleted
  // with it. Pointers to widgets taken before the call are then dangling.
  ManufacturingTab* open_page() {
    host = std::make_unique<HostWindow>();
    host->resize(1366, 768);
    auto* layout = new QVBoxLayout(host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    UserData admin;
    admin.id = 3;
    admin.role = QStringLiteral("admin");
    // The host owns the page through the widget tree; the member is only a plain pointer to it.
    page = new ManufacturingTab(
        host.get(), [this] { ++refreshes; }, admin);
    page->set_printers([this]() -> platform::PrinterSystem& { return printers; });
    layout->addWidget(page);
    host->show();
    pos::test::flush_events();
    return page;
  }
  // Null while another sub-tab is shown.
  ProductionOrderForm* form() const { return page->orders_form(); }

  pos::test::TempProgramDir dir;
  pos::test::ShownBoxes shown;
  platform::RecordingPrinters printers{{{"XP-80", 203}}, "XP-80"};
  std::unique_ptr<HostWindow> host;
  ManufacturingTab* page = nullptr;
  int refreshes = 0;
};

TEST_F(ManufacturingTabTest, OpensOnOrdersAndTypingShowsWhatTheQuantityConsumes) {
  // Set before the page is built, since its texts are made in the language of that moment.
  pos::test::LanguageGuard en("en");
  open_page();
  EXPECT_EQ(page->active_subtab(), "orders");
  EXPECT_TRUE(page->subtab_button("orders")->property("active").toBool());
  ASSERT_NE(form(), nullptr);
  EXPECT_EQ(form()->recipe_menu()->currentText(), "Cake");
  EXPECT_FALSE(form()->confirm_button()->isEnabled());
  // No quantity yet: the hint, not every material marked as short.
  EXPECT_EQ(form()->preview_texts(), QStringList{fix_arabic_bidi(_("mfg_no_recipe_selected"))});
  // Five cakes need 2.5 flour of 10 and 5 sugar of 3: one short material is enough to keep the run
  // disabled.
  form()->qty_entry()->setText("5");
  pos::test::flush_events();
  EXPECT_EQ(
      pos::test::said(form()->preview_texts()),
      (QStringList{"Flour: 2.50 / Stock 10 — Available", "Sugar: 5 / Stock 3 — Insufficient"}));
  EXPECT_FALSE(form()->confirm_button()->isEnabled());
  form()->qty_entry()->setText("2");
  pos::test::flush_events();
  EXPECT_TRUE(form()->confirm_button()->isEnabled());
  // Two cakes use 1 flour at 2 and 2 sugar at 1: 2 + 2 = 4.
  EXPECT_EQ(form()->total_cost_label()->text(), "Estimated Cost: 4.00 DZD");
}

TEST_F(ManufacturingTabTest, ARunEmptiesTheFieldTopsTheHistoryAndNudgesTheSyncOnce) {
  open_page();
  form()->qty_entry()->setText("2");
  // No events are run between typing and clicking. A disabled button ignores click(), so the field
  // must enable it as soon as the text changes.
  form()->confirm_button()->click();
  pos::test::flush_events();
  EXPECT_TRUE(form()->qty_entry()->text().isEmpty());
  EXPECT_EQ(form()->preview_texts(), QStringList{fix_arabic_bidi(_("mfg_no_recipe_selected"))});
  ASSERT_EQ(form()->history_table()->get_children().size(), 1);
  const QString row = form()->history_table()->get_children().front();
  // Value 1 is the product, whatever the order in which the columns are displayed.
  EXPECT_EQ(form()->history_table()->item(row).values.value(1).toString(), "Cake");
  EXPECT_EQ(host->syncs, 1);
  EXPECT_EQ(refreshes, 1);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("mfg_order_success"));
  // The stock of 3 less 2 cakes × 1 sugar.
  EXPECT_EQ(test::stock_of("M2"), 1);
  // The reloaded recipe shows the new stock, and only it: the rows drawn before are gone at once.
  form()->qty_entry()->setText("1");
  // Counted before events are flushed: rows left for later deletion would still be found here.
  EXPECT_EQ(form()->preview_texts().size(), 2);
  pos::test::flush_events();
  EXPECT_TRUE(form()->preview_texts().value(1).contains(QStringLiteral("1")));
}

// Materials that ran short since the preview are named in one sentence of the interface language.
TEST_F(ManufacturingTabTest, AShortageFoundAtTheRunListsTheMaterialsInTheLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"en", "Insufficient stock for: Flour, Sugar"},
      {"fr", "Stock insuffisant pour : Flour, Sugar"}};
  for (const auto& [lang, text] : cases) {
    pos::test::LanguageGuard guard(lang);
    open_page();
    form()->qty_entry()->setText("2");
    pos::test::flush_events();
    ASSERT_TRUE(form()->confirm_button()->isEnabled());
    {
      auto conn = connect_db();
      // Empties the stock behind the open page. Its button is still enabled from the earlier
      // preview, so only a check made at the run itself can find the shortage.
      conn.execute("UPDATE products SET stock = 0 WHERE barcode IN ('M1', 'M2')");
      conn.commit();
    }
    // Drops the box of the previous language, so the count below covers this click alone.
    shown.boxes.clear();
    form()->confirm_button()->click();
    pos::test::flush_events();
    ASSERT_EQ(shown.boxes.size(), 1u) << lang;
    EXPECT_EQ(shown.boxes[0].text, QString::fromUtf8(text));
    auto conn = connect_db();
    // Puts the seeded stock back; otherwise the next language would start with a disabled button.
    conn.execute("UPDATE products SET stock = 10 WHERE barcode = 'M1'");
    conn.execute("UPDATE products SET stock = 3 WHERE barcode = 'M2'");
    conn.commit();
  }
}

TEST_F(ManufacturingTabTest, TheShortageListIsPrintedOrSavedAndOpened) {
  open_page();
  // Five cakes leave the sugar 2 short, so there is a list to print.
  form()->qty_entry()->setText("5");
  form()->print_button()->click();
  ASSERT_EQ(printers.opened().size(), 1u)
      << (shown.boxes.empty() ? std::string("no box") : shown.boxes[0].text.toStdString());
  EXPECT_NE(printers.opened()[0]->find_text(QStringLiteral("Sugar")), nullptr);
  EXPECT_TRUE(shown.boxes.empty());

  QString opened;
  // The opener is replaced so that the workbook is not launched, only its path kept. It is put
  // back right after the click, because the lambda refers to a local variable.
  const auto previous = platform::set_shell_opener([&](const QString& path) { opened = path; });
  form()->excel_button()->click();
  platform::set_shell_opener(previous);
  EXPECT_TRUE(QFileInfo(opened).isFile()) << opened.toStdString();
  // The workbook lands in the program directory itself, not in a folder below it.
  EXPECT_EQ(QFileInfo(opened).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());

  // The printer fails when the document starts.
  platform::RecordingPrinters failing{{{"XP-80", 203}}, "XP-80"};
  failing.on_open = [](platform::RecordingSurface& s) {
    s.fail_on(platform::RecordedCall::Op::StartDoc);
  };
  page->set_printers([&]() -> platform::PrinterSystem& { return failing; });
  page->switch_subtab("orders");
  // The quantity is typed again, as opening the sub-tab starts with an empty form.
  form()->qty_entry()->setText("5");
  form()->print_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  // Formatted with an empty detail, the message is reduced to its fixed beginning; the printer's
  // own error text follows it and is not compared.
  EXPECT_TRUE(shown.boxes[0].text.startsWith(_("mfg_print_requirements_error", {""})))
      << shown.boxes[0].text.toStdString();

  // One cake needs 0.5 flour and 1 sugar, both in stock: the user gets a message and the failing
  // printer is not reached.
  form()->qty_entry()->setText("1");
  form()->print_button()->click();
  EXPECT_EQ(shown.boxes.back().text, _("mfg_no_shortage_to_print"));
}

TEST_F(ManufacturingTabTest, SubTabsRebuildAndRecipesReloadWithoutTheForm) {
  open_page();
  form()->qty_entry()->setText("3");
  page->subtab_button("materials")->click();
  EXPECT_EQ(form(), nullptr);
  // Written straight to the database, so the page learns of it only when told to reload.
  test::recipe("F1", "Another", {{"M1", 1}});
  page->load_recipes();  // the materials sub-tab is shown: only the map changes
  EXPECT_EQ(page->recipe_map().size(), 2u);
  page->subtab_button("orders")->click();
  ASSERT_NE(form(), nullptr);
  // The 3 typed earlier is not carried over, because the form was built anew.
  EXPECT_TRUE(form()->qty_entry()->text().isEmpty());
  EXPECT_EQ(form()->recipe_menu()->count(), 2);
}

TEST_F(ManufacturingTabTest, ArabicMirrorsTheHistoryAndThePanels) {
  open_page();
  // The reverse of the reading order, so that the date stands at the right edge. No language is
  // set in this test: it relies on Arabic being the default.
  EXPECT_EQ(form()->history_table()->displaycolumns(),
            (QStringList{"cost", "unit_cost", "qty", "product", "date"}));
  // Both positions are mapped to the page, since x() alone is relative to each widget's own parent
  // and could not be compared.
  const int entry_x = form()->qty_entry()->mapTo(page, QPoint(0, 0)).x();
  const int table_x = form()->history_table()->mapTo(page, QPoint(0, 0)).x();
  EXPECT_GT(entry_x, table_x);
}

TEST_F(ManufacturingTabTest, AnEmployeeWithoutThePermissionIsRefused) {
  // Built by hand because open_page() signs in an admin. The role is an employee's, and its one
  // permission does not cover this page.
  host = std::make_unique<HostWindow>();
  UserData cashier;
  cashier.role = QStringLiteral("cashier");
  cashier.permissions = {QStringLiteral("pos")};
  page = new ManufacturingTab(host.get(), {}, cashier);
  EXPECT_FALSE(page->allowed());
  // A refused user gets no form at all, not a disabled one, so callers must expect null.
  EXPECT_EQ(page->orders_form(), nullptr);
}

// With the shop's long recipe chosen too: its material's long name and the large quantities
// in the preview, a past run of the thousands in the history.
TEST_F(ManufacturingTabTest, FitsTillScreensInBothDirections) {
  // Adds a second recipe next to "Cake", which is why the menu is expected to hold two.
  pos::test::seed_long_texts_shop();
  for (const char* lang : pos::test::kAuditLanguages) {
    pos::test::LanguageGuard guard(lang);
    for (const QSize& size : pos::test::kAuditSizes) {
      // A new window for each size and language, so no layout is left over from the one before.
      open_page();
      form()->qty_entry()->setText("5");
      ASSERT_TRUE(pos::test::show_on_screen(host.get(), size));
      pos::test::expect_layout_clean(host.get());
      QComboBox* recipes = form()->recipe_menu();
      ASSERT_EQ(recipes->count(), 2);
      recipes->setCurrentIndex(recipes->currentIndex() == 0 ? 1 : 0);
      // The selection was changed from code, which does not count as a user's choice for a combo
      // box, so the handler is called with the new text directly.
      form()->on_recipe_selected(recipes->currentText());
      // Large enough to stretch the quantities in the preview, which is laid out again and audited
      // a second time.
      form()->qty_entry()->setText("12345");
      pos::test::flush_events();
      pos::test::expect_layout_clean(host.get(), "long recipe");
    }
  }
}

}  // namespace
}  // namespace pos::manufacturing

// The suppliers screen as the shop keeper uses it: finding a supplier from the keyboard, its
// history, a payment and an edit through their dialogs, the bill window, the log's filter and
// text size, the cloud refresh; on till-sized screens in both directions.
#include "suppliers/suppliers_tab.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <memory>

#include "app/logic/navigation.h"
#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "suppliers/bill_details_window.h"
#include "suppliers/edit_supplier_dialog.h"
#include "suppliers/edit_transaction_window.h"
#include "suppliers/management_bar.h"
#include "suppliers/payment_dialog.h"
#include "suppliers/purchase_editor_lines.h"
#include "suppliers/purchase_invoice_editor.h"
#include "suppliers/purchase_log_view.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/page_test_host.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/search_list.h"

namespace pos::suppliers {
namespace {

using HostWindow = test::CountingSyncHost;

// Hosts one suppliers page in a window that records the sync calls made on it. A test declares its
// own TempProgramDir, which must exist before seed or open_page runs.
class SuppliersTabTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Destroying the host takes the page and its dialogs with it; the flush then lets pending
    // deletions run before the next test.
    host.reset();
    test::flush_events();
  }

  // Builds a new host and page, shows them and returns once the log has loaded. Calling it again
  // replaces the earlier host, so pointers to the old page, its log or its dialogs must not be
  // used afterwards.
  SuppliersTab* open_page(int sidebar = 170) {
    host = std::make_unique<HostWindow>();
    host->resize(1366, 768);
    UserData user;
    user.id = 3;
    user.full_name = QStringLiteral("Amina");
    page = new SuppliersTab(host.get(), user);
    test::place_beside_sidebar(host.get(), page, sidebar);
    host->show();
    wait_log();
    return page;
  }

  // Three suppliers that all match "Ali", with debts of 1000 + 5 + 0 = 1005, and two ledger rows:
  // a purchase for Ali Tea and a later payment for Alia. The purchase is 2 x 750 = 1500 with 500
  // paid. Its stored balance of 3000 differs from the supplier's debt on purpose-built checks, so
  // the two cannot be confused.
  void seed() {
    test::exec_sql("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 1000)");
    test::exec_sql("INSERT INTO suppliers (name, phone, debt) VALUES ('Alia', '0770', 5)");
    test::exec_sql("INSERT INTO suppliers (name, phone, debt) VALUES ('Alim', '0880', 0)");
    test::exec_sql(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
        "balance_after, items_json, device_type, created_by_name) VALUES ('Ali Tea', "
        "'purchase', 1500, '2000|500|3000|Tea#2#750#1500', '2026-01-02 10:00:00', 3000, "
        "'[{\"name\": \"Tea\", \"qty\": 2, \"cost\": 750.0, \"total\": 1500.0}]', 'computer', "
        "'Amina')");
    test::exec_sql(
        "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
        "balance_after) VALUES ('Alia', 'سداد دين', 700, '', '2026-01-03 10:00:00', 5)");
  }

  // Waits for the log's newest load to reach the table (it may have arrived already).
  void wait_log() {
    // A load that does not end within 20 seconds is recorded as a failure, but the test goes on.
    // The flush afterwards lets the table take in what the load delivered.
    PurchaseLogView* log = page->purchase_log();
    EXPECT_TRUE(test::wait_until([log] { return !log->loading(); }, 20000));
    test::flush_events();
  }

  ManagementBar* bar() const { return page->management(); }
  template <class T>
  T* open_dialog() const {
    // Events are flushed first so that a dialog already closed is gone before the search. The last
    // match is returned when there are several, and null when there is none, which the tests use
    // to prove that a dialog closed.
    test::flush_events();
    const auto found = host->findChildren<T*>();
    return found.isEmpty() ? nullptr : found.back();
  }

  std::unique_ptr<HostWindow> host;
  SuppliersTab* page = nullptr;
};

// Walks the keyboard path: type, highlight, Return, and the log shows that supplier's rows only. A
// second choice from a search with a single match then replaces the first.
TEST_F(SuppliersTabTest, KeysChooseASupplierAndShowItsHistory) {
  test::TempProgramDir dir;
  seed();
  open_page();
  EXPECT_EQ(page->purchase_log()->records().size(), 2u);
  // The expected text goes through an ArabicLabel too, so both sides are compared in the form that
  // label gives its text.
  EXPECT_EQ(page->total_debt_label()->text(),
            ArabicLabel(nullptr, _("suppliers_total_debt", {format_currency(1005)})).text());

  test::type_into(bar()->entry(), "Ali");
  ASSERT_TRUE(bar()->results()->is_open());
  EXPECT_EQ(bar()->results()->row_texts().size(), 3);
  test::press_key(bar()->entry(), Qt::Key_Up);
  // Row 1 is Alia, the name that Return takes next.
  EXPECT_EQ(bar()->highlighted(), 1);
  test::press_key(bar()->entry(), Qt::Key_Return);
  EXPECT_FALSE(bar()->results()->is_open());
  EXPECT_EQ(bar()->entry()->text(), "Alia");
  wait_log();
  // Choosing a supplier also brings the log's tab to the front.
  EXPECT_EQ(page->tab_view()->currentWidget(), page->purchase_log());
  ASSERT_EQ(page->purchase_log()->records().size(), 1u);
  EXPECT_EQ(page->purchase_log()->row_texts(0)[5], "700.00");

  // One match: Return takes it without a highlight.
  bar()->entry()->clear();
  // Only "Ali Tea" contains this text, which makes it the single match.
  test::type_into(bar()->entry(), "Tea");
  test::press_key(bar()->entry(), Qt::Key_Return);
  EXPECT_EQ(bar()->entry()->text(), "Ali Tea");
  wait_log();
  // Column 4 holds the invoice's total and column 5 the part paid, 500 out of 1500.
  const QStringList cells = page->purchase_log()->row_texts(0);
  EXPECT_EQ(cells[4], "1,500.00");
  EXPECT_EQ(cells[5], "500.00");
}

// Escape closes the suggestions but keeps the typed text. Leaving the page must close them as
// well, so that they are not found open on the return.
TEST_F(SuppliersTabTest, ResultsListClosesOnEscapeAndOnLeavingThePage) {
  test::TempProgramDir dir;
  seed();
  open_page();
  test::type_into(bar()->entry(), "Ali");
  ASSERT_TRUE(bar()->results()->is_open());
  test::press_key(bar()->entry(), Qt::Key_Escape);
  EXPECT_FALSE(bar()->results()->is_open());
  EXPECT_EQ(bar()->entry()->text(), "Ali");

  // Typing goes on after the text already there, so the entry now reads "Alia", which still has a
  // match and opens the list again.
  test::type_into(bar()->entry(), "a");
  ASSERT_TRUE(bar()->results()->is_open());
  page->hide();
  // Flushed between hiding and showing, so the page really goes through both states.
  test::flush_events();
  page->show();
  test::flush_events();
  EXPECT_FALSE(bar()->results()->is_open());
}

// Follows a payment from the warning without a supplier, through two refused amounts, to the saved
// one. Afterwards the debt, the log and both debt labels must agree, with one sync asked for.
TEST_F(SuppliersTabTest, PaymentConfirmsClosesAndShowsTheNewDebt) {
  test::TempProgramDir dir;
  seed();
  open_page();
  test::ShownBoxes boxes;
  page->payment_window();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, _("suppliers_select_first_warning"));
  EXPECT_EQ(open_dialog<PaymentDialog>(), nullptr);

  // The spaces around the name must not keep the supplier from being found.
  bar()->set_selected_name(" Ali Tea ");
  page->payment_window();
  PaymentDialog* dialog = open_dialog<PaymentDialog>();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char* amount;
    QString text;
  };
  // Zero and unreadable text get different messages, and the second one quotes what was typed. The
  // dialog must survive both so that the amount can be corrected.
  for (const Case& k : {Case{"0", _("suppliers_enter_valid_amount")},
                        Case{"1,500", _("suppliers_amount_not_number", {"1,500"})}}) {
    dialog->amount_entry()->setText(k.amount);
    dialog->save();
    EXPECT_EQ(boxes.boxes.back().text, k.text);
    EXPECT_EQ(open_dialog<PaymentDialog>(), dialog);
  }
  dialog->amount_entry()->setText("300");
  dialog->save();
  // Lets the closing dialog be deleted before open_dialog looks for it.
  test::flush_events();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_payment_recorded"));
  EXPECT_EQ(open_dialog<PaymentDialog>(), nullptr);
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE name = 'Ali Tea'").toDouble(), 700);
  // The refused amounts asked for nothing: the one sync comes from the saved payment.
  EXPECT_EQ(host->calls, QStringList{"sync"});
  wait_log();
  // The payment leads the log and carries the balance it left, 1000 - 300 = 700.
  EXPECT_EQ(page->purchase_log()->records().front().row.balance_after, 700);
  EXPECT_EQ(bar()->balance_label()->text(),
            ArabicLabel(nullptr, _("suppliers_current_debt", {format_currency(700)})).text());
  // Alia's 5 is still in the total: 700 + 5 = 705.
  EXPECT_EQ(page->total_debt_label()->text(),
            ArabicLabel(nullptr, _("suppliers_total_debt", {format_currency(705)})).text());
}

// Takes one edit through a taken name, an unreadable debt and a declined question before it is
// accepted. The same dialog stays open all along, so each step starts from what the previous one
// left in the fields.
TEST_F(SuppliersTabTest, EditRenamesAndAsksBeforeChangingTheDebt) {
  test::TempProgramDir dir;
  seed();
  open_page();
  test::ShownBoxes boxes;
  bar()->set_selected_name("Nobody");
  page->edit_supplier_window();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_not_found"));

  bar()->set_selected_name("Ali Tea");
  page->edit_supplier_window();
  EditSupplierDialog* dialog = open_dialog<EditSupplierDialog>();
  ASSERT_NE(dialog, nullptr);
  // The debt is filled in with two decimals and no grouping comma, a form the save can read back.
  EXPECT_EQ(dialog->debt_entry()->text(), "1000.00");
  // Alia is another seeded supplier, so this name is refused.
  dialog->name_entry()->setText("Alia");
  dialog->save();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_update_failed", {_("suppliers_name_taken")}));
  // The name field still holds the taken name, yet the message is about the debt: the debt text is
  // checked first.
  dialog->debt_entry()->setText("abc");
  dialog->save();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_debt_not_number", {"abc"}));

  // Declining the debt question writes nothing and keeps the dialog.
  dialog->name_entry()->setText("Ali Green");
  dialog->debt_entry()->setText("900");
  // The recorded boxes answer questions with this value, so the save below is declined.
  boxes.answer_yes = false;
  dialog->save();
  EXPECT_EQ(open_dialog<EditSupplierDialog>(), dialog);
  EXPECT_EQ(test::scalar_of("SELECT COUNT(*) FROM suppliers WHERE name = 'Ali Green'").toInt(), 0);
  // The fields were not touched since the refusal, so the same dialog can now be saved as it
  // stands.
  boxes.answer_yes = true;
  dialog->save();
  test::flush_events();
  EXPECT_EQ(open_dialog<EditSupplierDialog>(), nullptr);
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_updated"));
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE name = 'Ali Green'").toDouble(), 900);
  EXPECT_EQ(bar()->entry()->text(), "Ali Green");
  wait_log();
  // The purchase is listed under the new name, which shows that the rename reached the ledger row
  // as well.
  ASSERT_EQ(page->purchase_log()->records().size(), 1u);
  EXPECT_EQ(page->purchase_log()->records().front().supplier_name, "Ali Green");
}

// Filled in, an entry shows no hint: each field of the edit is named above it.
TEST_F(SuppliersTabTest, TheEditSupplierFieldsAreNamedAboveThem) {
  test::TempProgramDir dir;
  seed();
  open_page();
  bar()->set_selected_name("Ali Tea");
  page->edit_supplier_window();
  EditSupplierDialog* dialog = open_dialog<EditSupplierDialog>();
  ASSERT_NE(dialog, nullptr);
  test::flush_events();
  // The seeded supplier has a name, a phone and a debt, so the three entries are filled and cannot
  // rely on a hint.
  const std::pair<QLineEdit*, const char*> fields[] = {
      {dialog->name_entry(), "suppliers_name_label"},
      {dialog->phone_entry(), "suppliers_phone_label"},
      {dialog->debt_entry(), "suppliers_current_debt_label"}};
  for (const auto& [entry, key] : fields) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(entry->text().isEmpty());
    const QLabel* named = nullptr;
    // Only visible labels count, and the text must be the translated one for the key.
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      if (label->isVisible() && label->text() == _(QString::fromLatin1(key))) named = label;
    ASSERT_NE(named, nullptr);
    // Both boxes are mapped to the dialog, because positions inside different parent widgets could
    // not be compared.
    const QRect label_box(named->mapTo(dialog, QPoint(0, 0)), named->size());
    const QRect entry_box(entry->mapTo(dialog, QPoint(0, 0)), entry->size());
    // The label must end no lower than the entry begins, and at most 20 pixels above it, so that
    // it reads as belonging to that entry.
    EXPECT_LE(label_box.bottom(), entry_box.top());
    EXPECT_LE(entry_box.top() - label_box.bottom(), 20);
  }
  dialog->close_modal();
}

// The page's tabs start on the side the language reads from: the management tab at the right
// in Arabic, at the left otherwise.
TEST_F(SuppliersTabTest, TheTabsStartOnTheReadingSide) {
  test::TempProgramDir dir;
  for (const char* lang : {"ar", "en"}) {
    SCOPED_TRACE(lang);
    // Set before the page is built, so the tabs are laid out for this language from the start.
    test::LanguageGuard guard{QString::fromLatin1(lang)};
    open_page();
    EXPECT_EQ(test::tab_side_faults(page->tab_view(), QString::fromLatin1(lang) == "ar"),
              QStringList());
  }
}

// Opens the bill of a purchase and then that of a payment, and compares what each shows and which
// corrections it offers.
TEST_F(SuppliersTabTest, BillWindowShowsLinesTotalsAndTheCorrectionsOfItsKind) {
  test::TempProgramDir dir;
  test::LanguageGuard en("en");
  seed();
  open_page();
  // The log lists the newest first: index 0 is Alia's payment of 3 January and index 1 is Ali
  // Tea's purchase of 2 January.
  const auto& records = page->purchase_log()->records();
  ASSERT_EQ(records.size(), 2u);
  page->show_bill_details_refactored(records[1]);
  BillDetailsWindow* bill = open_dialog<BillDetailsWindow>();
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->title_label()->text(), "Ali Tea " + _("suppliers_invoice_number_suffix", {"1"}));
  ASSERT_NE(bill->lines_table(), nullptr);
  EXPECT_EQ(bill->lines_table()->get_children().size(), 1);
  // Total, paid and balance after. The last is the 3000 stored with the purchase, not the
  // supplier's present debt of 1000.
  EXPECT_EQ(bill->summary_texts(), (QStringList{"1,500.00", "500.00", "3,000.00"}));
  ASSERT_NE(bill->edit_button(), nullptr);
  EXPECT_EQ(bill->edit_button()->text(), _("crm_edit_btn"));
  ASSERT_NE(bill->delete_button(), nullptr);
  EXPECT_EQ(bill->delete_button()->text(), _("suppliers_delete_invoice_btn"));
  bill->close_button()->click();
  test::flush_events();
  EXPECT_EQ(open_dialog<BillDetailsWindow>(), nullptr);
  // A payment: no lines, the amount as paid.
  page->show_bill_details_refactored(records[0]);
  bill = open_dialog<BillDetailsWindow>();
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->lines_table(), nullptr);
  // A payment has no lines to miss, so the label for a bill without items must be absent too.
  EXPECT_EQ(bill->no_items_label(), nullptr);
  EXPECT_EQ(bill->summary_texts(), (QStringList{"700.00", "700.00", "5.00"}));
  // A payment is corrected by its amount and never deleted here.
  ASSERT_NE(bill->edit_button(), nullptr);
  EXPECT_EQ(bill->delete_button(), nullptr);
}

// Compares what the table draws with the log's own texts, then clicks the details cell of the
// second row. A mix-up between rows and records would fail the first part or open the wrong bill.
TEST_F(SuppliersTabTest, TheLogDrawsEachRecordOnItsRowAndDetailsOpensThatRecord) {
  test::TempProgramDir dir;
  test::LanguageGuard en("en");
  seed();
  open_page();
  PurchaseLogView* log = page->purchase_log();
  CustomTreeTable* table = log->table();
  TreeTableModel* model = table->model();
  model->flush();
  ASSERT_EQ(model->rowCount(), 2);
  // The loop below pairs cells by column number, which only works while the displayed order is the
  // order of column_ids.
  ASSERT_EQ(table->displaycolumns(), PurchaseLogView::column_ids()) << "left to right in English";
  for (int r = 0; r < 2; ++r) {
    QStringList drawn;
    for (int c = 0; c < model->columnCount(); ++c) drawn << model->cell_text(*model->row_at(r), c);
    QStringList expected = log->row_texts(r);
    // The device and its author are two lines in the log's text, and the model gives them with a
    // space in between.
    expected[1].replace('\n', ' ');
    EXPECT_EQ(drawn, expected) << r;
  }
  EXPECT_EQ(model->cell_text(*model->row_at(1), 1), _("suppliers_device_computer") + " (Amina)")
      << "the author on the device's line";

  const int actions = static_cast<int>(PurchaseLogView::column_ids().indexOf("actions"));
  // The rectangle is in the coordinates of the viewport, so the click is sent to the viewport and
  // not to the table itself.
  const QRect cell = table->body()->visualRect(model->index(1, actions));
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {}, cell.center());
  BillDetailsWindow* bill = open_dialog<BillDetailsWindow>();
  ASSERT_NE(bill, nullptr);
  // Row 1 was clicked, and the bill that opened is the purchase of Ali Tea, not Alia's payment
  // from row 0.
  EXPECT_EQ(bill->title_label()->text(), "Ali Tea " + _("suppliers_invoice_number_suffix", {"1"}));
}

// The product filter ignores case: "tea" finds the purchase with a "Tea" line, while the payment
// has no lines to match.
TEST_F(SuppliersTabTest, FilterAndTextSize) {
  test::TempProgramDir dir;
  seed();
  open_page();
  PurchaseLogView* log = page->purchase_log();
  test::type_into(log->product_entry(), "tea");
  wait_log();
  EXPECT_EQ(log->records().size(), 1u);
  const int before = log->table()->row_height();
  // Five clicks are more than the range allows, so the size must stop at -3 and not reach -5.
  for (int i = 0; i < 5; ++i) log->font_button(-1)->click();
  wait_log();
  EXPECT_EQ(log->font_delta(), -3);
  EXPECT_EQ(get_setting("purchase_log_font_delta"), "-3");
  // Each step takes 3 pixels off the row height, so three steps make 9.
  EXPECT_EQ(log->table()->row_height(), before - 9);
}

// Makes one load fail, then repairs the cause and refreshes. The rows shown before must stay
// through the failure, and the view must be able to load again.
TEST_F(SuppliersTabTest, AFailedLoadSaysWhyKeepsTheRowsAndCanBeTriedAgain) {
  test::TempProgramDir dir;
  test::ShownBoxes shown;
  seed();
  open_page();
  PurchaseLogView* log = page->purchase_log();
  ASSERT_EQ(log->records().size(), 2u);
  // Renaming the table away makes the next query fail without losing its rows, and the name can be
  // given back later.
  test::exec_sql("ALTER TABLE supplier_transactions RENAME TO held_aside");
  log->load_all_suppliers_history();
  ASSERT_TRUE(test::wait_until([log] { return !log->loading(); }, 5000));
  test::flush_events();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].kind, MessageKind::Error);
  // Formatting the message with an empty reason gives its fixed beginning; the reason that follows
  // differs with the database's wording.
  EXPECT_TRUE(shown.boxes[0].text.startsWith(_("suppliers_log_load_failed", {""})));
  // The reason must name the missing table, so the box says more than that something failed.
  EXPECT_TRUE(shown.boxes[0].text.contains("supplier_transactions"));
  EXPECT_EQ(log->records().size(), 2u);

  test::exec_sql("ALTER TABLE held_aside RENAME TO supplier_transactions");
  // A third row tells a real reload from the two rows kept on screen: only a successful load can
  // give 3.
  test::exec_sql(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date) "
      "VALUES ('Alim', 'purchase', 9, '2026-02-01 10:00:00')");
  log->refresh_button()->click();
  wait_log();
  EXPECT_EQ(log->records().size(), 3u);
  // The count is still 1, so the load that worked showed no box.
  EXPECT_EQ(shown.boxes.size(), 1u);
}

// Refresh asks the host for a sync cycle. When the host runs none, the log reloads at once; when
// it runs one, the reload has to wait for the end.
TEST_F(SuppliersTabTest, RefreshReloadsAtOnceWithoutACycleAndAfterOne) {
  test::TempProgramDir dir;
  seed();
  open_page();
  PurchaseLogView* log = page->purchase_log();
  test::exec_sql(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date) "
      "VALUES ('Alim', 'purchase', 9, '2026-02-01 10:00:00')");
  log->refresh_button()->click();
  wait_log();
  EXPECT_EQ(host->calls, QStringList{"cycle"});
  EXPECT_EQ(log->records().size(), 3u);

  // From here the host accepts the cycle and holds the callback in pending, which lets the test
  // choose when the cycle ends.
  host->cycles = true;
  test::exec_sql(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, date) "
      "VALUES ('Alim', 'purchase', 8, '2026-02-02 10:00:00')");
  log->refresh_button()->click();
  test::flush_events();
  EXPECT_EQ(log->records().size(), 3u);  // nothing until the cycle ends
  ASSERT_TRUE(host->pending);
  // Ends the cycle by hand. The row added before the click appears only now, bringing 3 records to
  // 4.
  host->pending();
  wait_log();
  EXPECT_EQ(log->records().size(), 4u);
}

// With the supplier suggestions open, the actions a chosen supplier calls for are what a click
// aimed at them reaches.
TEST_F(SuppliersTabTest, TheActionsStayClearOfTheSupplierSuggestions) {
  test::TempProgramDir dir;
  seed();
  // A long name and a debt in the millions give the suggestions a wide row to fit.
  test::exec_sql(
      "INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Benali Distribution et Commerce "
      "Général', '0662', 1232352.35)");
  for (const char* lang : {"ar", "en"}) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      // The sidebar takes its width from the window, as it depends on the screen size under test.
      open_page(app::compute_sidebar_width(std::nullopt, size.width()));
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      for (QWidget* next : std::initializer_list<QWidget*>{
               bar()->history_button(), bar()->edit_button(), bar()->pay_button()}) {
        // The list is opened afresh for each button, so the outcome of one check does not carry
        // over into the next.
        bar()->entry()->clear();
        test::type_into(bar()->entry(), "Ali");
        test::expect_clear_of_list(bar()->results(), next, host.get());
      }
      bar()->close_results();
    }
  }
}

// Goes through the tabs, the bills and both dialogs for each audit case, with texts chosen for
// their length. The layout is checked while each one is on screen, and the window is closed before
// the next opens.
TEST_F(SuppliersTabTest, FitsTillScreensInBothDirections) {
  test::TempProgramDir dir;
  seed();
  // A supplier suggestion whose debt runs into the millions shows it whole.
  test::exec_sql(
      "INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Benali Distribution', '0662', "
      "1232352.35)");
  // An Arabic supplier and an Arabic author, which must also fit when the page is shown in another
  // language.
  test::exec_sql(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
      "balance_after, device_type, created_by_name) VALUES (?, 'purchase', 1500, "
      "'1500|0|1500|Tea#2#750#1500', '2026-01-04 10:00:00', 1500, 'computer', ?)",
      {QString::fromUtf8("شركة النور للتجارة"), QString::fromUtf8("المدير العام")});
  test::seed_long_texts_shop();
  const QString long_supplier = QString::fromUtf8(test::kLongSupplier);
  for (const test::AuditCase& c : test::audit_cases()) {
    const test::AuditCaseScope scope(c);
    {
      const QSize size = c.size;
      open_page(app::compute_sidebar_width(std::nullopt, size.width()));
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      test::flush_events();
      const QString where = QString::fromStdString(c.name());
      // Joins the layout problems and the dark background problems into one list, so a single
      // failure prints both along with the case and the window.
      const auto audit = [&](const char* what) {
        const QStringList problems =
            test::audit_layout(host.get()) + test::audit_dark_backgrounds(host.get());
        EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " " << what << "\n"
                                        << problems.join('\n').toStdString();
      };
      page->tab_view()->setCurrentIndex(0);
      test::type_into(bar()->entry(), "Ali");
      audit("management");
      // The suggestions are closed before the tab changes, so they do not lie over the log when it
      // is audited.
      bar()->close_results();
      page->tab_view()->setCurrentIndex(1);
      test::flush_events();
      audit("log");
      // Every cell and heading shows whole in each language: an Arabic supplier's name, who
      // wrote the row in French ("Ordinateur (Directeur Général)"), a payment's kind and the
      // longer French headings, which may wrap once. Only the long supplier's name may give up
      // its end, before any other text (its tooltip shows it whole).
      CustomTreeTable* const log_table = page->purchase_log()->table();
      QStringList cut = test::cut_cells(log_table) + test::cut_headings(log_table);
      // Removes the entry for this one supplier's name only. A cut in another column of the same
      // row, or in another supplier's name, still fails.
      cut.removeAll(QStringLiteral("supplier: ") + long_supplier);
      EXPECT_TRUE(cut.isEmpty()) << where.toStdString() << "\n" << cut.join('\n').toStdString();
      page->show_bill_details_refactored(page->purchase_log()->records().back());
      test::flush_events();
      audit("bill");
      open_dialog<BillDetailsWindow>()->close_modal();
      // The long supplier's purchase and payment, and its windows.
      for (const LedgerDisplayRow& r : page->purchase_log()->records()) {
        if (r.supplier_name != long_supplier) continue;
        page->show_bill_details_refactored(r);
        test::flush_events();
        audit(r.row.type == QStringLiteral("purchase") ? "long supplier's bill"
                                                       : "long supplier's payment");
        open_dialog<BillDetailsWindow>()->close_modal();
      }
      // The long name strains the dialogs and the short one gives their ordinary look; both have
      // to pass.
      for (const QString& name : {long_supplier, QStringLiteral("Ali Tea")}) {
        SCOPED_TRACE(name.toStdString());
        bar()->set_selected_name(name);
        page->payment_window();
        test::flush_events();
        audit("payment");
        open_dialog<PaymentDialog>()->close_modal();
        page->edit_supplier_window();
        test::flush_events();
        audit("edit");
        open_dialog<EditSupplierDialog>()->close_modal();
        test::flush_events();
      }
    }
  }
}

// The French log at the till sizes, built after a French login and after a live switch from
// Arabic (the window builds its pages again): a long supplier's name may give up its end, but the
// date, the author, the figures and every heading show whole.
TEST_F(SuppliersTabTest, TheFrenchLogShowsItsDatesFiguresAndHeadingsWhole) {
  test::TempProgramDir dir;
  const QString supplier = QStringLiteral("Entreprise Nour de Distribution Alimentaire");
  // The debt agrees with the purchase below: 1440 - 500 = 940.
  test::exec_sql("INSERT INTO suppliers (name, phone, debt) VALUES (?, '0661', 940)", {supplier});
  test::exec_sql(
      "INSERT INTO supplier_transactions (supplier_name, type, amount, note, date, "
      "balance_after, device_type, created_by_name) VALUES (?, 'purchase', 1440, "
      "'1440|500|940|Tea#2#720#1440', '2026-12-29 16:32:05', 940, 'computer', ?)",
      {supplier, QString::fromUtf8("المدير العام")});
  for (const bool switched : {false, true}) {
    for (const QSize size : {QSize(1366, 768), QSize(1280, 720)}) {
      // The main window's sidebar: 14 % of its width, 100 to 170 pixels.
      const int sidebar = std::clamp(size.width() * 14 / 100, 100, 170);
      // Both windows reach the upper limit: 1366 x 14 / 100 gives 191 and 1280 gives 179, and each
      // is cut down to 170.
      const std::string where = std::string(switched ? "after a switch " : "after a login ") +
                                std::to_string(size.width()) + "x" + std::to_string(size.height());
      if (switched) {
        // The Arabic window first, then the French one in its place.
        open_page(sidebar);
        ASSERT_TRUE(test::show_on_screen(host.get(), size));
        page->tab_view()->setCurrentIndex(1);
        test::flush_events();
      }
      // Set only after the Arabic page was shown in the switched case, so the language changes
      // between the two builds. In the other case the French page is the first one.
      const test::LanguageGuard french(QStringLiteral("fr"));
      open_page(sidebar);
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      page->tab_view()->setCurrentIndex(1);
      test::flush_events();
      CustomTreeTable* const table = page->purchase_log()->table();
      // One row was seeded, so row 0 below is the purchase under test.
      ASSERT_EQ(table->get_children().size(), 1);
      const QStringList texts = page->purchase_log()->row_texts(0);
      EXPECT_EQ(texts[0], "2026-12-29 16:32:05");
      EXPECT_EQ(texts[4], "1,440.00");
      EXPECT_EQ(texts[6], "940.00");
      // The supplier column is left out of the cell check, because it is the one allowed to
      // shorten its text.
      const QStringList cut = test::cut_cells(table, {"supplier"}) + test::cut_headings(table);
      EXPECT_TRUE(cut.isEmpty()) << where << "\n" << cut.join('\n').toStdString();
    }
  }
}

// Corrections from the bill window

class CorrectionsTest : public SuppliersTabTest {
 protected:
  // Adds to the base rows what corrections act on: Tea with a stock of 10, Coffee with none, and a
  // receipt with the same supplier, amount and date as the purchase. The page is opened last, so
  // anything a test needs in the first load must be stored before this call.
  void seed_shop() {
    seed();
    test::exec_sql(
        "INSERT INTO products (barcode, name, stock, cost) VALUES ('t1', 'Tea', 10, 700)");
    test::exec_sql(
        "INSERT INTO products (barcode, name, stock, cost) VALUES ('c1', 'Coffee', 0, 40)");
    test::exec_sql(
        "INSERT INTO purchase_receipts (supplier_name, total_amount, date, remote_id) VALUES "
        "('Ali Tea', 1500, '2026-01-02 10:00:00', 'r9')");
    open_page();
  }
  // The first record of that type, of that supplier when named.
  const LedgerDisplayRow& record(const char* type, const QString& supplier = {}) {
    // The result refers to the page's own list and must not be kept across a reload. When nothing
    // matches, a failure is recorded and the first record stands in, which needs a list that is
    // not empty.
    for (const auto& r : page->purchase_log()->records())
      if (r.row.type == QString::fromUtf8(type) &&
          (supplier.isEmpty() || r.supplier_name == supplier))
        return r;
    ADD_FAILURE() << type;
    return page->purchase_log()->records().front();
  }
  BillDetailsWindow* bill(const char* type, const QString& supplier = {}) {
    page->show_bill_details_refactored(record(type, supplier));
    return open_dialog<BillDetailsWindow>();
  }
  // Reaches the editor as a user would, through the bill's edit button. Null means that no bill
  // opened or that the purchase could not be opened for editing.
  PurchaseInvoiceEditor* editor(const QString& supplier = {}) {
    BillDetailsWindow* b = bill("purchase", supplier);
    if (!b) return nullptr;
    b->edit_button()->click();
    test::flush_events();
    return open_dialog<PurchaseInvoiceEditor>();
  }
  // The editor of the ledger's payment row.
  EditTransactionWindow* row_editor() {
    bill("سداد دين")->edit_button()->click();
    test::flush_events();
    return open_dialog<EditTransactionWindow>();
  }
  // The page closed and the shop emptied, for a case that seeds it again.
  void clear_shop() {
    // The page goes first, so it is not left showing rows that are being deleted.
    host.reset();
    for (const char* table :
         {"suppliers", "supplier_transactions", "products", "purchase_receipts"})
      test::exec_sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
  }
  static double stock(const char* barcode) {
    auto c = connect_db();
    return c.scalar("SELECT stock FROM products WHERE barcode = ?", {barcode}).toDouble();
  }
};

// Declines the deletion once and then accepts it, checking that the first answer changes nothing
// and that the second undoes the purchase in stock, debt, log and cloud.
TEST_F(CorrectionsTest, DeletionAsksFirstThenRemovesTheInvoiceAndTellsTheCloud) {
  test::TempProgramDir dir;
  seed_shop();
  test::ShownBoxes boxes;
  BillDetailsWindow* b = bill("purchase");
  ASSERT_NE(b, nullptr);
  boxes.answer_yes = false;
  b->delete_button()->click();
  test::flush_events();
  // The same bill is still open after the refusal, so its button can be pressed again.
  EXPECT_EQ(open_dialog<BillDetailsWindow>(), b);
  EXPECT_EQ(test::scalar_of("SELECT COUNT(*) FROM supplier_transactions").toInt(), 2);

  boxes.answer_yes = true;
  b->delete_button()->click();
  wait_log();
  EXPECT_EQ(open_dialog<BillDetailsWindow>(), nullptr);
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_invoice_deleted"));
  // The 2 bought are taken back out: 10 - 2 = 8.
  EXPECT_EQ(stock("t1"), 8);
  // The unpaid part was 1500 - 500 = 1000, which is the whole debt, so nothing is left.
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE name = 'Ali Tea'").toDouble(), 0);
  EXPECT_EQ(page->purchase_log()->records().size(), 1u);
  EXPECT_EQ(page->total_debt_label()->text(),
            ArabicLabel(nullptr, _("suppliers_total_debt", {format_currency(5)})).text());
  EXPECT_EQ(host->calls, (QStringList{"sync", "deletions"}));
  // The receipt's remote id is kept after the deletion, so the cloud can be told which receipt to
  // remove.
  EXPECT_EQ(test::scalar_of("SELECT remote_id FROM deleted_records").toString(), "r9");
}

// The editors open holding the stored figures: a field reached by a click or a key selects its
// whole figure, so the amount typed replaces it instead of running into it.
TEST_F(CorrectionsTest, ATypedFigureReplacesThePrefilledOne) {
  test::TempProgramDir dir;
  test::LanguageGuard en("en");
  seed_shop();
  // Reaches the field by a click or by Tab focus, types two digits and returns the result. Had the
  // old figure not been selected, its digits would still be there beside the 35.
  const auto typed_over = [](QLineEdit* field, bool by_click) {
    if (by_click) {
      QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
    } else {
      field->setFocus(Qt::TabFocusReason);
    }
    QTest::keyClicks(field, "35");
    return field->text();
  };
  PurchaseInvoiceEditor* e = editor();
  ASSERT_NE(e, nullptr);
  // Keyboard focus only takes effect in an active window, and the Tab case below depends on it.
  e->window()->activateWindow();
  EXPECT_EQ(typed_over(e->lines()->qty_entry(0), true), "35");
  EXPECT_EQ(typed_over(e->paid_entry(), false), "35");
  EXPECT_EQ(typed_over(e->lines()->cost_entry(0), true), "35");
  e->close_modal();
  test::flush_events();

  auto* w = row_editor();
  ASSERT_NE(w, nullptr);
  // It opens with the focus.
  QTest::keyClicks(w->amount_entry(), "35");
  EXPECT_EQ(w->amount_entry()->text(), "35");
}

// A line whose quantity is "abc" cannot be reversed or edited, so both buttons must refuse and
// name the product. Stock and ledger stay as they were.
TEST_F(CorrectionsTest, UnreadablePurchaseIsNeitherDeletedNorOpened) {
  test::TempProgramDir dir;
  seed_shop();
  test::exec_sql(
      "UPDATE supplier_transactions SET items_json = '[{\"name\": \"Tea\", \"qty\": \"abc\"}]' "
      "WHERE type = 'purchase'");
  // The page still holds the record as loaded before the UPDATE, so it has to load again for the
  // bill to see the damaged line.
  page->refresh_history_view();
  wait_log();
  test::ShownBoxes boxes;
  bill("purchase")->delete_button()->click();
  test::flush_events();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_line_unreadable", {"Tea"}));
  // The refused deletion leaves the bill open, and the edit is tried from that same window.
  EXPECT_NE(open_dialog<BillDetailsWindow>(), nullptr);
  open_dialog<BillDetailsWindow>()->edit_button()->click();
  test::flush_events();
  EXPECT_EQ(open_dialog<PurchaseInvoiceEditor>(), nullptr);
  // Here the same reason about the line is wrapped in the message for an invoice that could not be
  // read.
  EXPECT_EQ(boxes.boxes.back().text,
            _("suppliers_invoice_read_failed", {_("suppliers_line_unreadable", {"Tea"})}));
  EXPECT_EQ(stock("t1"), 10);
  EXPECT_EQ(test::scalar_of("SELECT COUNT(*) FROM supplier_transactions").toInt(), 2);
}

// Changes a quantity, has a bad value refused, adds a second product and saves. The amounts
// checked at the end come from the lines as they stand at that point.
TEST_F(CorrectionsTest, EditorTotalsFollowTheEntriesAndTheSaveCarriesThemThrough) {
  test::TempProgramDir dir;
  test::LanguageGuard en("en");
  seed_shop();
  test::ShownBoxes boxes;
  PurchaseInvoiceEditor* e = editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(open_dialog<BillDetailsWindow>(), nullptr);  // the bill closed first
  PurchaseEditorLines* lines = e->lines();
  ASSERT_EQ(lines->row_count(), 1);
  EXPECT_EQ(lines->qty_entry(0)->text(), "2.00");
  EXPECT_EQ(e->paid_entry()->text(), "500.00");
  EXPECT_EQ(e->total_text(), _("suppliers_total_amount_label", {format_currency(1500)}));

  // Live totals: a number recomputes, a decimal comma keeps the last good value.
  lines->qty_entry(0)->selectAll();
  test::type_into(lines->qty_entry(0), "3");
  // 3 x 750 = 2,250, recomputed while typing and before anything is saved.
  EXPECT_EQ(lines->total_label(0)->text(), "2,250.00");
  // The cursor is after the 3, so the field now reads "3,5", which is not accepted as a number.
  test::type_into(lines->qty_entry(0), ",5");
  EXPECT_EQ(lines->total_label(0)->text(), "2,250.00");
  EXPECT_EQ(e->total_text(), _("suppliers_total_amount_label", {format_currency(2250)}));

  // The save reads the entries: "3,5" is refused, naming the line, and nothing is stored.
  e->save_button()->click();
  test::flush_events();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_line_value_invalid", {"Tea"}));
  // The editor stays open with its entries, so the value can be put right and saved later.
  EXPECT_EQ(open_dialog<PurchaseInvoiceEditor>(), e);
  EXPECT_EQ(stock("t1"), 10);
  lines->qty_entry(0)->setText("3");

  // A product found through the search; a name that matches none is refused.
  test::type_into(e->search_entry(), "Cof");
  ASSERT_TRUE(e->results()->is_open());
  EXPECT_EQ(e->results()->row_texts(), QStringList{"Coffee"});
  // The search works from the keyboard: Down highlights the match and Return takes it.
  test::press_key(e->search_entry(), Qt::Key_Down);
  test::press_key(e->search_entry(), Qt::Key_Return);
  EXPECT_FALSE(e->results()->is_open());
  EXPECT_EQ(e->search_entry()->text(), "Coffee");
  // The cost comes from the product's stored 40, and the focus moves on to the quantity, the one
  // figure still to fill.
  EXPECT_EQ(e->cost_entry()->text(), "40.00");
  EXPECT_TRUE(e->qty_entry()->hasFocus());
  test::type_into(e->qty_entry(), "5");
  e->add_button()->click();
  test::flush_events();
  ASSERT_EQ(lines->row_count(), 2);
  // The search is cleared after adding, so the next name does not run on from "Coffee".
  EXPECT_TRUE(e->search_entry()->text().isEmpty());
  test::type_into(e->search_entry(), "Nothing like it");
  test::type_into(e->qty_entry(), "1");
  test::type_into(e->cost_entry(), "1");
  e->add_button()->click();
  test::flush_events();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_product_unknown", {"Nothing like it"}));
  // The refused product added no line, so Tea and Coffee are what the save stores.
  EXPECT_EQ(lines->row_count(), 2);

  e->save_button()->click();
  wait_log();
  EXPECT_EQ(open_dialog<PurchaseInvoiceEditor>(), nullptr);
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_purchase_updated"));
  // The old line is taken back and the new one put in: 10 - 2 + 3 = 11. Coffee goes from 0 to 5.
  EXPECT_EQ(stock("t1"), 11);
  EXPECT_EQ(stock("c1"), 5);
  // Tea 3 x 750 = 2250 plus Coffee 5 x 40 = 200 makes 2450.
  EXPECT_EQ(test::scalar_of("SELECT amount FROM supplier_transactions WHERE type = 'purchase'")
                .toDouble(),
            2450);
  // Unpaid part 1000 before, 1950 after.
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE name = 'Ali Tea'").toDouble(), 1950);
  // An edited purchase asks for its receipts to be sent as well as for the usual sync.
  EXPECT_EQ(host->calls, (QStringList{"sync", "receipts"}));
  EXPECT_EQ(page->total_debt_label()->text(),
            ArabicLabel(nullptr, _("suppliers_total_debt", {format_currency(1955)})).text());
}

// Corrects Alia's payment from 700 to 900, after one amount with a comma is refused. The editor
// must stay open on the refusal and close on the save.
TEST_F(CorrectionsTest, LedgerRowEditorCorrectsAPayment) {
  test::TempProgramDir dir;
  test::LanguageGuard en("en");
  seed_shop();
  test::ShownBoxes boxes;
  bill("سداد دين")->edit_button()->click();
  test::flush_events();
  auto* w = open_dialog<EditTransactionWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->amount_entry()->text(), "700.00");
  EXPECT_TRUE(w->amount_entry()->hasFocus());
  w->amount_entry()->setText("1,200");
  w->save_button()->click();
  test::flush_events();
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_amount_not_number", {"1,200"}));
  EXPECT_EQ(open_dialog<EditTransactionWindow>(), w);
  w->amount_entry()->setText("900");
  // Return in the amount field must save just as the button does.
  QTest::keyClick(w->amount_entry(), Qt::Key_Return);
  wait_log();
  EXPECT_EQ(open_dialog<EditTransactionWindow>(), nullptr);
  EXPECT_EQ(boxes.boxes.back().text, _("suppliers_transaction_updated"));
  // The old payment is undone and the new one applied: 5 + 700 - 900 = -195.
  EXPECT_EQ(test::scalar_of("SELECT debt FROM suppliers WHERE name = 'Alia'").toDouble(), -195);
  EXPECT_EQ(host->calls, QStringList{"sync"});
}

// The editors' amount fields are named as the text tables name fields: French sets the colon
// apart, Arabic keeps it at the name's end between right-to-left marks.
TEST_F(CorrectionsTest, TheEditorsNameTheirAmountsWithTheLanguagesColon) {
  test::TempProgramDir dir;
  const struct {
    const char* lang;
    const char* paid;
    const char* payment;
  } cases[] = {
      {"fr", "Montant payé :", "Montant du paiement :"},
      {"en", "Amount Paid:", "Payment Amount:"},
      {"ar", "<المبلغ المدفوع:<", "<مبلغ الدفع:<"},
  };
  // The folder is shared by the three languages, so each round seeds the shop and empties it at
  // the end; otherwise the next seeding would add the same suppliers and products a second time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    test::LanguageGuard guard(QString::fromLatin1(c.lang));
    seed_shop();
    // Collects the texts of all the labels in a window, so that a failure can print what was there
    // instead of the expected one.
    const auto shown = [](QWidget* w) {
      QStringList texts;
      for (const QLabel* label : w->findChildren<QLabel*>()) texts << label->text();
      return texts;
    };
    PurchaseInvoiceEditor* e = editor();
    ASSERT_NE(e, nullptr);
    // The expected text passes through test::marks, so the right-to-left marks are part of the
    // comparison.
    EXPECT_TRUE(shown(e).contains(test::marks(QString::fromUtf8(c.paid))))
        << shown(e).join('|').toStdString();
    e->close_modal();
    test::flush_events();
    auto* w = row_editor();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(shown(w).contains(test::marks(QString::fromUtf8(c.payment))))
        << shown(w).join('|').toStdString();
    w->close_modal();
    clear_shop();
  }
}

// The invoice editor's paid entry stands where it stood whatever the total beside it: the
// cabinet added at 1,000 x 1,250,000 moves it by no pixel, in each language at each till size.
TEST_F(CorrectionsTest, ThePaidEntryStaysPutAsTheTotalGrows) {
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      // Declared inside the loop, so each size starts from an empty database. The host is reset at
      // the end of the round, before this folder goes away.
      test::TempProgramDir dir;
      test::seed_cabinet_sale();
      seed_shop();
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      // The supplier is named because other seeded rows may also be purchases, and the total below
      // counts on this one's 1500.
      PurchaseInvoiceEditor* e = editor(QStringLiteral("Ali Tea"));
      ASSERT_NE(e, nullptr);
      // Pending layout work is finished first, then the entry's place is taken relative to the
      // host window, along with its size.
      const auto placed = [&] {
        test::flush_events();
        return QRect(e->paid_entry()->mapTo(host.get(), QPoint()), e->paid_entry()->size());
      };
      const QRect before = placed();
      e->search_entry()->setText(QString::fromUtf8(test::kCabinetName));
      e->qty_entry()->setText(QStringLiteral("1000"));
      e->cost_entry()->setText(QStringLiteral("1250000"));
      e->add_to_edit_list();
      // 1000 x 1,250,000 + 1500 = 1,250,001,500. Without this check, a line that failed to be
      // added would leave the entry in place and let the test pass for nothing.
      ASSERT_TRUE(e->total_text().contains(QStringLiteral("1,250,001,500.00")))
          << e->total_text().toStdString();
      EXPECT_EQ(placed(), before);
      EXPECT_TRUE(test::fully_in_view(e->paid_entry()));
      e->close_modal();
      host.reset();
    }
  }
}

// With the product suggestions open in the invoice editor, the quantity to fill next and the
// lines' own quantity and cost are each a click away: the click lands there and picks nothing.
TEST_F(CorrectionsTest, AClickOnTheNextEntryGoesToItWhileTheListIsOpen) {
  for (const char* lang : {"ar", "en"}) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      SCOPED_TRACE(std::string(lang) + " " + std::to_string(size.width()));
      test::TempProgramDir dir;
      // Seeded before seed_shop, because that call opens the page.
      test::seed_long_texts_shop();
      seed_shop();
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      PurchaseInvoiceEditor* e = editor(QStringLiteral("Ali Tea"));
      ASSERT_NE(e, nullptr);
      ASSERT_GT(e->lines()->row_count(), 0);
      for (QLineEdit* next :
           {e->lines()->qty_entry(0), e->lines()->cost_entry(0), e->qty_entry()}) {
        // The search is typed again for each entry, so the suggestions are open whenever a click
        // is tried.
        e->search_entry()->clear();
        test::type_into(e->search_entry(), "Co");
        test::expect_clear_of_list(e->results(), next, host.get());
      }
      // Editor first, then host, while this round's folder still exists.
      e->close_modal();
      host.reset();
    }
  }
}

// Audits both editors for an ordinary supplier and for one with a very long name, in each audit
// language and size. Every editor is closed before the next is opened, so that open_dialog finds
// the right one.
TEST_F(CorrectionsTest, EditorsFitTillScreensInBothDirections) {
  const QString long_supplier = QString::fromUtf8(test::kLongSupplier);
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      test::TempProgramDir dir;
      test::seed_long_texts_shop();
      seed_shop();
      test::exec_sql(
          "UPDATE products SET name_en = 'Ceylon tea from the high gardens' WHERE barcode = "
          "'t1'");
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      const QString where = QString("%1 %2x%3").arg(lang).arg(size.width()).arg(size.height());
      // Flushes first, so the editor that was just opened, or the list just typed into, has its
      // final layout when measured.
      const auto audit = [&](const char* what) {
        test::flush_events();
        const QStringList problems = test::audit_layout(host.get());
        EXPECT_TRUE(problems.isEmpty()) << where.toStdString() << " " << what << "\n"
                                        << problems.join('\n').toStdString();
      };
      PurchaseInvoiceEditor* e = editor(QStringLiteral("Ali Tea"));
      ASSERT_NE(e, nullptr);
      // The product suggestions are left open, so the audit covers the editor together with its
      // list.
      test::type_into(e->search_entry(), "Co");
      audit("invoice editor");
      e->close_modal();
      // Named, because the long supplier has a payment too and the first one in the log need not
      // be Alia's.
      bill("سداد دين", QStringLiteral("Alia"))->edit_button()->click();
      audit("ledger row editor");
      open_dialog<EditTransactionWindow>()->close_modal();
      // The long supplier's purchase and payment.
      e = editor(long_supplier);
      ASSERT_NE(e, nullptr);
      audit("long supplier's invoice editor");
      e->close_modal();
      bill("سداد دين", long_supplier)->edit_button()->click();
      audit("long supplier's ledger row editor");
      open_dialog<EditTransactionWindow>()->close_modal();
      // The page is destroyed before the folder of this round, which goes at the end of the block.
      host.reset();
    }
  }
}

}  // namespace
}  // namespace pos::suppliers

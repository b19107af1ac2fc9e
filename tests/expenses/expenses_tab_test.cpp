// The expenses page as a cashier uses it: entering, listing by chip or calendar, deleting, on
// till-sized screens in both directions.
#include "expenses/expenses_tab.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "expenses/date_filter_row.h"
#include "expenses/expenses_view.h"
#include "expenses_fixture.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"
#include "ui/custom_tree_table.h"
#include "ui/direct_sync_host.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"

namespace pos::expenses {
namespace {

using test_support::admin_user;

class ExpensesTabTest : public test_support::ExpensesPageTest {
 protected:
  // Ask for the view anew each time: the page rebuilds it when its sub-tabs change, and it is null
  // on the employees tab or when the user is refused.
  ExpensesView* view() const { return page->expenses_view(); }
  // Titles in the order the table shows them. Index 3 is the title because the columns are date,
  // note, amount, title in every language.
  QStringList titles() const {
    QStringList out;
    for (const QString& id : view()->table()->get_children())
      out << view()->table()->item(id).values.value(3).toString();
    return out;
  }

  // Writes straight to the database, so it leaves no log row, box or cloud request behind. Call it
  // before open_page, which loads the list.
  static void add(const QString& title, double amount, const QString& date) {
    auto c = connect_db();
    c.execute("INSERT INTO expenses (title, amount, note, date) VALUES (?, ?, '', ?)",
              {title, amount, date});
    c.commit();
  }

  std::vector<test::ShownBox>& boxes = shown.boxes;
};

// The new row comes first because its date is now and the other's is 2020. The blanks around "
// Rent " are gone from the stored title, and the total covers both rows: 10 + 1500 = 1,510.00.
TEST_F(ExpensesTabTest, SavingPutsTheRowOnTopEmptiesTheFormAndAsksForThePush) {
  add(QStringLiteral("Older"), 10, QStringLiteral("2020-01-01 08:00:00"));
  open_page();
  view()->title_entry()->setText(QStringLiteral(" Rent "));
  view()->amount_entry()->setText(QStringLiteral("1500"));
  view()->note_entry()->setText(QStringLiteral("June"));
  view()->save_button()->click();
  EXPECT_EQ(titles(), (QStringList{"Rent", "Older"}));
  EXPECT_TRUE(view()->title_entry()->text().isEmpty());
  EXPECT_TRUE(view()->amount_entry()->text().isEmpty());
  EXPECT_TRUE(view()->note_entry()->text().isEmpty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, MessageKind::Info);
  EXPECT_EQ(boxes[0].text, _("expenses_saved_success"));
  // The order counts too: the general sync is asked for first, then the push of the expenses.
  EXPECT_EQ(host->calls, (QStringList{"sync", "push expenses"}));
  EXPECT_EQ(view()->total_label()->text(),
            fix_arabic_bidi(_("expenses_total_label") + ": " + "دج 1,510.00"));
}

TEST_F(ExpensesTabTest, ARefusedAmountKeepsWhatWasTypedAndStoresNothing) {
  open_page();
  // The page is opened once for all four amounts, so the boxes are emptied and both entries typed
  // again on each pass.
  for (const char* amount : {"12,5", "0", "-5", "abc"}) {
    boxes.clear();
    view()->title_entry()->setText(QStringLiteral("Rent"));
    view()->amount_entry()->setText(QString::fromUtf8(amount));
    view()->save_button()->click();
    ASSERT_EQ(boxes.size(), 1u) << amount;
    EXPECT_EQ(boxes[0].text, _("expenses_invalid_amount")) << amount;
    EXPECT_EQ(view()->amount_entry()->text(), QString::fromUtf8(amount));
  }
  // The title is still filled in from the last pass. An empty amount is reported as a missing
  // field, not as an invalid number.
  view()->amount_entry()->clear();
  boxes.clear();
  view()->save_button()->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("expenses_fill_required"));
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM expenses").toInt(), 0);
  // Five refused saves have asked the cloud for nothing.
  EXPECT_TRUE(host->calls.isEmpty());
}

TEST_F(ExpensesTabTest, ChipsAndACalendarPickReloadTheList) {
  const QString today = clock::today_text();
  add(QStringLiteral("Today"), 5, today + QStringLiteral(" 09:00:00"));
  add(QStringLiteral("Long ago"), 7, QStringLiteral("2020-03-04 09:00:00"));
  open_page();
  EXPECT_EQ(titles(), (QStringList{"Today", "Long ago"}));
  DateFilterRow* filter = view()->filter_row();
  filter->chip(QuickFilter::Today)->click();
  EXPECT_EQ(titles(), (QStringList{"Today"}));
  EXPECT_TRUE(filter->chip(QuickFilter::Today)->property("active").toBool());
  filter->chip(QuickFilter::All)->click();
  EXPECT_EQ(titles().size(), 2);

  // Typing a date applies nothing; picking one in the calendar applies both entries' dates.
  filter->from_edit()->setDate(QDate(2020, 3, 1));
  EXPECT_EQ(titles().size(), 2);
  filter->to_edit()->setDate(QDate(2020, 3, 31));
  // Emitted by hand, as a click on a day would do. The range is then 1 to 31 March 2020, which
  // keeps the row of 4 March and drops today's.
  emit filter->to_edit()->calendarWidget()->clicked(QDate(2020, 3, 31));
  EXPECT_EQ(titles(), (QStringList{"Long ago"}));
  // A range picked in the calendar belongs to no chip, so none stays lit, not even All, which was
  // pressed before.
  for (QuickFilter f :
       {QuickFilter::Today, QuickFilter::Week, QuickFilter::Month, QuickFilter::All})
    EXPECT_FALSE(filter->chip(f)->property("active").toBool());
}

TEST_F(ExpensesTabTest, EachChipShowsItsTextAndGivesItsRangeWhateverTheLanguageSinceBuilt) {
  // Read once, before the pages are built; the ranges the chips give when pressed are compared
  // with this day.
  const QDate today = clock::now().date();
  for (const char* lang : {"ar", "en", "fr"}) {
    test::LanguageGuard guard(lang);
    open_page();
    DateFilterRow* filter = view()->filter_row();
    for (QuickFilter f :
         {QuickFilter::Today, QuickFilter::Week, QuickFilter::Month, QuickFilter::All})
      EXPECT_EQ(filter->chip(f)->text(), _(quick_filter_key(f))) << lang;
    // Pressed after a switch of the interface language, a chip still gives its own range.
    translator().set_language(QLatin1String(lang) == QLatin1String("ar") ? "en" : "ar");
    // The page is not reopened after the switch, so its chips still carry the texts of the
    // language it was built in. A range looked up by a chip's text would fail here.
    for (QuickFilter f :
         {QuickFilter::Today, QuickFilter::Week, QuickFilter::Month, QuickFilter::All}) {
      filter->chip(f)->click();
      EXPECT_EQ(filter->range(), quick_filter_range(f, today))
          << lang << " " << quick_filter_key(f);
    }
  }
}

// Three presses of the button: with nothing selected it only tells the cashier to select, with a
// No it keeps the row, and with a Yes it deletes.
TEST_F(ExpensesTabTest, DeletingNeedsASelectionAndAYes) {
  add(QStringLiteral("Rent"), 1500, QStringLiteral("2024-05-01 10:00:00"));
  open_page();
  view()->delete_button()->click();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, _("expenses_select_to_delete"));

  const QString row = view()->table()->get_children().value(0);
  view()->table()->selection_set(row);
  shown.answer_yes = false;
  view()->delete_button()->click();
  EXPECT_EQ(titles(), (QStringList{"Rent"}));

  shown.answer_yes = true;
  view()->delete_button()->click();
  EXPECT_TRUE(titles().isEmpty());
  // One sync for the three presses: the refused and the declined one asked for nothing, and a
  // deletion does not ask for the push of expenses as a save does.
  EXPECT_EQ(host->calls, (QStringList{"sync"}));
  EXPECT_EQ(connect_db().scalar("SELECT details FROM activity_log").toString(),
            "حذف مصروف: Rent (القيمة: 1,500.00 دج)");
}

TEST_F(ExpensesTabTest, SubTabsRebuildTheirViewWithTheFilterBackOnAll) {
  open_page();
  // Moves the filter away from its default, so that the return to All below can be told from a
  // filter that was never touched.
  view()->filter_row()->chip(QuickFilter::Week)->click();
  page->employees_tab_button()->click();
  EXPECT_EQ(view(), nullptr);
  EXPECT_TRUE(page->employees_tab_button()->property("active").toBool());
  page->expenses_tab_button()->click();
  ASSERT_NE(view(), nullptr);
  // An empty DateRange has neither bound, which is what the All chip stands for.
  EXPECT_EQ(view()->filter_row()->range(), DateRange{});
  EXPECT_TRUE(view()->filter_row()->chip(QuickFilter::All)->property("active").toBool());
}

// Having some other permission, here reports, is not enough. The page is still built, but it says
// it is not allowed and has no expenses view.
TEST_F(ExpensesTabTest, AnEmployeeWithoutThePosPermissionIsRefused) {
  UserData cashier;
  cashier.role = QStringLiteral("cashier");
  cashier.permissions = {QStringLiteral("reports")};
  open_page(cashier);
  EXPECT_FALSE(page->allowed());
  EXPECT_EQ(page->expenses_view(), nullptr);
}

TEST_F(ExpensesTabTest, SidesFollowTheLanguageAndTheColumnsNever) {
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    open_page();
    // Only Arabic runs right to left among the audited languages. Each comparison below must be
    // true in the others and false in Arabic.
    const bool ltr = QString::fromLatin1(lang) != "ar";
    // Positions are mapped to the page because x() alone is relative to each widget's own parent,
    // and these widgets need not share one.
    const int entry_x = view()->entry_panel()->mapTo(page, QPoint(0, 0)).x();
    const int table_x = view()->table()->mapTo(page, QPoint(0, 0)).x();
    EXPECT_EQ(entry_x < table_x, ltr) << lang;
    const int delete_x = view()->delete_button()->mapTo(page, QPoint(0, 0)).x();
    const int refresh_x = view()->refresh_button()->mapTo(page, QPoint(0, 0)).x();
    EXPECT_EQ(delete_x < refresh_x, ltr) << lang;
    EXPECT_EQ(view()->table()->columns(), (QStringList{"date", "note", "amount", "title"}));
    const int exp_x = page->expenses_tab_button()->mapTo(page, QPoint(0, 0)).x();
    const int emp_x = page->employees_tab_button()->mapTo(page, QPoint(0, 0)).x();
    EXPECT_EQ(exp_x < emp_x, ltr) << lang;
  }
}

TEST_F(ExpensesTabTest, FitsTillScreensInBothDirections) {
  add(QStringLiteral("A rather long expense title for the monthly rent of the shop"), 123456.78,
      QStringLiteral("2024-05-01 10:00:00"));
  // The rent of the millions with its long note, and the period's total of them.
  test::seed_long_texts_shop();
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      // A new page for each size and language, so no layout carries over from the size before.
      open_page();
      ASSERT_TRUE(test::show_on_screen(host.get(), size));
      // The long title above and one row from the seeded shop. Without this check the audit could
      // pass on an empty list.
      ASSERT_EQ(page->expenses_view()->table()->get_children().size(), 2);
      test::expect_layout_clean(host.get());
    }
  }
}

}  // namespace
}  // namespace pos::expenses

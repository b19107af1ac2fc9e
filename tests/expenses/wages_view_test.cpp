// The salaried-staff sub-tab: the list, adding, the details window with its dues, payments and
// removal, the cloud refresh, and the layout of every window on till-sized screens.
#include "expenses/wages_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/translator.h"
#include "expenses/logic/wage_store.h"
#include "expenses/wage_dialogs.h"
#include "expenses_fixture.h"
#include "support/language_guard.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/modal_window.h"

namespace pos::expenses {
namespace {

// Tests write employees straight into the database and then open the page, since the list is
// filled from there. A table item is identified by the employee's database id written as text,
// which is how the tests find their rows. A row added after opening stays out of the list until
// something reloads it.
class WagesViewTest : public test_support::ExpensesPageTest {
 protected:
  // Reaches the view through the tab button, as a user would, and lets pending events run before
  // handing it out. Passing false opens the page without a cloud host, so refresh has no cycle to
  // wait for.
  WagesView* open_wages(bool hosted = true) {
    open_page(test_support::admin_user(), hosted);
    page->employees_tab_button()->click();
    test::flush_events();
    return page->wages_view();
  }

  // Commits on its own connection, so the row is there for the connections the view opens later.
  // The id must be read on the connection that did the insert, before that connection goes away.
  static qint64 employee(const QString& name, double salary, const QString& phone = {}) {
    auto c = connect_db();
    c.execute("INSERT INTO wage_employees (name, monthly_salary, phone) VALUES (?, ?, ?)",
              {name, salary, phone});
    const qint64 id = c.last_insert_rowid();
    c.commit();
    return id;
  }

  // Writes the transaction row alone: no expense and no cloud push, unlike a payment made in the
  // details window. No date is given, so the table's default has to place it in the current month.
  static void pay_this_month(qint64 id, double amount) {
    auto c = connect_db();
    c.execute("INSERT INTO wage_transactions (employee_id, type, amount) VALUES (?, 'payment', ?)",
              {id, amount});
    c.commit();
  }

  // Columns the tests read: 0 name, 1 phone, 3 what is left of this month's salary, 5 the share
  // paid, 6 the balance due, 7 the manage button's text.
  QStringList row(const QString& id) const {
    QStringList out;
    for (const QVariant& v : page->wages_view()->table()->item(id).values) out << v.toString();
    return out;
  }

  // Gives null for a missing stack, an empty one, or a top entry of another type, so a null result
  // after saving is how a test sees that the dialog has closed.
  static ModalWindow* top_dialog(QWidget* window) {
    ModalStack* stack = modal_stack(window);
    return stack && !stack->empty() ? dynamic_cast<ModalWindow*>(stack->top()) : nullptr;
  }
};

TEST_F(WagesViewTest, ListsActiveEmployeesWithThisMonthsShareAndTags) {
  const qint64 ali = employee("Ali", 1000, "0555");
  const qint64 sara = employee("Sara", 1000);
  // Sara gets 1000 of 1000, so 0.00 is left, her share is 100% and the row is tagged. Ali has
  // nothing paid: 1,000.00 left, 0% and no tag.
  pay_this_month(sara, 1000);
  WagesView* view = open_wages();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->table()->get_children(),
            (QStringList{QString::number(ali), QString::number(sara)}));
  const QStringList a = row(QString::number(ali));
  EXPECT_EQ(a.value(1), "0555");
  EXPECT_EQ(a.value(3), "1,000.00");
  EXPECT_EQ(a.value(5), "0%");
  EXPECT_EQ(a.value(7), _("wages_manage_btn"));
  const QStringList s = row(QString::number(sara));
  EXPECT_EQ(s.value(1), "-");
  EXPECT_EQ(s.value(3), "0.00");
  EXPECT_EQ(s.value(5), "100%");
  EXPECT_EQ(view->table()->item(QString::number(sara)).tags, (QStringList{"full_paid"}));
  EXPECT_TRUE(view->table()->item(QString::number(ali)).tags.isEmpty());
  // The search choices: the "all" text, then every active name.
  ASSERT_EQ(view->search_box()->count(), 3);
  EXPECT_EQ(view->search_box()->itemText(0), _("all"));
}

TEST_F(WagesViewTest, TypingInTheSearchReloadsAndKeepsTheText) {
  employee("Ali", 1);
  employee("Khalil", 1);
  employee("Omar", 1);
  WagesView* view = open_wages();
  // The box starts on the "all" text, so it is emptied first; otherwise the keys would be added to
  // that text. "li" is found at the end of Ali and inside Khalil, but not in Omar, which leaves
  // two rows.
  view->search_box()->lineEdit()->clear();
  QTest::keyClicks(view->search_box()->lineEdit(), "li");
  EXPECT_EQ(view->table()->get_children().size(), 2);
  // The list reloads while the user is still typing, so a reload must not put another text in the
  // box.
  EXPECT_EQ(view->search_box()->currentText(), "li");
}

TEST_F(WagesViewTest, TheAllChoiceListsEveryoneWhateverTheLanguageSinceBuilt) {
  employee("Ali", 1);
  employee("Omar", 1);
  for (const char* lang : {"ar", "en"}) {
    test::LanguageGuard guard(lang);
    WagesView* view = open_wages();
    ASSERT_EQ(view->table()->get_children().size(), 2) << lang;
    // The view was built in the other language, so its box still holds that language's "all" text.
    // The load that follows must take it as the choice of everyone; searched for as a name it
    // would match nobody and the list would be empty.
    translator().set_language(QLatin1String(lang) == QLatin1String("ar") ? "en" : "ar");
    view->load_wage_employees();
    EXPECT_EQ(view->table()->get_children().size(), 2) << lang;
    // The next refill keeps the choice, in the language of the moment.
    view->load_wage_employees();
    EXPECT_EQ(view->search_box()->currentText(), _("all")) << lang;
    EXPECT_EQ(view->table()->get_children().size(), 2) << lang;
  }
}

TEST_F(WagesViewTest, AddingRefusesABlankNameAndASalaryThatIsNoNumber) {
  WagesView* view = open_wages();
  view->add_button()->click();
  auto* dialog = dynamic_cast<AddWageEmployeeDialog*>(top_dialog(window()));
  ASSERT_NE(dialog, nullptr);
  // Nothing has been typed yet, and the first complaint is about the name.
  dialog->save_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("wages_name_required"));
  dialog->name_entry()->setText(" Ali ");
  // A comma is refused rather than read as a thousands separator, so "1,500" is never stored as
  // some other amount. The dialog stays open after a refusal, which is why the same pointer is
  // used again below.
  dialog->salary_entry()->setText("1,500");
  dialog->save_button()->click();
  ASSERT_EQ(shown.boxes.size(), 2u);
  EXPECT_EQ(shown.boxes[1].text, _("wages_invalid_salary"));
  // Neither refused attempt may leave a row behind.
  EXPECT_EQ(connect_db().scalar("SELECT COUNT(*) FROM wage_employees").toInt(), 0);
  dialog->salary_entry()->setText("1500");
  dialog->save_button()->click();
  test::flush_events();
  EXPECT_EQ(top_dialog(window()), nullptr);
  EXPECT_EQ(view->table()->get_children().size(), 1);
  EXPECT_TRUE(host->calls.contains("push employees"));
}

TEST_F(WagesViewTest, ADueThenAPaymentInTheDetailsWindow) {
  // The balance label and the payment's title are compared with fixed English texts below, so the
  // language is pinned.
  test::LanguageGuard en("en");
  const qint64 id = employee("Ali", 1500);
  WagesView* view = open_wages();
  view->open_employee_details(id);
  WageEmployeeDetails* details = view->open_details();
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(details->salary_entry()->text(), "1500.00");

  details->due_button()->click();
  ASSERT_NE(details->amount_dialog(), nullptr);
  // A due is offered at the full monthly salary, while a payment is offered at the balance still
  // owed: 1500.00 here, then 100.00 once a due of 100 is recorded.
  EXPECT_EQ(details->amount_dialog()->amount_entry()->text(), "1500.00");
  details->amount_dialog()->amount_entry()->setText("100");
  details->amount_dialog()->confirm_button()->click();
  test::flush_events();
  EXPECT_EQ(details->amount_dialog(), nullptr);

  details->payment_button()->click();
  ASSERT_NE(details->amount_dialog(), nullptr);
  EXPECT_EQ(details->amount_dialog()->amount_entry()->text(), "100.00");
  // A rename typed but not saved names the payment.
  details->name_entry()->setText("Ali B");
  details->amount_dialog()->amount_entry()->setText("abc");
  details->amount_dialog()->confirm_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("wages_invalid_amount"));
  details->amount_dialog()->amount_entry()->setText("40");
  details->amount_dialog()->confirm_button()->click();
  test::flush_events();

  // A due of 100 less a payment of 40 leaves 60. The list behind the open window must show the
  // same balance.
  EXPECT_EQ(details->balance_label()->text(), "Current Balance Due: 60.00 DZD");
  EXPECT_EQ(details->history_table()->get_children().size(), 2);
  EXPECT_EQ(row(QString::number(id)).value(6), "60.00");
  EXPECT_EQ(connect_db().scalar("SELECT title FROM expenses").toString(), "Payment (Ali B)");
  // The due pushes transactions; the payment pushes transactions and then expenses, because it
  // also stores an expense. The refused "abc" adds no push.
  EXPECT_EQ(host->calls, (QStringList{"push transactions", "push transactions", "push expenses"}));
}

TEST_F(WagesViewTest, SavingTheRecordRefusesABadSalaryAndRenamesTheTitle) {
  const qint64 id = employee("Ali", 1000);
  WagesView* view = open_wages();
  view->open_employee_details(id);
  WageEmployeeDetails* details = view->open_details();
  details->salary_entry()->setText("1,200");
  details->save_button()->click();
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].text, _("wages_invalid_salary"));
  // The refused save leaves the stored salary as it was. No WHERE is needed, as the table holds
  // one employee.
  EXPECT_EQ(connect_db().scalar("SELECT monthly_salary FROM wage_employees").toDouble(), 1000);
  details->salary_entry()->setText("1200");
  // The name is trimmed before it is stored, and both the window's title and the list row follow
  // the saved name.
  details->name_entry()->setText(" Ali Ben ");
  details->save_button()->click();
  EXPECT_EQ(details->lbl_title()->text(), "Ali Ben");
  EXPECT_EQ(row(QString::number(id)).value(0), "Ali Ben");
}

TEST_F(WagesViewTest, RemovalAsksClosesAndAsksTheCloudToDeleteAKnownEmployee) {
  const qint64 id = employee("Ali", 1000);
  {
    auto c = connect_db();
    // The remote id marks the employee as known to the cloud, and it is the id the delete call
    // must carry.
    c.execute("UPDATE wage_employees SET remote_id='r-9' WHERE id=?", {id});
    c.commit();
  }
  WagesView* view = open_wages();
  view->open_employee_details(id);
  WageEmployeeDetails* details = view->open_details();
  // Answering no keeps the employee and sends nothing: the exact call list at the end holds just
  // the one delete from the second attempt.
  shown.answer_yes = false;
  details->remove_button()->click();
  EXPECT_EQ(view->table()->get_children().size(), 1);
  shown.answer_yes = true;
  details->remove_button()->click();
  test::flush_events();
  EXPECT_EQ(view->open_details(), nullptr);
  EXPECT_TRUE(view->table()->get_children().isEmpty());
  EXPECT_EQ(host->calls, (QStringList{"delete r-9"}));
}

TEST_F(WagesViewTest, RefreshWaitsForTheCycleOrReloadsAtOnceWithoutACloudHost) {
  WagesView* view = open_wages();
  // Added after the list was built, so the row shows up only once a reload has happened.
  employee("Ali", 1);
  view->refresh_button()->click();
  EXPECT_EQ(host->calls, (QStringList{"cycle"}));
  EXPECT_TRUE(view->table()->get_children().isEmpty());
  // Runs the callback the host kept from the refresh click, standing for the end of the sync
  // cycle; the reload hangs on it.
  host->pending_cycle();
  EXPECT_EQ(view->table()->get_children().size(), 1);

  // The second page works on the same database, so Ali is still there and Sara makes two.
  WagesView* plain = open_wages(false);
  employee("Sara", 1);
  plain->refresh_button()->click();
  EXPECT_EQ(plain->table()->get_children().size(), 2);
}

TEST_F(WagesViewTest, EveryWindowFitsTillScreensInBothDirections) {
  const qint64 id = employee("A salaried employee with a rather long name", 123456.78);
  // The shop's employee, with a due of the month in the details' history.
  test::seed_long_texts_shop();
  // The shop is seeded after the employee above, so the highest id belongs to one of the shop's
  // own employees.
  const qint64 shop_employee =
      connect_db().scalar("SELECT MAX(id) FROM wage_employees").toLongLong();
  for (const char* lang : test::kAuditLanguages) {
    test::LanguageGuard guard(lang);
    for (const QSize& size : test::kAuditSizes) {
      // The page is opened again for each language and size, so its texts and layout are built
      // under the guard's language.
      WagesView* view = open_wages();
      ASSERT_TRUE(test::show_on_screen(window(), size));
      const auto audit = [&](const char* what) { test::expect_layout_clean(window(), what); };
      audit("list");
      view->add_button()->click();
      test::flush_events();
      audit("add dialog");
      top_dialog(window())->close_modal();
      view->open_employee_details(id);
      test::flush_events();
      audit("details");
      view->open_details()->payment_button()->click();
      test::flush_events();
      audit("amount dialog");
      // The amount dialog lies on top of the details window and is closed first; the details are
      // then closed so that the next employee's window can open.
      top_dialog(window())->close_modal();
      view->open_details()->close_modal();
      view->open_employee_details(shop_employee);
      test::flush_events();
      audit("the shop's employee's details");
    }
  }
}

}  // namespace
}  // namespace pos::expenses

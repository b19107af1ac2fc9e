/*
 * Drives the customers page through its widgets against a temporary database and checks what a
 * user would see. A typical test inserts rows, builds the page with make_page, waits for the row
 * count that shows a load has landed, then clicks, types or scrolls and checks the result. Rows
 * meant for the first load go in before make_page; rows added later appear only if the action
 * under test reloads. Cloud refresh and the sale and customer windows are lambdas passed to
 * make_page that record their arguments in locals, so a test can call the page back at a moment it
 * chooses.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "crm_widget_fixture.h"
#include "customers/customers_view.h"
#include "customers/logic/periods.h"
#include "customers/sales_log_view.h"
#include "support/widget_test_util.h"
#include "ui/option_menu.h"

namespace pos::test {
namespace {

// The fixture hands the page an empty user record, so both values expected here are the fallbacks
// the page fills in.
TEST_F(CrmWidgetTest, AnEmptyEmployeeRecordIsTheUnnamedEmployee) {
  CRMTab* page = make_page();
  EXPECT_EQ(page->user_data().full_name, QString::fromUtf8("موظف"));
  EXPECT_EQ(page->user_data().username, "unknown");
}

TEST_F(CrmWidgetTest, SubTabsRebuildTheirViewAndTheSalesLogKeepsItsQuickPeriod) {
  add_customer("Ali", 5);
  CRMTab* page = make_page();
  ASSERT_TRUE(wait_customers_rows(1));
  // QPointer turns null when the view is destroyed, which lets the test see the replacement
  // without touching a dangling pointer.
  QPointer<CustomersView> first = page->customers_view();
  page->customers_tab_btn()->click();
  flush_events();
  EXPECT_FALSE(first) << "pressing the active sub-tab builds its view afresh";
  ASSERT_TRUE(page->customers_view());
  EXPECT_FALSE(page->sales_log_view());

  page->sales_log_tab_btn()->click();
  flush_events();
  ASSERT_TRUE(page->sales_log_view());
  EXPECT_FALSE(page->customers_view()) << "one view at a time";
  // The period is chosen on a view that the next click discards, so reading it back from the
  // rebuilt view shows that the choice outlives the view itself.
  page->sales_log_view()->filter_button("crm_filter_yesterday")->click();
  page->customers_tab_btn()->click();
  page->sales_log_tab_btn()->click();
  flush_events();
  EXPECT_EQ(page->sales_log_view()->quick_period(), "crm_filter_yesterday");
  EXPECT_FALSE(page->sales_log_view()->from_ent()->text().isEmpty());

  // The customers view comes back with its own default period; the sales log's choice of yesterday
  // does not carry over to it.
  page->show_customers_view();
  EXPECT_TRUE(page->customers_view());
  EXPECT_EQ(page->customers_view()->active_period(), "all");
  EXPECT_EQ(page->customers_view()->from_date_ent()->text(), "2000-01-01");
}

TEST_F(CrmWidgetTest, TheSalesLogKeepsItsQuickPeriodThroughALiveLanguageSwitch) {
  CRMTab* page = make_page();
  page->sales_log_tab_btn()->click();
  flush_events();
  page->sales_log_view()->filter_button("crm_filter_yesterday")->click();

  // The labels on screen are English; the interface now speaks Arabic.
  set_language("ar");
  // Leaving and returning rebuilds the sales log under Arabic. A choice remembered by its English
  // label would match nothing now, so the dates can only be right if the key was kept.
  page->customers_tab_btn()->click();
  flush_events();
  page->sales_log_tab_btn()->click();
  flush_events();
  const customers::Period yesterday =
      customers::sales_log_period("crm_filter_yesterday", clock::now().date());
  EXPECT_EQ(page->sales_log_view()->from_ent()->text(), yesterday.from);
  EXPECT_EQ(page->sales_log_view()->to_ent()->text(), yesterday.to);
}

TEST_F(CrmWidgetTest, TheBalanceFilterKeepsItsChoiceThroughALiveLanguageSwitch) {
  add_customer("Ali", 5);
  add_customer("Zed", 0);
  CRMTab* page = make_page();
  ASSERT_TRUE(wait_customers_rows(2));
  // Ali owes 5 and Zed owes nothing, so this filter leaves one row of the two.
  ASSERT_TRUE(choose_key(page->customers_view()->balance_filter(), "crm_balance_has_debt"));
  set_language("ar");
  // The reload reads the filter again while its entries still carry English labels. Two rows here
  // would mean the choice was no longer recognised.
  page->customers_view()->load_customers();
  EXPECT_TRUE(wait_customers_rows(1));
}

TEST_F(CrmWidgetTest, SearchKeepsTheRowsUntilTheNewestLoadArrives) {
  for (const char* name : {"Ali", "Alia", "Bob"}) add_customer(name, 0);
  CRMTab* page = make_page();
  ASSERT_TRUE(wait_customers_rows(3));
  CustomersView* view = page->customers_view();
  int shown = 0;
  // Connected after the first load has landed, so the counter sees only the loads that the typing
  // causes.
  QObject::connect(view, &CustomersView::rows_shown, view, [&shown] { ++shown; });
  QTest::keyClicks(view->search_entry(), "Ali");
  // No events are run between the typing and this check, so a table cleared at the start of a
  // search would fail here.
  EXPECT_EQ(view->table()->row_count(), 3) << "rows stay until a result comes back";
  ASSERT_TRUE(wait_customers_rows(2));
  flush_events();
  // Three key presses can bring at most three results, and fewer are shown when a newer search
  // overtakes an older one. Both Ali and Alia match the full text, hence two rows.
  EXPECT_GE(shown, 1);
  EXPECT_LE(shown, 3) << "older results never replace the newest";
  EXPECT_EQ(view->table()->row_count(), 2);
}

TEST_F(CrmWidgetTest, RefreshWithoutACloudConnectionOnlyReloads) {
  add_customer("Ali", 0);
  CRMTab* page = make_page();
  ASSERT_TRUE(wait_customers_rows(1));
  // Bob is stored after the first load, so the second row can come only from the reload behind the
  // button.
  add_customer("Bob", 0);
  QPushButton* button = page->customers_view()->refresh_cloud_btn();
  const QString text = button->text();
  button->click();
  // Checked straight after the click, before any wait: with no cycle to wait for, the button must
  // not be left in its busy state.
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->text(), text);
  EXPECT_TRUE(wait_customers_rows(2));
}

TEST_F(CrmWidgetTest, RefreshRestoresTheButtonAtOnceWhenNoCycleStarts) {
  add_customer("Ali", 0);
  int asked = 0;
  // Returning false says that no cycle began. The callback it was given is dropped and will never
  // run, so the view has to restore the button and reload without it.
  CRMTab* page = make_page({[&asked](std::function<void()>) {
    ++asked;
    return false;
  }});
  ASSERT_TRUE(wait_customers_rows(1));
  add_customer("Bob", 0);
  QPushButton* button = page->customers_view()->refresh_cloud_btn();
  button->click();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_NE(button->text(), QString::fromUtf8("⏳"));
  EXPECT_TRUE(wait_customers_rows(2));
}

TEST_F(CrmWidgetTest, RefreshWaitsForTheCycleAndSurvivesASwitchOfView) {
  add_customer("Ali", 0);
  std::function<void()> done;
  // Returning true says that a cycle is under way. Its end is kept in done, so the test decides
  // when the cycle finishes and can look at the busy button in between.
  CRMTab* page = make_page({[&done](std::function<void()> d) {
    done = std::move(d);
    return true;
  }});
  ASSERT_TRUE(wait_customers_rows(1));
  QPushButton* button = page->customers_view()->refresh_cloud_btn();
  button->click();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->text(), QString::fromUtf8("⏳"));
  ASSERT_TRUE(done);
  // Added while the cycle is still open, so it shows up only if ending the cycle reloads the list.
  add_customer("Bob", 0);
  done();
  EXPECT_TRUE(button->isEnabled());
  EXPECT_TRUE(wait_customers_rows(2));

  // The cycle may end after the user left the view: nothing to restore, no error.
  button->click();
  // Switching views discards the customers view together with the button, so button must not be
  // used from here on and done has to cope with its view being gone.
  page->show_sales_log_view();
  flush_events();
  done();
  EXPECT_TRUE(page->sales_log_view());
}

TEST_F(CrmWidgetTest, ABatchThatFailsToLoadSaysWhyAndTheNextScrollLoadsIt) {
  {
    auto conn = connect_db();
    // The bound is inclusive: one row more than a batch is stored, so the first load leaves
    // exactly one row for the scroll to fetch. The modulo keeps the minute valid, for example 61
    // gives 10:01.
    for (int i = 0; i <= SalesLogView::kBatchSize; ++i)
      conn.execute(
          "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount) "
          "VALUES ('Ali', ?, 10, 10)",
          {QString("2024-05-01 10:%1:00").arg(i % 60, 2, 10, QChar('0'))});
    conn.commit();
  }
  CRMTab* page = make_page();
  page->sales_log_tab_btn()->click();
  ASSERT_TRUE(wait_sales_rows(SalesLogView::kBatchSize));
  SalesLogView* log = page->sales_log_view();
  ASSERT_TRUE(log->has_more());
  QScrollBar* bar = log->table()->body()->verticalScrollBar();
  // The rows are in before the view has laid them out: until then there is nowhere to scroll.
  ASSERT_TRUE(wait_until([bar] { return bar->maximum() > 0; }));
  // Each statement is committed on its own connection, so the page's next query meets the changed
  // schema.
  auto exec = [](const char* sql) {
    auto conn = connect_db();
    conn.execute(sql);
    conn.commit();
  };
  // Renaming the table makes the next batch fail while its rows are kept for the retry.
  exec("ALTER TABLE sales_transactions RENAME TO held_aside");
  bar->setValue(bar->maximum());
  ASSERT_TRUE(wait_until([this] { return !messages.empty(); }, 5000));
  EXPECT_EQ(messages[0].kind, MessageKind::Error);
  // Formatting the message with an empty reason gives its fixed beginning, so the check does not
  // depend on the database's wording.
  EXPECT_TRUE(messages[0].text.startsWith(_("crm_sales_log_load_failed", {""})));
  EXPECT_EQ(log->table()->row_count(), SalesLogView::kBatchSize);

  exec("ALTER TABLE held_aside RENAME TO sales_transactions");
  // The bar already stands at its maximum, and setting an unchanged value emits no signal. Moving
  // to the top first makes the second call a real scroll.
  bar->setValue(0);
  bar->setValue(bar->maximum());
  EXPECT_TRUE(wait_sales_rows(SalesLogView::kBatchSize + 1));
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(CrmWidgetTest, SalesLogButtonsAreHiddenUntilTheSaleWindowsExist) {
  add_sale("Ali", "2024-05-01 10:00:00", 10);
  CRMTab* page = make_page();
  page->show_sales_log_view();
  ASSERT_TRUE(wait_sales_rows(1));
  CrmTable* table = page->sales_log_view()->table();
  const QString id = table->get_children().front();
  // An empty rectangle means that the row offers no such button, because no window was supplied to
  // open.
  EXPECT_TRUE(table->action_rect(id, CrmTable::Action::edit).isEmpty());
  EXPECT_TRUE(table->action_rect(id, CrmTable::Action::details).isEmpty());
}

TEST_F(CrmWidgetTest, EditOpensTheRowsSaleAndItsSaveReloadsTheLog) {
  add_sale("Ali", "2024-05-01 10:00:00", 10);
  add_sale("Bob", "2024-05-02 10:00:00", 20);
  qint64 edited = 0;
  qint64 detailed = 0;
  std::function<void()> on_saved;
  QString seller;
  SaleWindows windows;
  windows.open_details = [&detailed](QWidget*, qint64 id) { detailed = id; };
  // Besides the id and the seller, the save callback is kept, so the test can play the part of an
  // edit window that saves later.
  windows.open_edit = [&](QWidget*, qint64 id, const UserData& user, std::function<void()> saved) {
    edited = id;
    seller = user.full_name;
    on_saved = std::move(saved);
  };
  CRMTab* page = make_page({{}, windows, {}});
  page->show_sales_log_view();
  ASSERT_TRUE(wait_sales_rows(2));
  CrmTable* table = page->sales_log_view()->table();
  // Newest first: the first row is the sale of the 2nd.
  const QString first = table->get_children().front();
  // In the fresh database the two sales get ids 1 and 2, so Bob's later sale is number 2, the id
  // both buttons must pass on.
  EXPECT_EQ(table->cell(first, "invoice_no"), "#2");
  const QRect edit = table->action_rect(first, CrmTable::Action::edit);
  const QRect details = table->action_rect(first, CrmTable::Action::details);
  ASSERT_FALSE(edit.isEmpty());
  ASSERT_FALSE(details.isEmpty());
  EXPECT_GT(edit.x(), details.x()) << "Edit stands outermost, at the end side";
  // The click goes to the viewport because the buttons are areas of a row, found by rectangle, and
  // not widgets of their own.
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {}, details.center());
  EXPECT_EQ(detailed, 2);
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {}, edit.center());
  EXPECT_EQ(edited, 2);
  EXPECT_EQ(seller, QString::fromUtf8("موظف"));
  ASSERT_TRUE(on_saved);

  // The sale is deleted behind the page's back, so the count falls from two to one only if the
  // save callback reloads the log.
  auto conn = connect_db();
  conn.execute("DELETE FROM sales_transactions WHERE id = 2");
  conn.commit();
  on_saved();
  EXPECT_TRUE(wait_sales_rows(1));
}

TEST_F(CrmWidgetTest, CustomerButtonsOpenTheirWindowsWhichReloadTheList) {
  add_customer("Ali", 5);
  {
    CRMTab* bare = make_page();
    ASSERT_TRUE(wait_customers_rows(1));
    CustomersView* view = bare->customers_view();
    EXPECT_FALSE(view->add_btn()->isVisible()) << "hidden until the form exists";
    const QString row = view->table()->get_children().front();
    EXPECT_TRUE(view->table()->action_rect(row, CrmTable::Action::edit).isEmpty());
  }
  qint64 edited = 0;
  qint64 detailed = 0;
  std::function<void()> reload;
  CustomerWindows windows;
  windows.add = [&](QWidget*, std::function<void()> saved) { reload = std::move(saved); };
  windows.edit = [&](QWidget*, qint64 id, std::function<void()>) { edited = id; };
  windows.details = [&](QWidget*, qint64 id, std::function<void()>) { detailed = id; };
  // Building a second page replaces the fixture's window and destroys the first page with it,
  // which is why the bare page's pointers stay inside their block.
  CRMTab* page = make_page({{}, {}, windows});
  ASSERT_TRUE(wait_customers_rows(1));
  CustomersView* view = page->customers_view();
  CrmTable* table = view->table();
  const QString row = table->get_children().front();
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {},
                    table->action_rect(row, CrmTable::Action::edit).center());
  QTest::mouseClick(table->body()->viewport(), Qt::LeftButton, {},
                    table->action_rect(row, CrmTable::Action::details).center());
  // A row's identifier in the table is the customer's database id as text, so it can be compared
  // with the id that each window received.
  EXPECT_EQ(edited, row.toLongLong());
  EXPECT_EQ(detailed, row.toLongLong());
  ASSERT_TRUE(view->add_btn()->isVisible());
  view->add_btn()->click();
  ASSERT_TRUE(reload);
  add_customer("Bob", 0);
  reload();
  EXPECT_TRUE(wait_customers_rows(2));
}

}  // namespace
}  // namespace pos::test

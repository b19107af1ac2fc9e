// The reports screen offscreen: opening on the dashboard, the tabs, the shared period, late and
// cancelled loads, the permission, and the cards' texts.
#include "reports/sales_history_tab.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>

#include "core/format.h"
#include "core/translator.h"
#include "reports/dashboard_cards.h"
#include "reports/dashboard_filter_bar.h"
#include "reports/loading_panel.h"
#include "reports/report_tab_bar.h"
#include "reports_fixture.h"
#include "support/widget_test_util.h"
#include "ui/logic/bidi_text.h"

namespace pos::test {
namespace {

// Collects the texts a user would read in the content area, in the order findChildren returns the
// labels.
QStringList content_texts(SalesHistoryTab& page) {
  QStringList texts;
  for (auto* l : page.content_view()->findChildren<QLabel*>()) {
    // What is left of an earlier drawing is hidden until it is deleted.
    if (l->isVisibleTo(page.content_view())) texts << l->text();
  }
  return texts;
}

// Gives a list and not one index, because a text can mark several tabs or none.
QList<int> active_tabs(SalesHistoryTab& page) {
  QList<int> active;
  for (int i = 0; i < page.tab_bar()->count(); ++i) {
    if (page.tab_bar()->is_active(i)) active << i;
  }
  return active;
}

using SalesHistoryTabTest = ReportsTest;

TEST_F(SalesHistoryTabTest, OpensOnTheDashboardForAllWithEighteenCards) {
  // The sale is more than a year older than the fixed clock, so its 150.00 in the first card shows
  // that the opening period has no limit.
  run("INSERT INTO sales_transactions (total_amount, payment_method, remaining_debt, date) "
      "VALUES (150, 'نقد', 0, '2023-01-01 10:00:00')");
  auto page = make_page();
  // The key of the quick period, never its caption.
  EXPECT_EQ(page->filter().current_filter, "crm_filter_all");
  EXPECT_EQ(page->report_type(), "invoices");
  EXPECT_EQ(page->purchase_report_type(), "purchase_supplier");
  EXPECT_EQ(active_tabs(*page), QList<int>{0});
  // Checked before any wait: the constructor has already started the load and put up its panel.
  ASSERT_NE(page->loading_panel(), nullptr);
  EXPECT_EQ(page->loading_panel()->label()->text(), _("rpt_loading_dashboard"));
  ASSERT_TRUE(wait_for_cards(*page));
  EXPECT_EQ(page->cards()->count(), 18);
  EXPECT_EQ(page->cards()->card(0).value, "150.00");
  EXPECT_TRUE(page->filter_bar()->quick_active(0));
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(page->filter_bar()->quick_active(i));
  // Both entries show the day of the load while no day is stored.
  EXPECT_EQ(page->filter_bar()->from_date_ent()->text(), "2024-03-10");
  EXPECT_EQ(page->filter_bar()->to_date_ent()->text(), "2024-03-10");
}

TEST_F(SalesHistoryTabTest, SetActiveMarksEveryTabWhoseLabelContainsTheText) {
  LanguageGuard en("en");
  auto page = make_page();
  page->set_active("Zakat");
  EXPECT_EQ(active_tabs(*page), QList<int>{3});
  // The match is by containment, and an empty text is contained in every label, so all eight tabs
  // are marked.
  page->set_active("");
  EXPECT_EQ(active_tabs(*page).size(), 8);
  page->set_active("Nothing like this");
  EXPECT_TRUE(active_tabs(*page).isEmpty());
  // Only the look changes; the label stays.
  EXPECT_EQ(page->tab_bar()->button(3)->text(), "Zakat");
}

TEST_F(SalesHistoryTabTest, ClearContentEmptiesTheAreaAndKeepsIt) {
  auto page = make_page();
  ASSERT_TRUE(wait_for_cards(*page));
  // The pointer is kept to show at the end that the area is still the same widget and not a new
  // one.
  QWidget* area = page->content_view();
  page->clear_content();
  // Removed widgets are deleted later by the event loop, so the area is empty only after the
  // events have run.
  flush_events();
  EXPECT_TRUE(area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
  // Clearing an area that is already empty must be harmless.
  page->clear_content();
  flush_events();
  EXPECT_EQ(page->content_view(), area);
}

TEST_F(SalesHistoryTabTest, AQuickPeriodReloadsAndStaysForTheNextVisitInAnyLanguage) {
  LanguageGuard en("en");
  // One sale on the clock's day and one the day before: together 30.00, today alone 10.00, so the
  // first card tells which period was loaded.
  run("INSERT INTO sales_transactions (total_amount, payment_method, date) VALUES "
      "(10, 'Cash', '2024-03-10 08:00:00'), (20, 'Cash', '2024-03-09 08:00:00')");
  auto page = make_page();
  ASSERT_TRUE(wait_for_cards(*page));
  EXPECT_EQ(page->cards()->card(0).value, "30.00");
  page->filter_bar()->quick_button(1)->click();  // Today
  EXPECT_EQ(page->filter().current_filter, "crm_filter_today");
  // This wait works only because the click has already marked the new load or dropped the old
  // cards when it returns. Otherwise it would end at once on the cards of the former period, still
  // showing 30.00.
  ASSERT_TRUE(wait_for_cards(*page));
  EXPECT_EQ(page->cards()->card(0).value, "10.00");
  EXPECT_TRUE(page->filter_bar()->quick_active(1));
  EXPECT_FALSE(page->filter_bar()->quick_active(0));

  // Another tab, then back (as the main window does when the page is shown again).
  page->show_zakat_report();
  EXPECT_EQ(active_tabs(*page), QList<int>{3});
  page->show_dashboard();
  EXPECT_EQ(active_tabs(*page), QList<int>{0});
  ASSERT_TRUE(wait_for_cards(*page));
  EXPECT_EQ(page->cards()->card(0).value, "10.00");

  // Built in English, shown again after the interface has switched to Arabic: the same period.
  translator().set_language("ar");
  // The stored period is the key "crm_filter_today", which does not change with the language, so
  // the same button is marked under its Arabic caption.
  page->show_dashboard();
  ASSERT_TRUE(wait_for_cards(*page));
  EXPECT_EQ(page->cards()->card(0).value, "10.00");
  EXPECT_TRUE(page->filter_bar()->quick_active(1));
}

TEST_F(SalesHistoryTabTest, CustomDaysMustBeRealDaysOrEmpty) {
  LanguageGuard en("en");
  run("INSERT INTO sales_transactions (total_amount, payment_method, date) VALUES "
      "(10, 'Cash', '2024-01-05 08:00:00'), (20, 'Cash', '2024-02-09 08:00:00')");
  auto page = make_page();
  ASSERT_TRUE(wait_for_cards(*page));

  // The text has the right form, but February 2024 has 29 days, so only a check against the
  // calendar refuses it.
  page->filter_bar()->from_date_ent()->setText("2024-02-30");
  page->filter_bar()->search_button()->click();
  ASSERT_EQ(boxes_.boxes.size(), 1u);
  EXPECT_EQ(boxes_.boxes[0].kind, MessageKind::Warning);
  EXPECT_EQ(boxes_.boxes[0].title, _("rpt_invalid_date_title"));
  EXPECT_EQ(boxes_.boxes[0].text, isolated_dates(_("rpt_invalid_date")));
  // A refused day leaves the former period in force and starts no load.
  EXPECT_EQ(page->filter().current_filter, "crm_filter_all");
  EXPECT_FALSE(page->dashboard_loading());

  // Arabic-Indic digits and blanks are accepted and stored plainly.
  page->filter_bar()->from_date_ent()->setText(" ٢٠٢٤-٠١-٠١ ");
  page->filter_bar()->to_date_ent()->setText("2024-01-31");
  page->filter_bar()->search_button()->click();
  EXPECT_EQ(page->filter().current_filter, "custom");
  EXPECT_EQ(page->filter().custom_date_from, "2024-01-01");
  ASSERT_TRUE(wait_for_cards(*page));
  // January holds only the sale of the 5th; the one of 9 February is outside.
  EXPECT_EQ(page->cards()->card(0).value, "10.00");
  // A custom period belongs to none of the five quick buttons, so none stays marked.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(page->filter_bar()->quick_active(i));
  EXPECT_EQ(page->filter_bar()->from_date_ent()->text(), "2024-01-01");

  // An empty end selects everything; the entry shows the day of the load again.
  page->filter_bar()->to_date_ent()->clear();
  page->filter_bar()->search_button()->click();
  ASSERT_TRUE(wait_for_cards(*page));
  // The start is still 2024-01-01 and both sales come after it, so the total is 10 + 20.
  EXPECT_EQ(page->cards()->card(0).value, "30.00");
  EXPECT_EQ(page->filter_bar()->to_date_ent()->text(), "2024-03-10");

  // From after to: zeros and no message.
  page->filter_bar()->from_date_ent()->setText("2024-03-01");
  page->filter_bar()->to_date_ent()->setText("2024-01-01");
  page->filter_bar()->search_button()->click();
  ASSERT_TRUE(wait_for_cards(*page));
  // No day lies between 1 March and an earlier 1 January, so the sum is empty and shows as zero.
  EXPECT_EQ(page->cards()->card(0).value, "0.00");
  // The one box is still that of the refused day at the start.
  EXPECT_EQ(boxes_.boxes.size(), 1u);
}

TEST_F(SalesHistoryTabTest, ALateResultAfterAnotherTabOpenedIsDropped) {
  auto page = make_page();
  // The load started by the constructor finishes later; the zakat tab is chosen first.
  page->show_zakat_report();
  // The condition is never true, so this only runs the event loop for 300 ms. That gives the
  // dashboard's result time to arrive and be dropped; the wait's own answer does not matter.
  wait_until([] { return false; }, 300);
  EXPECT_EQ(page->cards(), nullptr);
  EXPECT_EQ(active_tabs(*page), QList<int>{3});
  // What the content area holds is the zakat tab's own.
  EXPECT_TRUE(wait_until([&] { return page->zakat_page() != nullptr; }));
  EXPECT_EQ(page->cards(), nullptr);
}

TEST_F(SalesHistoryTabTest, OnlyTheNewestLoadIsDrawn) {
  LanguageGuard en("en");
  run("INSERT INTO sales_transactions (total_amount, payment_method, date) VALUES "
      "(10, 'Cash', '2024-03-10 08:00:00'), (20, 'Cash', '2023-03-09 08:00:00')");
  auto page = make_page();
  // The constructor's load of all days may still be running here. It would give 30.00, the new one
  // gives 10.00.
  page->set_active_filter("crm_filter_today");
  ASSERT_TRUE(wait_for_cards(*page));
  // Leaves the older load another 200 ms to deliver, in case it ends after the newer one. Without
  // this pause the test could pass before a late result had its chance to replace the cards.
  wait_until([] { return false; }, 200);
  EXPECT_EQ(page->cards()->card(0).value, "10.00");
}

TEST_F(SalesHistoryTabTest, CancelEndsARunningLoadAndKeepsThePeriodBar) {
  make_sales_endless();
  auto page = make_page();
  ASSERT_NE(page->loading_panel(), nullptr);
  ASSERT_TRUE(page->dashboard_loading());
  // Gives the worker time to get into its query, so that the cancel meets a running read and not a
  // job still waiting to start.
  wait_until([] { return false; }, 100);
  page->loading_panel()->cancel_button()->click();
  // Asked before any event runs: the click itself ends the loading, without waiting for the
  // worker.
  EXPECT_FALSE(page->dashboard_loading());
  flush_events();
  EXPECT_EQ(page->cards(), nullptr);
  ASSERT_NE(page->filter_bar(), nullptr);
  EXPECT_TRUE(content_texts(*page).contains(_("rpt_load_cancelled")));
  // The worker stops too, not only its result.
  EXPECT_TRUE(
      wait_until([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000));
}

TEST_F(SalesHistoryTabTest, LeavingThePageStopsItsLoad) {
  make_sales_endless();
  auto page = make_page();
  // Shown first, because a widget that was never shown gets no hide event, and hiding it would
  // then stop nothing.
  page->show();
  flush_events();
  ASSERT_TRUE(page->dashboard_loading());
  page->hide();
  // The load counts as ended as soon as hide() returns; the worker may need longer, hence the wait
  // below.
  EXPECT_FALSE(page->dashboard_loading());
  EXPECT_TRUE(
      wait_until([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000));
}

TEST_F(SalesHistoryTabTest, AnEmployeeWithoutTheReportsPermissionSeesNoFigures) {
  auto page = make_page(employee_with({"pos"}));
  page->show();
  flush_events();
  EXPECT_FALSE(page->dashboard_loading());
  EXPECT_EQ(page->loading_panel(), nullptr);
  EXPECT_EQ(content_texts(*page), QStringList{_("users_page_no_permission")});
  // Opening a tab from code must not get past the permission either: no cards appear and no tab is
  // marked.
  page->show_dashboard();
  page->show_returns();
  flush_events();
  EXPECT_EQ(page->cards(), nullptr);
  EXPECT_TRUE(active_tabs(*page).isEmpty());

  // The role is the same and only "reports" is added, so the permission alone makes the
  // difference.
  auto allowed = make_page(employee_with({"pos", "reports"}));
  EXPECT_TRUE(wait_for_cards(*allowed));
}

TEST_F(SalesHistoryTabTest, CardTextsFollowTheDecimalsExceptTheSalesSplit) {
  set_setting("decimal_places", "3");
  // The number of places is cached, so a change of the setting takes effect only once the cache is
  // dropped.
  invalidate_decimal_places_cache();
  {
    // One connection and one commit for all the rows; run() would open and commit 1234 times. The
    // block closes before the page is built.
    auto conn = connect_db();
    for (int i = 0; i < 1234; ++i) {
      // Only the first seven sales carry an item, one piece of tea each, so the item count is 7
      // while the sales count is 1234. A total above a thousand also shows which texts get a
      // separator.
      conn.execute(
          "INSERT INTO sales_transactions (total_amount, payment_method, items_detail, "
          "date) VALUES (1, 'نقد', ?, '2024-03-10 08:00:00')",
          {i < 7 ? QVariant("Tea#1#1#1") : QVariant()});
    }
    conn.commit();
  }
  auto page = make_page();
  ASSERT_TRUE(wait_for_cards(*page));
  const auto* cards = page->cards();
  EXPECT_EQ(cards->card(0).value, "1,234.000");
  EXPECT_EQ(cards->card(1).value, "1234");    // a count, no separators
  EXPECT_EQ(cards->card(2).value, "7.000");   // items go through the amount format
  EXPECT_EQ(cards->card(7).value, "0.00");    // sales split: fixed text
  EXPECT_EQ(cards->card(15).value, "0.000");  // purchases split: the setting
  EXPECT_EQ(cards->value_label(1)->text(), "1234");
  // Put back together with the cache, so the three places do not reach later tests.
  set_setting("decimal_places", "2");
  invalidate_decimal_places_cache();
}

TEST_F(SalesHistoryTabTest, NetProfitIconIsGreenFromZeroAndRedBelow) {
  LanguageGuard en("en");
  struct Case {
    double sales, purchases;
    const char* color;
    const char* value;
  };
  // The limit is zero itself: 100 - 100 is still green, while 10 - 15 gives -5.00 and red.
  for (const Case& c : {Case{0, 0, "#2ecc71", "0.00"}, Case{100, 100, "#2ecc71", "0.00"},
                        Case{10, 15, "#e74c3c", "-5.00"}, Case{50, 5, "#2ecc71", "45.00"}}) {
    // The cards are worked out from plain data, so this part needs neither a page nor the
    // database.
    reports::DashboardData d;
    d.total_sales = c.sales;
    d.total_purchases = c.purchases;
    const auto cards = reports::dashboard_cards(d);
    ASSERT_EQ(cards.size(), 18u);
    EXPECT_EQ(cards[17].title, "Net Profit");
    EXPECT_EQ(cards[17].icon, "profit");
    EXPECT_EQ(cards[17].color, c.color) << c.sales << " " << c.purchases;
    EXPECT_EQ(cards[17].value, c.value);
  }
  // The drawn card shows the icon of its colour, from the page's cache.
  run("INSERT INTO expenses (title, amount) VALUES ('rent', 5)");
  auto page = make_page();
  ASSERT_TRUE(wait_for_cards(*page));
  EXPECT_EQ(page->cards()->card(17).color, "#e74c3c");
  // Equal cache keys mean that both pixmaps share the same data, so the card uses the cached icon
  // and not a second drawing that looks alike.
  EXPECT_EQ(page->cards()->icon_label(17)->pixmap().cacheKey(),
            page->stat_icons().icon("profit", "#e74c3c").cacheKey());
}

TEST_F(SalesHistoryTabTest, IconsAreDrawnOncePerKeyAndTransparentOffTheStrokes) {
  auto page = make_page();
  ASSERT_TRUE(wait_for_cards(*page));
  // Eighteen cards, seventeen keys: both card rows share "card" in "#2980b9".
  EXPECT_EQ(page->stat_icons().size(), 17);
  page->set_active_filter(_("crm_filter_week"));
  ASSERT_TRUE(wait_for_cards(*page));
  // This test writes no sales, so the net profit stays at zero and green. The reload asks for the
  // same keys and adds nothing.
  EXPECT_EQ(page->stat_icons().size(), 17);

  const QPixmap a = page->stat_icons().icon("money", "#720eec");
  EXPECT_EQ(page->stat_icons().icon("money", "#720eec").cacheKey(), a.cacheKey());
  // The two spellings are the same colour, but the key takes the text as given, so a capital
  // letter makes another entry. The size is part of the key as well.
  EXPECT_NE(page->stat_icons().icon("money", "#720eeD").cacheKey(), a.cacheKey());
  EXPECT_NE(page->stat_icons().icon("money", "#720eec", 16).cacheKey(), a.cacheKey());
  EXPECT_EQ(a.size(), QSize(32, 32));
  EXPECT_EQ(page->stat_icons().icon("money", "#720eec", 16).size(), QSize(16, 16));
  const QImage img = a.toImage();
  EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0);
  EXPECT_EQ(img.pixelColor(16, 16).alpha(), 0);  // inside both coins
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    // Counts only nearly solid pixels, leaving out the soft edges of the strokes. More than 40 of
    // the 1024 shows that something was drawn, which the transparent points above do not prove.
    for (int x = 0; x < 32; ++x) opaque += img.pixelColor(x, y).alpha() > 200;
  }
  EXPECT_GT(opaque, 40);
  // A colour that is no colour caches nothing.
  const int before = page->stat_icons().size();
  // The text is refused by an exception, and the cache must not keep an entry for the failed key.
  EXPECT_THROW(page->stat_icons().icon("money", "nonsense"), std::invalid_argument);
  EXPECT_EQ(page->stat_icons().size(), before);
}

}  // namespace
}  // namespace pos::test

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "crm_widget_fixture.h"
#include "customers/crm_table.h"
#include "customers/customers_columns_dialog.h"
#include "customers/customers_view.h"
#include "customers/sales_log_view.h"
#include "support/layout_audit.h"
#include "support/long_texts_shop.h"
#include "support/widget_test_util.h"

namespace pos::test {
namespace {

// Every button of the screen shown, as in a program that has all its windows.
CrmServices every_window() {
  CrmServices s;
  s.cloud_refresh = [](std::function<void()>) { return false; };
  s.sale_windows.open_details = [](QWidget*, qint64) {};
  s.sale_windows.open_edit = [](QWidget*, qint64, const UserData&, std::function<void()>) {};
  s.customer_windows.add = [](QWidget*, std::function<void()>) {};
  s.customer_windows.edit = [](QWidget*, qint64, std::function<void()>) {};
  s.customer_windows.details = [](QWidget*, qint64, std::function<void()>) {};
  return s;
}

// French too: its longer words squeezed the sales log's buttons to "Recherche" and "Actualise".
// The shop's long names, debts in the millions and full dates beside a short one.
TEST_F(CrmWidgetTest, BothViewsFitTillScreensInBothDirections) {
  add_customer("Ali", 12.5);
  add_sale("Ali", "2024-05-01 10:00:00", 10);
  seed_long_texts_shop();
  for (const char* lang : {"ar", "en", "fr"}) {
    set_language(lang);
    for (const QSize& size : kAuditSizes) {
      for (bool sales_log : {false, true}) {
        CRMTab* page = make_page(every_window());
        if (sales_log) page->show_sales_log_view();
        ASSERT_TRUE(show_on_screen(window.get(), size));
        ASSERT_TRUE(sales_log ? wait_sales_rows(3) : wait_customers_rows(3));
        flush_events();
        expect_layout_clean(window.get(), sales_log ? "sales log" : "customers");
        if (sales_log) {
          EXPECT_EQ(page->sales_log_view()->quick_periods_on_second_row(), size.width() < 1920)
              << lang << " " << size.width();
        }
      }
    }
  }
}

// The debt status read "Active Deb" at 1366 px: its column was narrower than its words. Only a
// name may give up its end (its tooltip shows it whole).
TEST_F(CrmWidgetTest, TheCustomersCellsShowWholeAtTillSizes) {
  add_customer("Ali", 12.5);
  add_customer("Sara", 0);
  seed_long_texts_shop();
  {
    auto conn = connect_db();
    conn.execute(
        QString::fromUtf8("UPDATE customers SET debt_status = 'دين ميت', phone = "
                          "'0555123456', credit_limit = 125000 WHERE name = 'Sara'"));
    conn.commit();
  }
  for (const char* lang : {"ar", "en", "fr"}) {
    set_language(lang);
    for (const QSize& size : kAuditSizes) {
      CRMTab* page = make_page(every_window());
      ASSERT_TRUE(show_on_screen(window.get(), size));
      ASSERT_TRUE(wait_customers_rows(4));
      flush_events();
      const QStringList cut = cut_cells(page->customers_view()->table(), {"name"});
      EXPECT_TRUE(cut.isEmpty()) << lang << " " << size.width() << "\n"
                                 << cut.join('\n').toStdString();
    }
  }
}

TEST_F(CrmWidgetTest, TheColumnsDialogFitsAndGivesTheFocusBackToTheSearch) {
  for (const char* lang : kAuditLanguages) {
    set_language(lang);
    for (const QSize& size : kAuditSizes) {
      CRMTab* page = make_page(every_window());
      ASSERT_TRUE(show_on_screen(window.get(), size));
      CustomersView* view = page->customers_view();
      view->columns_btn()->click();
      flush_events();
      ASSERT_TRUE(view->columns_dialog());
      expect_layout_clean(window.get());
      view->columns_dialog()->close_modal();
      flush_events();
      EXPECT_TRUE(view->search_entry()->hasFocus()) << lang << " " << size.width();
    }
  }
}

}  // namespace
}  // namespace pos::test

/*
 * Gives each test its own temporary program directory and a window holding the page, and records
 * message boxes instead of showing them. The add helpers commit on connections of their own, so a
 * page can read the rows at its next load. The wait helpers look the page up in the current
 * window, so make_page must have run before them.
 */
#include "crm_widget_fixture.h"

#include "core/db.h"
#include "core/translator.h"
#include "customers/customer_windows.h"
#include "customers/customers_view.h"
#include "customers/sales_log_view.h"
#include "support/widget_test_util.h"

namespace pos::test {

void CrmWidgetTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  set_language("en");
  // Answering at once keeps a modal box from blocking the test, and the recorded text lets it
  // check what was said.
  set_message_box_handler([this](MessageKind kind, QWidget*, const QString&, const QString& text) {
    messages.push_back({kind, text});
    return MessageAnswer::Ok;
  });
  auto conn = connect_db();
  conn.execute("DELETE FROM customers");
  conn.commit();
}

void CrmWidgetTest::TearDown() {
  // The order matters: the window goes first, while the handler and the database directory still
  // exist, and the event run clears pending deletions. The handler captures this fixture, so it
  // must be removed before the fixture dies.
  window.reset();
  flush_events();
  set_message_box_handler({});
  translator().set_language("ar");
  dir.reset();
}

void CrmWidgetTest::set_language(const QString& code) { translator().set_language(code); }

void CrmWidgetTest::add_customer(const QString& name, double debt) {
  auto conn = connect_db();
  conn.execute("INSERT INTO customers (name, phone, debt) VALUES (?, '0555', ?)", {name, debt});
  conn.commit();
}

// The total is also stored as the paid amount with nothing remaining, so such a sale leaves no
// unpaid part.
void CrmWidgetTest::add_sale(const QString& customer, const QString& date, double total) {
  auto conn = connect_db();
  conn.execute(
      "INSERT INTO sales_transactions (customer_name, date, total_amount, paid_amount, "
      "remaining_debt, device_type, created_by_name) VALUES (?, ?, ?, ?, 0, 'computer', "
      "'Sam')",
      {customer, date, total, total});
  conn.commit();
}

CRMTab* CrmWidgetTest::make_page(CrmServices services, std::unique_ptr<QWidget> host) {
  window = host ? std::move(host) : std::make_unique<QWidget>();
  window->resize(1366, 768);
  auto* row = new QHBoxLayout(window.get());
  row->setContentsMargins(0, 0, 0, 0);
  auto* sidebar = new QWidget(window.get());
  sidebar->setFixedWidth(230);
  // The window owns the page, so the returned pointer holds only until the next make_page or
  // TearDown.
  auto* page = new CRMTab(window.get(), {}, std::move(services));
  if (is_ltr()) {
    row->addWidget(sidebar);
    row->addWidget(page, 1);
  } else {
    row->addWidget(page, 1);
    row->addWidget(sidebar);
  }
  window->show();
  flush_events();
  return page;
}

CRMTab* CrmWidgetTest::page_with_windows(std::unique_ptr<QWidget> host) {
  CrmServices s;
  s.customer_windows = customer_record_windows({});
  return make_page(s, std::move(host));
}

// The count must match exactly, and rows from an earlier load satisfy it too, so a test should
// wait for a number that differs from the one already shown.
bool CrmWidgetTest::wait_customers_rows(int count) {
  auto* page = window->findChild<CRMTab*>();
  return wait_until([page, count] {
    return page->customers_view() && page->customers_view()->table()->row_count() == count;
  });
}

bool CrmWidgetTest::wait_sales_rows(int count) {
  auto* page = window->findChild<CRMTab*>();
  return wait_until([page, count] {
    return page->sales_log_view() && page->sales_log_view()->table()->row_count() == count;
  });
}

}  // namespace pos::test

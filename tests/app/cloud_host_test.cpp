// The main window as the pages' cloud host: what a page saves reaches the cloud service once,
// however often the push is asked for.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/pos_app.h"
#include "app/service_hooks.h"
#include "app_test_util.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "customers/crm_tab.h"
#include "customers/customer_details_window.h"
#include "customers/customer_payment_card.h"
#include "inventory/entry_row.h"
#include "inventory/inventory_tab.h"
#include "inventory/purchase_footer.h"
#include "inventory/purchase_form.h"
#include "inventory/purchase_lines.h"
#include "inventory/supplier_row.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

// Each call opens its own connection and commits, so the rows can be read from the other
// connections the window and its pages use.
void exec(const QString& sql) {
  auto c = connect_db();
  c.execute(sql);
  c.commit();
}

// Adds to whatever the field already holds. The events are flushed so that handlers queued by the
// typing have run before the next step.
void type(QWidget* w, const QString& text) {
  w->setFocus();
  QTest::keyClicks(w, text);
  flush_events();
}

void key(QWidget* w, Qt::Key k) {
  QTest::keyClick(w, k);
  flush_events();
}

// Searches the whole tree below the window and gives the first visible match, or null when there
// is none, so callers check the result. Flushing first lets a widget that was just opened become
// visible.
template <typename T>
T* shown(QWidget& window) {
  flush_events();
  for (T* w : window.findChildren<T*>())
    if (w->isVisible()) return w;
  return nullptr;
}

TEST(CloudHostTest, APurchaseAndACustomerPaymentEachReachTheServiceOnce) {
  TempProgramDir dir;
  ShownBoxes boxes;
  LanguageGuard guard("en");
  exec("INSERT INTO suppliers (name, phone, debt) VALUES ('Ali Tea', '0661', 100)");
  exec(
      "INSERT INTO products (barcode, name, unit, stock, cost, price) VALUES ('S1', 'Sugar', "
      "'قطعة|1', 10, 5, 7)");
  // Declared before the window, so it is destroyed after it and still listens while the window
  // closes.
  CloudStandIn service;
  auto window = loaded_window(employee(QStringLiteral("admin"),
                                       {QStringLiteral("inventory"), QStringLiteral("customers")}));
  CloudSyncManager* cloud = window->cloud_manager();
  ASSERT_NE(cloud, nullptr);
  cloud->set_server_url(service.base_url());
  // This id becomes part of the request paths counted at the end, as in
  // /stores/s1/purchase-receipt.
  cloud->set_store_id(QString("s1"));
  cloud->set_api_key(QString("key-1"));

  ASSERT_TRUE(window->show_page("inventory"));
  flush_events();
  auto* page = qobject_cast<inventory::InventoryTab*>(window->tab());
  ASSERT_NE(page, nullptr);
  inventory::PurchaseForm* form = page->purchase_form();
  type(form->supplier_row()->entry(), "Ali");
  // Only "Ali" was typed; the receipt must carry the full name "Ali Tea", so the entry has to be
  // picked from the list.
  key(form->supplier_row()->entry(), Qt::Key_Down);
  key(form->supplier_row()->entry(), Qt::Key_Return);
  type(form->entry_row()->search_entry(), "Sug");
  key(form->entry_row()->search_entry(), Qt::Key_Return);
  // Typing appends: a field holding 1 would otherwise read 12 instead of 2.
  form->entry_row()->qty_entry()->clear();
  type(form->entry_row()->qty_entry(), "2");
  key(form->entry_row()->qty_entry(), Qt::Key_Return);
  ASSERT_EQ(form->lines_list()->count(), 1);
  form->footer()->save_button()->click();
  flush_events();
  ASSERT_TRUE(service.wait_for_requests(1));
  // Asked again (as the next sync cycle would): nothing is pending any more.
  window->push_pending_purchase_receipts();

  // The payment is saved on the customer's page, which asks its window for the push.
  exec("INSERT INTO customers (id, name, debt) VALUES (50, 'Samir', 100)");
  ASSERT_TRUE(window->show_page("customers"));
  flush_events();
  auto* customers_page = qobject_cast<CRMTab*>(window->tab());
  ASSERT_NE(customers_page, nullptr);
  // The customer was inserted with a fixed id of 50, so the details can be opened without looking
  // the row up.
  customers_page->show_details(50);
  auto* details = shown<CustomerDetailsWindow>(*window);
  ASSERT_NE(details, nullptr);
  details->record_payment_window();
  flush_events();
  CustomerPaymentCard* card = details->payment_card();
  ASSERT_NE(card, nullptr);
  card->amount_entry()->setText("30");
  card->confirm_button()->click();
  flush_events();
  // Checked before waiting on the service, so a payment that was not saved fails here and not as a
  // timeout below.
  ASSERT_EQ(connect_db().scalar("SELECT COUNT(*) FROM customer_payments").toInt(), 1);
  // Asked again while the page's push may still run.
  window->push_pending_customer_payments();
  // The total covers both halves of the test: one receipt from before plus one payment.
  ASSERT_TRUE(service.wait_for_requests(2));
  // The request's arrival does not yet mean the row is marked. Waiting for is_synced makes the two
  // calls below run against a settled payment.
  ASSERT_TRUE(wait_until(
      [] { return connect_db().scalar("SELECT is_synced FROM customer_payments").toInt() == 1; }));
  window->push_pending_customer_payments();
  window->push_pending_purchase_receipts();
  // Give any second worker the time to send.
  QTest::qWait(300);
  EXPECT_EQ(service.count("POST", "/stores/s1/purchase-receipt"), 1);
  EXPECT_EQ(service.count("POST", "/stores/s1/customer-payments"), 1);
  const auto receipt = service.requests_to("POST", "/stores/s1/purchase-receipt").at(0);
  EXPECT_EQ(receipt.json()["supplier_name"].toString(), "Ali Tea");
  EXPECT_EQ(receipt.json()["items"][0]["barcode"].toString(), "S1");
  const auto payment = service.requests_to("POST", "/stores/s1/customer-payments").at(0);
  EXPECT_EQ(payment.json()["customer_name"].toString(), "Samir");
  // The amount paid, not the debt of 100 or the 70 left over.
  EXPECT_EQ(payment.json()["amount"].toDouble(), 30.0);
}

TEST(CloudHostTest, TheTopUpPollReadsTheIdentityOfTheWindowsCloudManager) {
  TempProgramDir dir;
  const app::PollingHooks before = app::topup_polling_hooks();
  // Holding shared pointers keeps each captured object alive, so its address cannot be reused
  // before the comparison.
  std::vector<std::shared_ptr<cloud::Background>> given;
  app::set_topup_polling_hooks(
      {[&given](const cloud::RequestContext& cloud) { given.push_back(cloud.shared); }, {}});
  // The hooks must be in place before this call, which is where the context is handed over. They
  // are put back straight after, because the lambda refers to a local vector.
  auto window = loaded_window(employee(QStringLiteral("admin"), {}));
  app::set_topup_polling_hooks(before);
  ASSERT_NE(window->cloud_manager(), nullptr);
  ASSERT_EQ(given.size(), 1u);
  // Compares the pointers, not the contents: a separate object with equal settings would fail.
  EXPECT_EQ(given[0], window->cloud_manager()->request_context().shared);
}

}  // namespace
}  // namespace pos::test

// The main window's sync cycle end to end: a product edited on the products page reaches the
// stand-in service with the next cycle and is marked synced, the log telling "1 product"; the
// direct sync's ping; a payment the service refuses shows its customer's debt again on the
// customers page.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "app/pos_app.h"
#include "app/sync_bar.h"
#include "app_test_util.h"
#include "cloud/cloud_sync_manager.h"
#include "core/db.h"
#include "core/format.h"
#include "core/qstring_printer.h"
#include "core/translator.h"
#include "customers/crm_tab.h"
#include "customers/crm_table.h"
#include "customers/customers_view.h"
#include "products/products_list_tab.h"
#include "products_editor/product_editor.h"
#include "support/cloud_stand_in.h"
#include "support/language_guard.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

// Commits before returning, so the rows are in the database for whatever the window or its sync
// reads next.
void exec(const QString& sql) {
  auto c = connect_db();
  c.execute(sql);
  c.commit();
}

// Asks the database anew on each call, so a wait_until around it sees what the sync has written
// meanwhile.
QVariant value(const QString& sql) { return connect_db().scalar(sql); }

class SyncEndToEndTest : public ::testing::Test {
 protected:
  // The rows go in before the window loads. Sugar starts with is_synced 1, so it is the edit in a
  // test, not the seeding, that makes it due for the next cycle.
  SyncEndToEndTest() {
    exec("INSERT INTO categories (id, name, is_synced) VALUES (1, 'Groceries', 1)");
    exec(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, category_id, is_synced) "
        "VALUES ('S1', 'Sugar', 'قطعة|1', 10, 5, 7, 1, 1)");
    exec("UPDATE products SET name_en = 'Sugar' WHERE barcode = 'S1'");
    window = loaded_window(employee(QStringLiteral("admin"),
                                    {QStringLiteral("products"), QStringLiteral("customers")}));
    cloud = window->cloud_manager();
    cloud->set_server_url(service.base_url());
    cloud->set_website_url(service.base_url() + "/site");
    cloud->set_store_id(QString("s1"));
    cloud->set_api_key(QString("key-1"));
  }

  // The order matters: the temporary folder exists before the constructor's first insert, and, as
  // members go in reverse, the window is destroyed before the service it talks to and the folder
  // it works in.
  TempProgramDir dir;
  ShownBoxes boxes;
  LanguageGuard guard{"en"};
  CloudStandIn service;
  std::unique_ptr<app::POSApp> window;
  // Borrowed from the window, which must outlive its use.
  CloudSyncManager* cloud = nullptr;
};

TEST_F(SyncEndToEndTest, AProductEditedOnItsPageGoesUpWithTheNextCycleAndIsMarked) {
  ASSERT_TRUE(window->show_page("products"));
  flush_events();
  auto* page = qobject_cast<products::ProductsListTab*>(window->tab());
  ASSERT_NE(page, nullptr);
  page->add_product_dialog(EditedProduct{"Sugar", "S1"});
  flush_events();
  auto* editor = window->findChild<ProductEditorDialog*>();
  ASSERT_NE(editor, nullptr);
  // The price is typed only once the editor shows S1's own values; typed earlier, it could be
  // overwritten as they load.
  ASSERT_TRUE(wait_until([editor] { return editor->entry("barcode_ent")->text() == "S1"; }));
  editor->entry("price_retail_ent")->setText("9");
  editor->button("save_btn")->click();
  flush_events();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, _("pt_product_saved"));
  // The save must clear the mark first: the product began at 1, so without this the final check
  // for 1 would prove nothing.
  ASSERT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'S1'").toInt(), 0);

  bool ended = false;
  // The callback writes to a local by reference, so the test waits for it before going on.
  ASSERT_TRUE(window->sync_products([&ended] { ended = true; }));
  ASSERT_TRUE(wait_until([&ended] { return ended; }));
  // The bar tells the one product in the singular, in the language it is drawn in.
  ASSERT_TRUE(cloud->wait_for_log());
  flush_events();
  // The same logged cycle is drawn again in each language, with no second sync. The bracket and
  // comma belong to the match: "(1 products, " or "(11 product, " would not pass.
  for (const auto& [lang, one] : {std::pair{"en", "(1 product, "}, std::pair{"fr", "(1 produit, "}}) {
    translator().set_language(QString::fromLatin1(lang));
    window->sync_bar()->show_lines();
    const QString shown = window->sync_bar()->log_label()->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(one))) << lang << ": " << shown.toStdString();
  }
  translator().set_language("en");
  const auto bodies = service.bodies("POST", "/stores/sync");
  ASSERT_EQ(bodies.size(), 1u);
  // The 9 typed over the seeded 7 travels as 9.0; the match also fixes the order and spacing of
  // the keys.
  EXPECT_TRUE(bodies[0].contains("\"barcode\": \"S1\", \"name\": \"Sugar\", \"price\": 9.0"))
      << bodies[0].left(300).toStdString();
  EXPECT_EQ(value("SELECT is_synced FROM products WHERE barcode = 'S1'").toInt(), 1);
}

TEST_F(SyncEndToEndTest, TheDirectSyncPingsTheSiteOnceAndOnlyInDirectMode) {
  cloud->auto_sync_enabled = true;
  cloud->sync_interval = 300;
  window->trigger_direct_sync();
  // Each half of the condition is tried alone: enabled with an interval of 300, then interval 0
  // but disabled. Neither may send anything.
  cloud->sync_interval = 0;
  cloud->auto_sync_enabled = false;
  window->trigger_direct_sync();
  flush_events();
  EXPECT_EQ(service.count("POST", "/stores/sync"), 0);
  EXPECT_EQ(service.count("POST", "/site/wp-json/dorvane-vbk/v1/sync-ping"), 0);

  // The interval is still 0 from above, so both halves now hold.
  cloud->auto_sync_enabled = true;
  window->trigger_direct_sync();
  ASSERT_TRUE(wait_until(
      [&] { return service.count("POST", "/site/wp-json/dorvane-vbk/v1/sync-ping") == 1; }));
  // Counting "/stores/sync" waits for the sync to go idle, as the ping may arrive before the rest
  // is done.
  ASSERT_TRUE(cloud->wait_for_sync_idle(std::chrono::seconds(20)));
  const RecordedRequest ping =
      service.requests_to("POST", "/site/wp-json/dorvane-vbk/v1/sync-ping").at(0);
  // The store and key travel in the body, and the two headers must be absent.
  EXPECT_EQ(ping.text(), "{\"store_id\": \"s1\", \"api_key\": \"key-1\"}");
  EXPECT_FALSE(ping.has_header("X-Store-ID"));
  EXPECT_FALSE(ping.has_header("X-API-Key"));
  EXPECT_EQ(service.count("POST", "/stores/sync"), 1);
}

// Nadia owed 360 and paid 100 here; the service refuses the payment for good: the customers
// list on screen shows her 360 again without being refreshed by hand (it kept 260).
TEST_F(SyncEndToEndTest, ARefusedPaymentShowsItsCustomersDebtAgainOnTheCustomersPage) {
  exec("INSERT INTO customers (id, name, debt, remote_id, is_synced) VALUES (11, 'Nadia', 260, "
       "'c11', 1)");
  // Only the payment is unsynced; its customer is already marked.
  exec("INSERT INTO customer_payments (id, customer_id, amount, is_synced) VALUES (1, 11, 100, 0)");
  // The refusal is set up before the push, which would otherwise meet another answer.
  service.on("POST", "/stores/s1/customer-payments", {422, R"({"detail": "no"})"});
  ASSERT_TRUE(window->show_page("customers"));
  auto* page = qobject_cast<CRMTab*>(window->tab());
  ASSERT_NE(page, nullptr);
  CrmTable* table = page->customers_view()->table();
  // Reads the row afresh each time and gives an empty text while Nadia is not listed, so the waits
  // simply try again.
  const auto debt_shown = [&] {
    for (const QString& row : table->get_children())
      if (table->cell(row, "name") == "Nadia") return table->cell(row, "debt");
    return QString();
  };
  // Seeing 260 first shows that the later 360 comes from a redraw and not from the page's first
  // load.
  ASSERT_TRUE(wait_until([&] { return debt_shown() == format_amount(260); }));
  window->push_pending_customer_payments();
  // The database is awaited before the page (260 + 100 = 360), so a failure tells whether the debt
  // was not restored or only not shown.
  ASSERT_TRUE(wait_until([] { return value("SELECT debt FROM customers WHERE id = 11").toDouble() == 360; }));
  EXPECT_TRUE(wait_until([&] { return debt_shown() == format_amount(360); })) << debt_shown().toStdString();
}

}  // namespace
}  // namespace pos::test

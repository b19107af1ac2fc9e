// A customer's sales when the customer is renamed: here, or at the service, whose rename sends
// this computer's own sales again under the new name where the service still holds them, and
// never one made elsewhere; and a synced
// sale that the service moves to a customer renamed here.
#include <gtest/gtest.h>

#include "core/customer_names.h"
#include "core/db.h"
#include "sales/logic/remote_sales.h"
#include "sales/logic/sale_store.h"
#include "sales_fixture.h"
#include "support/db_rows.h"

namespace pos::test {
namespace {

class RenamedCustomerSales : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    auto conn = connect_db();
    // id, service key, remote id, synced: made here and sent, sent and given back under its
    // "st_" id, waiting, pulled from the service, pulled into an old file whose rows all took a
    // key when keys came, and another customer's.
    conn.execute(
        "INSERT INTO sales_transactions (id, customer_name, service_key, remote_id, is_synced) "
        "VALUES (1, 'Karim', 'd1:sales_transactions:1', NULL, 1), "
        "(2, 'Karim', 'd1:sales_transactions:2', 'st_2', 1), "
        "(3, 'Karim', 'd1:sales_transactions:3', NULL, 0), "
        "(4, 'Karim', NULL, 's9', 1), "
        "(5, 'Karim', 'd1:sales_transactions:5', 's10', 1), "
        "(6, 'Nadia', 'd1:sales_transactions:6', NULL, 1)");
    conn.commit();
  }
  static QStringList sales() {
    auto conn = connect_db();
    return row_texts(conn,
                     "SELECT id, customer_name, is_synced FROM sales_transactions ORDER BY id");
  }
};

// A rename taken from the service marks this computer's own sales to go up again once the sales
// pull has seen the service still holding them (2); one made here leaves them as sent, since the
// customer's upload renames them at the service.
TEST_F(RenamedCustomerSales, OnlyARenameFromTheServiceSendsOwnSalesAgain) {
  using Rename = void (*)(db::Connection&, const QString&, const QString&);
  const std::pair<Rename, QStringList> cases[] = {
      {sales::take_service_rename_of_sales,
       {"1|Karim R|2", "2|Karim R|2", "3|Karim R|0", "4|Karim R|1", "5|Karim R|1", "6|Nadia|1"}},
      {sales::rename_sales_customer,
       {"1|Karim R|1", "2|Karim R|1", "3|Karim R|0", "4|Karim R|1", "5|Karim R|1", "6|Nadia|1"}},
  };
  for (const auto& [rename, want] : cases) {
    SCOPED_TRACE(rename == cases[0].first ? "from the service" : "here");
    auto conn = connect_db();
    conn.execute("UPDATE sales_transactions SET customer_name = 'Karim' WHERE id < 6");
    conn.execute("UPDATE sales_transactions SET is_synced = 1 WHERE id <> 3");
    rename(conn, "Karim", "Karim R");
    conn.commit();
    EXPECT_EQ(sales(), want);
  }
}

TEST_F(RenamedCustomerSales, ASyncedSaleFollowsTheServiceToACustomerOfThatNameHere) {
  add_customer("Karim R", "", 0, "تجزئة");
  add_customer("Nadia", "", 0, "تجزئة");
  struct Case {
    qint64 id;
    const char* name;  // the service's
    bool left;         // the service files other records under the sale's name here
    bool follows;
  };
  const Case cases[] = {
      {1, "Karim R", false, true},      // synced, and a customer here holds the name
      {3, "Karim R", false, false},     // waits to go up under its own name
      {4, "Nobody", false, false},      // no customer here of that name: the customers pull renames
      {6, "Karim R", false, false},     // its customer waits with an edit of its own
      {3, "Nobody", true, false},       // waits to go up
      {6, "Nobody", true, false},       // its customer waits with an edit of its own
      {4, kCashCustomer, true, false},  // never onto a built-in name
      {4, "Nobody", true, true},        // it left its customer there: no rename here will carry it
  };
  {
    auto conn = connect_db();
    conn.execute("UPDATE customers SET is_synced = 1");
    conn.execute("UPDATE customers SET is_synced = 0 WHERE name = 'Nadia'");
    conn.commit();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto conn = connect_db();
    EXPECT_EQ(sales::follow_remote_customer(conn, c.id, QString::fromUtf8(c.name), c.left),
              c.follows);
    conn.commit();
  }
  EXPECT_EQ(sales(), (QStringList{"1|Karim R|1", "2|Karim|1", "3|Karim|0", "4|Nobody|1",
                                  "5|Karim|1", "6|Nadia|1"}));
}

}  // namespace
}  // namespace pos::test

// The ids of a sale at the service: the one form the service gives back this computer's own
// upload under, and one answer, in C++ and in SQL, to whether an id is one the service gave.
#include <gtest/gtest.h>

#include "core/db.h"
#include "sales/logic/remote_sales.h"
#include "sales/logic/sale_store.h"
#include "sales_fixture.h"

namespace pos::test {
namespace {

class ServiceSaleIds : public SalesTest {};

// A rename taken from the service sends again the own sales of the customer, whatever their
// stored id says they are: none, empty (as an old file may hold), or the id of their upload.
TEST_F(ServiceSaleIds, TheRenameFromTheServiceTellsOwnSalesAsTheUploadDoes) {
  const struct {
    QVariant remote_id;
    bool service_gave;
  } cases[] = {
      {QVariant(), false},      {QString(""), false},     {QString("st_7"), false},
      {QString("st_x"), false}, {QString("s9"), true},    {QString("ST_7"), true},
      {QString("7"), true},     {QString("xst_7"), true},
  };
  auto conn = connect_db();
  for (int i = 0; i < int(std::size(cases)); ++i)
    conn.execute(
        "INSERT INTO sales_transactions (id, customer_name, service_key, remote_id, "
        "is_synced) VALUES (?, 'Karim', ?, ?, 1)",
        {i + 1, QString("d1:sales_transactions:%1").arg(i + 1), cases[i].remote_id});
  sales::take_service_rename_of_sales(conn, "Karim", "Karim R");
  conn.commit();
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const QString id = cases[i].remote_id.toString();
    SCOPED_TRACE(cases[i].remote_id.isNull() ? "NULL" : id.toStdString());
    EXPECT_EQ(sales::is_service_sale_id(id), cases[i].service_gave);
    EXPECT_EQ(conn.scalar("SELECT is_synced FROM sales_transactions WHERE id = ?", {i + 1}).toInt(),
              cases[i].service_gave ? 1 : sales::kResendOnceListed);
  }
}

TEST_F(ServiceSaleIds, AnOwnUploadsIdNamesItsSale) {
  EXPECT_EQ(sales::own_upload_id(42), "st_42");
  EXPECT_TRUE(sales::is_own_upload_id(sales::own_upload_id(42)));
  EXPECT_EQ(sales::sale_of_own_upload_id(sales::own_upload_id(42)), 42);
  for (const char* other : {"s42", "", "st_", "st_4x", "42"})
    EXPECT_EQ(sales::sale_of_own_upload_id(other), std::nullopt) << other;
}

}  // namespace
}  // namespace pos::test

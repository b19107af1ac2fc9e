// A sale is one record on every computer of a shop: a correction or a deletion made on either
// computer, or at the service, reaches the service once and every computer's copy, and a rename
// taken from the service never brings a deleted sale back.
#include <gtest/gtest.h>

#include <QSet>

#include "core/qstring_printer.h"
#include "sales/logic/sale_correction.h"
#include "sales/logic/sold_lines.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersSales : public TwoComputers {
 protected:
  // Tea ("T1") at `price` on the shelf of `computer` and `name` added there.
  void shop_with(const test::TempProgramDir& computer, const QString& name, double price) {
    auto conn = on(computer);
    conn.execute(
        "INSERT INTO products (barcode, name, unit, stock, cost, price, is_synced) VALUES "
        "('T1', 'Tea', 'قطعة|1', 100, 5, ?, 0)",
        {price});
    conn.commit();
    customers::CustomerForm form;
    form.name = name;
    EXPECT_TRUE(customers::add_customer(conn, form, "Ali").ok());
  }
  // Each sale as "customer|total|remaining|pieces", its pieces counted from its stored lines.
  static QSet<QString> sales_of(const test::TempProgramDir& computer) {
    QSet<QString> out;
    auto conn = on(computer);
    for (const db::Row& r : conn.execute("SELECT customer_name, total_amount, remaining_debt, "
                                         "items_detail FROM sales_transactions")) {
      double pieces = 0;
      for (const sales::SoldLine& line : sales::sold_lines(r.text(3)))
        pieces += line.qty.value_or(0);
      out << QString("%1|%2|%3|%4").arg(r.text(0)).arg(r.real(1)).arg(r.real(2)).arg(pieces);
    }
    return out;
  }
  // The service, both computers' sales and the customer's debt and statement agree on `sales`
  // and `debt`, and nothing waits to go up.
  void agree(const QString& customer, const QSet<QString>& sales, double debt) {
    EXPECT_EQ(service.count("sales"), sales.size());
    EXPECT_DOUBLE_EQ(service.customer_debt(customer), debt);
    const QString figure = QString::number(debt);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(sales_of(*computer), sales);
      EXPECT_EQ(rows(*computer, QString("SELECT name, debt FROM customers WHERE name LIKE '%1%'")
                                    .arg(customer.section(' ', 0, 0))),
                (QSet<QString>{customer + "|" + figure}));
      EXPECT_EQ(account(*computer, customer), QString("%1 %1 %1 %1.00").arg(figure));
      auto conn = on(*computer);
      EXPECT_EQ(waiting_rows(conn), QStringList());
    }
  }
};

// A correction on the computer that made the sale reaches the other computer's copy: its total,
// its lines and its customer's statement.
TEST_F(TwoComputersSales, ACorrectionReachesTheOtherComputersCopy) {
  shop_with(b, "Karim", 200);
  ASSERT_TRUE(sell_tea_on_credit(b, 2, 200, "Karim"));
  cycle(b);
  cycle(a);
  ASSERT_EQ(sales_of(a), (QSet<QString>{"Karim|400|400|2"}));

  ASSERT_TRUE(correct(b, sale_of(b, 400), "1"));
  cycle(b);
  cycle(a);

  agree("Karim", {"Karim|200|200|1"}, 200);
}

// A correction of the copy of a sale made on the other computer changes that one sale, at the
// service and on the computer that made it: the edit uploaded last stands.
TEST_F(TwoComputersSales, CorrectingTheOtherComputersSaleChangesThatSale) {
  shop_with(b, "Yacine", 150);
  ASSERT_TRUE(sell_tea_on_credit(b, 2, 150, "Yacine"));
  cycle(b);
  cycle(a);
  ASSERT_GT(sale_of(a, 300), 0);

  ASSERT_TRUE(correct(a, sale_of(a, 300), "1"));
  cycle(a);
  cycle(b);
  cycle(a);

  agree("Yacine", {"Yacine|150|150|1"}, 150);
}

// A sale made on the phone is corrected and deleted by the service's id from either computer:
// it stays the one sale there, and both copies follow.
TEST_F(TwoComputersSales, APhoneSaleIsCorrectedAndDeletedByTheServicesId) {
  shop_with(b, "Karim", 100);
  cycle(b);
  service.add_phone_sale({{"customer_name", "Karim"},
                          {"total_amount", 300},
                          {"paid_amount", 0},
                          {"remaining_debt", 300},
                          {"payment_method", "(دين) أجل"},
                          {"date", "2026-12-29 09:00:00"},
                          {"items_detail", "Tea#3#100#300#T1"}});
  service.add_phone_sale({{"customer_name", "Karim"},
                          {"total_amount", 50},
                          {"paid_amount", 0},
                          {"remaining_debt", 50},
                          {"date", "2026-12-29 09:05:00"},
                          {"items_detail", "Tea#1#50#50#T1"}});
  cycle(a);
  cycle(b);
  ASSERT_EQ(sales_of(a), (QSet<QString>{"Karim|300|300|3", "Karim|50|50|1"}));

  ASSERT_TRUE(correct(a, sale_of(a, 300), "2"));
  ASSERT_TRUE(remove_sale(b, sale_of(b, 50)));
  cycle(a);
  cycle(b);
  cycle(a);

  agree("Karim", {"Karim|200|200|2"}, 200);
}

// Both computers correct the same sale between two syncs: the correction uploaded last stands
// on both and at the service. A computer whose upload is refused keeps its own edit against the
// service's list until the upload goes.
struct BothCorrect {
  const char* name;
  bool a_uploads_last;
  bool a_refused_once;  // A's first upload is answered 500
  const char* pieces;   // that stand
  double debt;
};

void PrintTo(const BothCorrect& c, std::ostream* os) { *os << c.name; }

class BothComputersCorrect : public TwoComputersSales,
                             public ::testing::WithParamInterface<BothCorrect> {};

TEST_P(BothComputersCorrect, TheCorrectionUploadedLastStands) {
  const BothCorrect& c = GetParam();
  shop_with(b, "Karim", 100);
  ASSERT_TRUE(sell_tea_on_credit(b, 3, 100, "Karim"));
  cycle(b);
  cycle(a);

  ASSERT_TRUE(correct(b, sale_of(b, 300), "2"));
  ASSERT_TRUE(correct(a, sale_of(a, 300), "1"));
  if (c.a_uploads_last) {
    cycle(b);
    if (c.a_refused_once) {
      service.refuse_next_upload();
      cycle(a);
      EXPECT_EQ(sales_of(a), (QSet<QString>{"Karim|100|100|1"})) << "its own edit, not yet sent";
    }
    cycle(a);
    cycle(b);
  } else {
    cycle(a);
    cycle(b);
    cycle(a);
  }

  const QString pieces = c.pieces;
  agree("Karim", {QString("Karim|%1|%1|%2").arg(c.debt).arg(pieces)}, c.debt);
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, BothComputersCorrect,
    ::testing::Values(BothCorrect{"AUploadsLast", true, false, "1", 100},
                      BothCorrect{"BUploadsLast", false, false, "2", 200},
                      BothCorrect{"ARefusedOnceThenLast", true, true, "1", 100}),
    [](const ::testing::TestParamInfo<BothCorrect>& info) { return info.param.name; });

// A sale deleted on the other computer or at the service (from the phone) stays deleted when a
// rename taken from the service sends this computer's own sales of that customer again.
struct DeletedThenRenamed {
  const char* name;
  double deleted;  // sold on B on credit, then deleted
  double kept;     // sold on B on credit
  bool at_service;
  double debt;  // at the end, after B's payment of 20
};

void PrintTo(const DeletedThenRenamed& c, std::ostream* os) { *os << c.name; }

class ADeletedSale : public TwoComputersSales,
                     public ::testing::WithParamInterface<DeletedThenRenamed> {};

TEST_P(ADeletedSale, NeverComesBackWithARename) {
  const DeletedThenRenamed& c = GetParam();
  shop_with(b, "Samir", 1);
  ASSERT_TRUE(sell_tea_on_credit(b, 1, c.deleted));
  ASSERT_TRUE(sell_tea_on_credit(b, 1, c.kept));
  cycle(b);
  cycle(a);
  const qint64 copy = sale_of(a, c.deleted);
  ASSERT_GT(copy, 0);

  if (c.at_service) {
    service.remove(
        "sales_transactions",
        value(a, QString("SELECT remote_id FROM sales_transactions WHERE id = %1").arg(copy))
            .toString());
  } else {
    ASSERT_TRUE(remove_sale(a, copy));
  }
  customers::CustomerForm renamed;
  renamed.name = "Samir R";
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::update_customer(conn, customer_id(a, "Samir"), renamed, "Ali").ok());
  }
  cycle(a);
  ASSERT_TRUE(pay(b, "Samir", "20"));
  cycle(b);
  cycle(a);

  EXPECT_EQ(service.count("customers"), 1);
  agree("Samir R", {QString("Samir R|%1|%1|1").arg(c.kept)}, c.debt);
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, ADeletedSale,
    ::testing::Values(DeletedThenRenamed{"OnTheOtherComputer", 150, 90, false, 70},
                      DeletedThenRenamed{"AtTheService", 130, 65, true, 45}),
    [](const ::testing::TestParamInfo<DeletedThenRenamed>& info) { return info.param.name; });

}  // namespace
}  // namespace pos

// Two computers and the names of the built-in and walk-in customers: no form on either gives a
// customer one, so every sale and payment counts for its customer everywhere and none for
// nobody at the service.
#include <gtest/gtest.h>

#include "core/customer_names.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersNames : public TwoComputers {
 protected:
  // Karim owes 100 on both computers and at the service.
  void karim_owes_100() {
    customers::CustomerForm karim;
    karim.name = "Karim";
    owes_for_tea(karim, 100);
  }
  // The customers of a computer other than the two built-in ones, "name|debt".
  static QSet<QString> customers_of(const test::TempProgramDir& computer) {
    auto conn = on(computer);
    QSet<QString> out;
    for (const QString& row : test::row_texts(conn, "SELECT name, debt FROM customers"))
      if (!is_built_in_customer(row.section('|', 0, 0))) out.insert(row);
    return out;
  }
  // Only Karim, at `debt`, on both computers and at the service, with the same account on both
  // and nothing waiting.
  void only_karim_everywhere(double debt) {
    const QString karim = QString("Karim|%1").arg(debt);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(customers_of(*computer), QSet<QString>{karim});
      auto conn = on(*computer);
      EXPECT_EQ(waiting_rows(conn), QStringList());
    }
    EXPECT_EQ(service.count("customers"), 1);
    EXPECT_DOUBLE_EQ(service.customer_debt("Karim"), debt);
    EXPECT_TRUE(service.customer(walk_in).isEmpty());
    EXPECT_EQ(account(a, "Karim"), account(b, "Karim"));
  }
  void rounds(int n) {
    for (int i = 0; i < n; ++i) {
      cycle(a);
      cycle(b);
    }
  }
  const QString walk_in = QString::fromUtf8(kWalkInCustomer);
};

// A's form refuses to rename Karim to the walk-in name, so B's sale of 50 made meanwhile is his
// at the service too.
TEST_F(TwoComputersNames, ARenameToTheWalkInNameIsRefusedAndKarimKeepsEverySale) {
  karim_owes_100();
  {
    auto conn = on(a);
    const auto record = customers::load_customer(conn, customer_id(a, "Karim"));
    ASSERT_TRUE(record);
    customers::CustomerForm form;
    static_cast<customers::CustomerFields&>(form) = *record;
    form.name = walk_in;
    EXPECT_EQ(customers::update_customer(conn, record->id, form, "Ali").refusal,
              customers::CustomerRefusal::ReservedName);
  }
  ASSERT_TRUE(sell_tea_on_credit(b, 0.5, 100, "Karim"));
  rounds(2);

  only_karim_everywhere(150);
  EXPECT_EQ(service.count("sales"), 2);
  for (const auto* computer : {&a, &b})
    EXPECT_EQ(
        value(*computer, "SELECT COUNT(*) FROM sales_transactions WHERE customer_name = 'Karim'")
            .toInt(),
        2);
}

// B's form refuses a new customer under the walk-in name, so no credit sale or payment can be
// recorded for her: nothing reaches the service under a name that no customer holds there.
TEST_F(TwoComputersNames, ANewCustomerUnderTheWalkInNameIsRefused) {
  karim_owes_100();
  {
    customers::CustomerForm form;
    form.name = walk_in;
    auto conn = on(b);
    EXPECT_EQ(customers::add_customer(conn, form, "Ali").refusal,
              customers::CustomerRefusal::ReservedName);
  }
  EXPECT_FALSE(sell_tea_on_credit(b, 0.7, 100, walk_in));
  EXPECT_FALSE(pay(b, walk_in, "10"));
  rounds(2);

  only_karim_everywhere(100);
  EXPECT_EQ(service.count("sales"), 1);
  EXPECT_EQ(service.count("customer_payments"), 0);
}

}  // namespace
}  // namespace pos

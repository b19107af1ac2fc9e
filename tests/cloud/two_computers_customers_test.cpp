// Two computers and the service's customers list: one row on each computer for each customer
// the service holds, whatever the names do in between, with every sale and payment under it.
#include <gtest/gtest.h>

#include "core/customer_names.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersCustomers : public TwoComputers {};

// A renames Samir onto the name B has just given a new customer of its own: the service takes
// B's as the renamed one, and B makes the two one row, all their records under it.
TEST_F(TwoComputersCustomers, ARenameOntoANewNameElsewhereEndsAsOneCustomer) {
  samir_owes_400_and_b_sells_a_new_zed_150();
  ASSERT_TRUE(pay(b, "Zed", "20"));
  rename(a, "Samir", "Zed");
  ASSERT_TRUE(pay(a, "Zed", "50"));
  cycle(a);
  cycle(b);
  rounds(2);

  everywhere({"Zed|480"});
  EXPECT_EQ(value(b, "SELECT COUNT(*) FROM sales_transactions WHERE customer_name = 'Zed'"), 2);
  EXPECT_EQ(value(b, "SELECT COUNT(*) FROM customer_payments"), 2);
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM customer_payments"), 2);
  EXPECT_EQ(service.count("customer_payments"), 2);
}

// The same new customer made on both computers, renamed on one before the other has fetched the
// list once: the other knows it by the service's id from its upload on.
TEST_F(TwoComputersCustomers, ANewCustomerMadeOnBothAndRenamedStaysOne) {
  tea_on_both();
  add(a, "Zed");
  ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Zed"));
  cycle(a);
  add(b, "Zed");
  ASSERT_TRUE(sell_tea_on_credit(b, 0.6, 100, "Zed"));
  ASSERT_TRUE(pay(b, "Zed", "10"));
  service.fail_next("GET", "/customers", 4);  // with its retries
  cycle(b);
  rename(a, "Zed", "Zed R");
  cycle(a);
  ASSERT_TRUE(sell_tea_on_credit(b, 0.4, 100, "Zed"));
  ASSERT_TRUE(pay(b, "Zed", "5"));
  cycle(b);
  rounds(2);

  everywhere({"Zed R|185"});
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM customer_payments"), 2);
    EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM sales_transactions"), 3);
  }
  EXPECT_EQ(service.count("customer_payments"), 2);
}

// Two customers swap names through a third on A while B takes payments and makes a sale: B takes
// the three renames as one set, and each record stays with its person.
TEST_F(TwoComputersCustomers, TwoCustomersSwapNamesAndKeepTheirRecords) {
  tea_on_both();
  add(a, "Samir");
  add(a, "Karim");
  ASSERT_TRUE(sell_tea_on_credit(a, 4, 100, "Samir"));
  ASSERT_TRUE(sell_tea_on_credit(a, 3, 100, "Karim"));
  rounds(1);
  const qint64 first_samir = customer_id(b, "Samir");
  ASSERT_GT(first_samir, 0);
  ASSERT_TRUE(pay(b, "Samir", "40"));
  ASSERT_TRUE(pay(b, "Karim", "30"));
  ASSERT_TRUE(sell_tea_on_credit(b, 1, 100, "Samir"));
  rename(a, "Samir", "Tmp");
  cycle(a);
  rename(a, "Karim", "Samir");
  cycle(a);
  rename(a, "Tmp", "Karim");
  cycle(a);
  rounds(2);

  everywhere({"Karim|460", "Samir|270"});
  EXPECT_EQ(customer_id(b, "Karim"), first_samir);
}

// A renames Nadia, syncs and deletes her while B, which has not pulled, sells to her and takes a
// payment: what B recorded after the deletion brings her back, her sale of before stays under
// the name she had then on both computers, and nothing waits for good.
TEST_F(TwoComputersCustomers, ARecordMadeAfterADeletionBringsTheCustomerBack) {
  tea_on_both();
  add(a, "Nadia");
  ASSERT_TRUE(sell_tea_on_credit(a, 3, 100, "Nadia"));
  rounds(1);
  rename(a, "Nadia", "Nadia R");
  cycle(a);
  {
    auto conn = on(a);
    ASSERT_TRUE(customers::delete_customer(conn, customer_id(a, "Nadia R"), "Ali", true).ok());
  }
  cycle(a);
  ASSERT_EQ(service.count("customers"), 0);
  ASSERT_TRUE(sell_tea_on_credit(b, 2, 100, "Nadia"));
  ASSERT_TRUE(pay(b, "Nadia", "50"));
  cycle(b);
  rounds(2);

  everywhere({"Nadia|150"});
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(rows(*computer,
                   "SELECT customer_name, CAST(total_amount AS INTEGER) FROM sales_transactions"),
              (QSet<QString>{"Nadia R|300", "Nadia|200"}));
  }
  EXPECT_EQ(service.count("customer_payments"), 1);
  EXPECT_EQ(value(b, "SELECT COUNT(*) FROM customers WHERE remote_id <> ''"), 1);
}

// A service that names no ids in the upload's answer: the pull links the new customer by its
// name, as before.
TEST_F(TwoComputersCustomers, WithoutIdsInTheUploadsAnswerANewCustomerIsLinkedByName) {
  service.answer_uploads_without_customer_ids();
  samir_owes_400_and_b_sells_a_new_zed_150();
  rounds(2);
  everywhere({"Samir|400", "Zed|150"});
}

}  // namespace
}  // namespace pos

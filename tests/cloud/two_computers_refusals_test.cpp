// Two computers and a customers list that the pull cannot take as it stands: a file split by an
// upload whose answer's ids were never stored comes back whole, and a list at fault deletes no
// one.
#include <gtest/gtest.h>

#include "core/bidi_fence.h"
#include "core/translator.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoComputersRefusals : public TwoComputers {
 protected:
  // How many lines of the computer's sync log say `line`.
  static int logged(const test::TempProgramDir& computer, const QString& line) {
    auto conn = on(computer);
    return conn.scalar("SELECT COUNT(*) FROM sync_log WHERE message LIKE ?", {"%" + line}).toInt();
  }
};

// Samir owes 400 on both computers; B adds Zed, sells him 150 on credit and takes 20, while A
// renames Samir to Zed. The service takes B's Zed as Samir, but B never stores the id its answer
// gives, as after a stop between the upload's marks and its answer: B's next pull makes the two
// rows one, and all three hold one Zed at 530.
TEST_F(TwoComputersRefusals, AFileSplitByALostAnswerComesBackWhole) {
  service.answer_uploads_without_customer_ids();
  samir_owes_400_and_b_sells_a_new_zed_150();
  ASSERT_TRUE(pay(b, "Zed", "20"));
  rename(a, "Samir", "Zed");
  cycle(a);
  cycle(b);
  rounds(2);

  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(customers_of(*computer), QSet<QString>{"Zed|530"});
    EXPECT_EQ(value(*computer,
                    "SELECT COUNT(*) FROM sales_transactions WHERE customer_name = "
                    "'Zed'"),
              2);
    EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM customer_payments"), 1);
  }
  EXPECT_EQ(service.count("customers"), 1);
  EXPECT_DOUBLE_EQ(service.customer_debt("Zed"), 530);
  EXPECT_EQ(account(a, "Zed"), account(b, "Zed"));
  EXPECT_EQ(logged(b, _("log_customers_split_healed", {fenced("Samir"), fenced("Zed")})), 1);
}

// A service at fault lists Samir under Nadia's id and none under his: neither computer takes
// Nadia's item nor deletes Samir, who keeps his debt and his sale, and each says so every cycle.
TEST_F(TwoComputersRefusals, AListNamingOneIdTwiceDeletesNoOne) {
  tea_on_both();
  add(a, "Nadia");
  add(a, "Samir");
  ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100));
  rounds(1);
  ASSERT_EQ(customers_of(b), (QSet<QString>{"Nadia|0", "Samir|40"}));
  service.list_customer_under_id_of("Samir", "Nadia");
  rounds(2);

  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(customers_of(*computer), (QSet<QString>{"Nadia|0", "Samir|40"}));
    EXPECT_EQ(account(*computer, "Samir"), account(a, "Samir"));
    EXPECT_EQ(value(*computer,
                    "SELECT COUNT(*) FROM sales_transactions WHERE customer_name = "
                    "'Samir'"),
              1);
    EXPECT_EQ(logged(*computer, _("log_customer_id_twice", {fenced("Nadia"), fenced("Samir")})), 2);
  }
  EXPECT_EQ(service.count("customers"), 2);
}

}  // namespace
}  // namespace pos

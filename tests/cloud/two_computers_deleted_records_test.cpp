// A customer's own sales and payments made on this computer reach the service before or with
// her deletion, however soon after them the shop deletes her: the deletion, made at the debt
// every record of hers leaves, stands everywhere without a line saying she was kept, and nothing
// of hers stays unsent here, with a service that weighs the deletion's debt and with one that
// does not.
#include <gtest/gtest.h>

#include "two_computers_deletion.h"

namespace pos {
namespace {

struct LastRecords {
  const char* name;
  bool sold_in_the_same_cycle;  // A sells Samir the 40 just before, else he owed it everywhere
  bool service_weighs_the_debt;
};

void PrintTo(const LastRecords& c, std::ostream* os) { *os << c.name; }

class ADeletionRightAfterAPayment : public TwoComputersDeletion,
                                    public ::testing::WithParamInterface<LastRecords> {};

TEST_P(ADeletionRightAfterAPayment, StandsEverywhereWithHisPaymentAtTheService) {
  const LastRecords& c = GetParam();
  if (!c.service_weighs_the_debt) service.ignore_debt_seen();
  samir_pays_and_is_deleted_on_a(c.sold_in_the_same_cycle);
  if (HasFatalFailure()) return;
  cycle(a);
  // His sale and payment are at the service after the first cycle; his deletion may wait for it.
  {
    auto conn = on(a);
    EXPECT_EQ(waiting_rows(conn), QStringList());
  }
  EXPECT_EQ(service.count("customer_payments"), 1);
  cycle(b);
  samir_gone_with_his_payment_sent();
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, ADeletionRightAfterAPayment,
    ::testing::Values(LastRecords{"OfWhatHeOwedEverywhere", false, true},
                      LastRecords{"OfASaleMadeInTheSameCycle", true, true},
                      LastRecords{"OfWhatHeOwedWithAServiceBlindToTheDebt", false, false},
                      LastRecords{"OfASaleMadeInTheSameCycleWithAServiceBlindToTheDebt", true,
                                  false}),
    [](const auto& info) { return info.param.name; });

// Lina, never sent, buys 40 on credit and pays it, and the shop deletes her before A syncs: the
// service refuses her payment, under a name it holds no customer of. Her deletion then waits no
// longer and goes in the next upload; the payment stays here, as any payment the service refuses.
TEST_F(TwoComputersDeletion, APaymentTheServiceRefusesHoldsHerDeletionBackNoLonger) {
  tea_and_karim_on_both();
  add(a, "Lina");
  ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100, "Lina"));
  ASSERT_TRUE(pay(a, "Lina", "40"));
  ASSERT_TRUE(remove_customer(a, "Lina", true));
  cycle(a);
  cycle(a);
  EXPECT_EQ(value(a, "SELECT COUNT(*) FROM deleted_records").toInt(), 0);
  EXPECT_EQ(service.count("customers"), 1);
  EXPECT_EQ(service.count("customer_payments"), 0);
  auto conn = on(a);
  EXPECT_EQ(waiting_rows(conn), QStringList{"customer_payments"});
}

}  // namespace
}  // namespace pos

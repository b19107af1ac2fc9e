// A customer's own sales and payments made on this computer reach the service before or with
// her deletion, however soon after them the shop deletes her, also when the service never knew
// her: the deletion, made at the debt every record of hers leaves, stands everywhere without a
// line saying she was kept, and nothing of hers stays unsent here, with a service that weighs
// the deletion's debt and with one that does not.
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

// Lina, never sent, buys 40 on credit (and pays it) and the shop deletes her, all before A
// syncs. The service first makes her, so that her sale and payment have an owner there, then
// takes the payment and last her deletion: every record of hers reaches it once, she is gone
// everywhere, nothing of hers stays unsent and no line says she was kept or is back.
struct NeverSent {
  const char* name;
  bool pays;
  bool service_weighs_the_debt;
};

void PrintTo(const NeverSent& c, std::ostream* os) { *os << c.name; }

class ACustomerTheServiceNeverKnew : public TwoComputersDeletion,
                                     public ::testing::WithParamInterface<NeverSent> {};

TEST_P(ACustomerTheServiceNeverKnew, ReachesItWithEveryRecordBeforeHerDeletion) {
  const NeverSent& c = GetParam();
  if (!c.service_weighs_the_debt) service.ignore_debt_seen();
  tea_and_karim_on_both();
  add(a, "Lina");
  ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100, "Lina"));
  if (c.pays) {
    ASSERT_TRUE(pay(a, "Lina", "40"));
  }
  ASSERT_TRUE(remove_customer(a, "Lina", true));
  cycle(a);
  // Her records went up while she was there, her payment taken for her.
  EXPECT_EQ(service.count("sales"), 1);
  EXPECT_EQ(service.sales_without_owner("Lina"), 0);
  EXPECT_EQ(service.count("customer_payments"), c.pays ? 1 : 0);
  rounds(2);

  everywhere({"Karim|0"});
  EXPECT_EQ(service.count("sales"), 1);
  EXPECT_EQ(service.count("customer_payments"), c.pays ? 1 : 0);
  EXPECT_DOUBLE_EQ(service.customer_debt("Lina"), c.pays ? 0 : 40);
  EXPECT_EQ(sales_of(a), QStringList{"Lina|40|40"});
  EXPECT_EQ(payments_of(a), c.pays ? QStringList{"-|40"} : QStringList());
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(kept_lines(*computer, "Lina"), 0);
    EXPECT_EQ(lines_saying(*computer, log_text("log_customer_back_for_records", {"Lina"})), 0);
    EXPECT_EQ(
        lines_saying(*computer, log_text("log_customer_back_for_records_elsewhere", {"Lina"})), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, ACustomerTheServiceNeverKnew,
                         ::testing::Values(NeverSent{"WhoPaidHerSale", true, true},
                                           NeverSent{"WhoStillOwedHerSale", false, true},
                                           NeverSent{"WhoPaidHerSaleWithAServiceBlindToTheDebt",
                                                     true, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos

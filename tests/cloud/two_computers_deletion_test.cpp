// A customer deleted on one computer while another records a sale or payment of hers that the
// first never saw is kept at the service with every record, and the deleting computer takes her
// back as the row she was, her payments here with her, and says why; the other never loses
// her. A deletion made at the debt every computer shows stands everywhere.
#include "two_computers_deletion.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

// The service has her at 170 when A's deletion, made at 0, reaches it; it keeps her whether or
// not its answer says so.
struct DeletedUnseen {
  const char* name;
  bool answer_says_kept;  // the upload's answer lists her under "kept_customers"
};

void PrintTo(const DeletedUnseen& c, std::ostream* os) { *os << c.name; }

class ADeletionMadeWithoutKnowing : public TwoComputersDeletion,
                                    public ::testing::WithParamInterface<DeletedUnseen> {};

TEST_P(ADeletionMadeWithoutKnowing, KeepsHerWithEveryRecordOnBothComputersAndAtTheService) {
  if (!GetParam().answer_says_kept) service.answer_uploads_without_kept_customers();
  deleted_on_a_while_b_records();
  if (HasFatalFailure()) return;

  cycle(a);
  EXPECT_EQ(service.count("customers"), 2);
  EXPECT_EQ(customers_of(b), (QSet<QString>{"Karim|0", "Nadia|170"}));
  nadia_kept_whole();
}

// Right after the cycle that takes her back, before a later pull could mend a row made anew:
// A's row for her is the one its deletion named, so the payment of 100 A holds is hers at once,
// and her statement ends at the debt A takes from the service. B took no payment of hers while
// she was gone, which would wait here for her row until the next cycle.
TEST_P(ADeletionMadeWithoutKnowing, TakesHerBackAsTheRowSheWasInTheCycleThatKeepsHer) {
  if (!GetParam().answer_says_kept) service.answer_uploads_without_kept_customers();
  deleted_on_a_while_b_records(false);
  if (HasFatalFailure()) return;
  const qint64 row =
      value(a, "SELECT local_id FROM deleted_records WHERE table_name = 'customers'").toLongLong();
  ASSERT_GT(row, 0);

  cycle(a);
  EXPECT_EQ(customer_id(a, "Nadia"), row);
  EXPECT_EQ(payments_of(a), (QStringList{"Nadia|100"}));
  EXPECT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Nadia|220"}));
  EXPECT_EQ(account(a, "Nadia"), "220 220 220 220.00");
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, ADeletionMadeWithoutKnowing,
                         ::testing::Values(DeletedUnseen{"TheServiceSaysSheWasKept", true},
                                           DeletedUnseen{"TheServiceKeepsHerWithoutSaying", false}),
                         [](const auto& info) { return info.param.name; });

// A deletion the shop made at the debt every computer shows, confirmed where she still owed,
// stands: she is on neither computer nor at the service, and no line says she was kept.
struct DeletedSeen {
  const char* name;
  const char* opening;    // the debt she was added with
  const char* paid_on_b;  // taken on B and synced before the deletion; empty: none
  double debt;            // hers on A when deleted
};

void PrintTo(const DeletedSeen& c, std::ostream* os) { *os << c.name; }

class ADeletionMadeKnowing : public TwoComputersDeletion,
                             public ::testing::WithParamInterface<DeletedSeen> {};

TEST_P(ADeletionMadeKnowing, StandsEverywhere) {
  const DeletedSeen& c = GetParam();
  tea_and_karim_on_both();
  {
    customers::CustomerForm form;
    form.name = "Nadia";
    form.opening_debt_text = c.opening;
    auto conn = on(a);
    ASSERT_TRUE(customers::add_customer(conn, form, "Ali").ok());
  }
  ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
  cycle(a);
  cycle(b);
  if (*c.paid_on_b) {
    ASSERT_TRUE(pay(b, "Nadia", c.paid_on_b));
    cycle(b);
  }
  cycle(a);
  ASSERT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Nadia|" + QString::number(c.debt)}));
  ASSERT_TRUE(remove_customer(a, "Nadia", c.debt > 0));
  rounds(2);

  everywhere({"Karim|0"});
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(kept_lines(*computer, "Nadia"), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, ADeletionMadeKnowing,
                         ::testing::Values(DeletedSeen{"OwingNothingAfterAPaymentElsewhere", "",
                                                       "100", 0},
                                           DeletedSeen{"OwingAndConfirmed", "", "", 100},
                                           DeletedSeen{"WithAnOpeningDebt", "50", "30", 120}),
                         [](const auto& info) { return info.param.name; });

// A third computer C deletes Nadia while A sells her 40 and B takes 30 of hers, neither sent;
// C uploads first, and the service deletes her. A and B bring her back with their records and say
// so, for what they recorded; C takes her back saying another device recorded them, never that it
// did. All three and the service end with her at the count of every record of hers.
TEST_F(TwoComputersDeletion, EachComputerSaysWhatHappenedThereWhenADeletionMeetsRecordsOfTwo) {
  test::TempProgramDir c;
  tea_and_karim_on_both();
  add(a, "Nadia");
  ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
  cycle(a);
  cycle(b);
  cycle(c);
  ASSERT_EQ(customers_of(c), (QSet<QString>{"Karim|0", "Nadia|100"}));
  ASSERT_TRUE(remove_customer(c, "Nadia", true));
  ASSERT_TRUE(sell_tea_on_credit(a, 0.4, 100, "Nadia"));
  ASSERT_TRUE(pay(b, "Nadia", "30"));
  cycle(c);
  ASSERT_EQ(service.count("customers"), 1);
  for (int round = 0; round < 3; ++round)
    for (const auto* computer : {&a, &b, &c}) cycle(*computer);

  EXPECT_DOUBLE_EQ(service.customer_debt("Nadia"), 110);
  EXPECT_EQ(service.count("sales"), 2);
  EXPECT_EQ(service.count("customer_payments"), 1);
  const LogText here = log_text("log_customer_back_for_records", {"Nadia"});
  const LogText elsewhere = log_text("log_customer_back_for_records_elsewhere", {"Nadia"});
  for (const auto* computer : {&a, &b, &c}) {
    SCOPED_TRACE(computer == &a ? "A" : computer == &b ? "B" : "C");
    EXPECT_EQ(customers_of(*computer), (QSet<QString>{"Karim|0", "Nadia|110"}));
    EXPECT_EQ(account(*computer, "Nadia"), "110 110 110 110.00");
    EXPECT_EQ(sales_of(*computer), (QStringList{"Nadia|100|100", "Nadia|40|40"}));
    EXPECT_EQ(payments_of(*computer), QStringList{"Nadia|30"});
    EXPECT_EQ(waiting(*computer), 0);
    EXPECT_EQ(lines_saying(*computer, here), computer == &c ? 0 : 1);
    EXPECT_EQ(lines_saying(*computer, elsewhere), computer == &c ? 1 : 0);
    EXPECT_EQ(kept_lines(*computer, "Nadia"), 0);
  }
}

}  // namespace
}  // namespace pos

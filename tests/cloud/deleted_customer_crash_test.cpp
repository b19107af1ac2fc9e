// The steps that take a deleted customer's last records to the service and take her back when
// another computer brings her back under her id: the push of a payment of hers made just before
// her deletion, and its refusal for good, the upload that carries her sale while her deletion
// waits, or makes her there first when the service never knew her, the customers list that names
// her before her payment goes, the answer that takes her deletion and remembers it, and the
// customers pull that takes her back as the row she was.
// Whatever stops the program within one of them (kill -9), nothing is lost or doubled: the next
// cycles end with every record once at the service and on both computers.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <functional>
#include <ostream>

#include "answer_faults.h"
#include "core/format.h"
#include "two_computers_deletion.h"

namespace pos {
namespace {

class World : public test::FaultableFiles, public TwoComputersDeletion {
 public:
  using TwoComputers::a;
  using TwoComputers::account;
  using TwoComputers::add;
  using TwoComputers::b;
  using TwoComputers::cycle;
  using TwoComputers::everywhere;
  using TwoComputers::pay;
  using TwoComputers::rename;
  using TwoComputers::rounds;
  using TwoComputers::sell_tea_on_credit;
  using TwoComputers::service;

  void TestBody() override {}
};

// Where a kill lands: in what a computer does with the answer to that request, at one of its
// first `stride` file reads, writes or syncs from there on.
struct Step {
  const char* name;
  const char* sender;  // what A runs as the child (answer_faults.h)
  const char* method;
  const char* path;
  int stride;
};

void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

class PaymentBeforeDeletionKills : public ::testing::TestWithParam<Step> {};
class BackUnderHerIdKills : public ::testing::TestWithParam<Step> {};

// Samir pays the 40 he owes on A (or buys 40 and pays it there) and the shop deletes him.
const Step kPaymentSteps[] = {
    {"ThePaymentsAnswer", "push:3", "POST", "/stores/s1/customer-payments", 8},
    {"TheUploadOfHisSale", "upload", "POST", "/stores/sync", 8},
};

// Three rounds of a kill at a random call of what A does with the step's answer, each on two
// fresh computers that `setup` prepares and `ends_right` checks after the next cycles; at least
// one kill lands.
void kill_in_rounds(const Step& step, const std::function<void(World&)>& setup,
                    const std::function<void(World&)>& ends_right) {
  int killed = 0;
  for (int round = 0; round < 3; ++round) {
    const int nth = 1 + QRandomGenerator::global()->bounded(step.stride);
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    World world;
    setup(world);
    if (::testing::Test::HasFatalFailure()) return;
    if (test::kill_child_in_answer(world.service, step.method, step.path, world.a.path(),
                                   step.sender, nth))
      ++killed;
    ends_right(world);
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(killed, 0);
}

TEST_P(PaymentBeforeDeletionKills, AKillAtRandomPointsEndsRight) {
  const Step& step = GetParam();
  kill_in_rounds(
      step,
      [&](World& world) {
        // The upload carries a sale of his only when it was made in the same cycle.
        world.samir_pays_and_is_deleted_on_a(QLatin1String(step.sender) == QLatin1String("upload"));
      },
      [](World& world) { world.samir_gone_with_his_payment_sent(); });
}

// Nadia is deleted on A and renamed "Nadia K" on B, which sells her 40 and brings her back at the
// service under her old id.
const Step kBackSteps[] = {
    {"TheAnswerTakingHerDeletion", "upload", "POST", "/stores/sync", 6},
    {"TheTakingBack", "upload", "GET", "/stores/s1/customers", 30},
};

TEST_P(BackUnderHerIdKills, AKillAtRandomPointsEndsRight) {
  const Step& step = GetParam();
  const bool in_the_deletion = QLatin1String(step.method) == QLatin1String("POST");
  int killed = 0;
  for (int round = 0; round < 3; ++round) {
    const int nth = 1 + QRandomGenerator::global()->bounded(step.stride);
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    World world;
    const qint64 nadia = world.nadia_deleted_on_a_first();
    ASSERT_FALSE(HasFailure());
    const auto a_syncs = [&] {
      if (test::kill_child_in_answer(world.service, step.method, step.path, world.a.path(),
                                     step.sender, nth))
        ++killed;
    };
    if (in_the_deletion)
      a_syncs();
    else
      world.cycle(world.a);
    world.nadia_renamed_on_b(true);
    ASSERT_FALSE(HasFatalFailure());
    world.cycle(world.b);
    if (!in_the_deletion) a_syncs();
    // A kill before the deletion's answer was written sends it again after B brought her back:
    // the service then keeps her for B's sale, and A says so instead.
    world.nadia_back_on_a_as_nadia_k(nadia, true, true);
    if (HasFailure()) return;
  }
  EXPECT_GT(killed, 0);
}

// The steps that send a deleted customer's last records for what the service knows of her: the
// refusal of her payment for good, the upload that makes a customer it never knew before her
// records, and the customers list before the pushes that names a customer renamed here, for a
// service that goes by names.
struct RecordStep {
  Step step;
  void (*setup)(World& world);
  void (*ends_right)(World& world);
};

void PrintTo(const RecordStep& step, std::ostream* out) { *out << step.step.name; }

class DeletedCustomerRecordKills : public ::testing::TestWithParam<RecordStep> {};

const RecordStep kRecordSteps[] = {
    {{"TheRefusalOfHisPayment", "push:3", "POST", "/stores/s1/customer-payments", 8},
     [](World& world) {
       world.service.refuse_next("POST", "/customer-payments", 422, 1000);
       world.samir_pays_and_is_deleted_on_a(false);
     },
     [](World& world) {
       world.rounds(3);
       world.everywhere({"Karim|0", "Samir|40"});
       EXPECT_EQ(world.service.count("customer_payments"), 0);
       EXPECT_EQ(World::account(world.a, "Samir"), "40 40 40 40.00");
       const LogText refused = log_text("log_customer_payment_refused_deleted",
                                        {"Samir", format_amount(40.0), QString("422: refused")});
       EXPECT_EQ(World::lines_saying(world.a, refused), 1);
       EXPECT_EQ(World::lines_saying(world.a,
                                     log_text("log_customer_kept_for_refused_payment", {"Samir"})),
                 1);
       EXPECT_EQ(World::kept_lines(world.a, "Samir"), 0);
     }},
    {{"TheUploadMakingHerBeforeHerRecords", "upload", "POST", "/stores/sync", 8},
     [](World& world) {
       world.tea_and_karim_on_both();
       World::add(world.a, "Lina");
       ASSERT_TRUE(World::sell_tea_on_credit(world.a, 0.4, 100, "Lina"));
       ASSERT_TRUE(World::pay(world.a, "Lina", "40"));
       ASSERT_TRUE(World::remove_customer(world.a, "Lina", true));
     },
     [](World& world) {
       world.rounds(2);
       world.everywhere({"Karim|0"});
       EXPECT_EQ(world.service.count("sales"), 1);
       EXPECT_EQ(world.service.count("customer_payments"), 1);
       EXPECT_EQ(world.service.sales_without_owner("Lina"), 0);
       EXPECT_EQ(World::sales_of(world.a), QStringList{"Lina|40|40"});
       EXPECT_EQ(World::payments_of(world.a), QStringList{"-|40"});
       EXPECT_EQ(World::kept_lines(world.a, "Lina"), 0);
     }},
    {{"TheListNamingHimBeforeThePayment", "upload", "GET", "/stores/s1/customers", 20},
     [](World& world) {
       world.service.ignore_customer_remote_id();
       world.tea_and_karim_on_both();
       World::add(world.a, "Samir");
       ASSERT_TRUE(World::sell_tea_on_credit(world.a, 0.4, 100));
       world.cycle(world.a);
       world.cycle(world.b);
       World::rename(world.a, "Samir", "Samir X");
       ASSERT_TRUE(World::pay(world.a, "Samir X", "40"));
       ASSERT_TRUE(World::remove_customer(world.a, "Samir X", true));
     },
     [](World& world) {
       world.rounds(2);
       world.everywhere({"Karim|0"});
       EXPECT_EQ(world.service.count("customer_payments"), 1);
       EXPECT_DOUBLE_EQ(world.service.customer_debt("Samir"), 0);
       EXPECT_EQ(World::payments_of(world.a), QStringList{"-|40"});
       for (const char* name : {"Samir", "Samir X"}) EXPECT_EQ(World::kept_lines(world.a, name), 0);
     }},
};

TEST_P(DeletedCustomerRecordKills, AKillAtRandomPointsEndsRight) {
  const RecordStep& c = GetParam();
  kill_in_rounds(c.step, c.setup, c.ends_right);
}

INSTANTIATE_TEST_SUITE_P(Steps, DeletedCustomerRecordKills, ::testing::ValuesIn(kRecordSteps),
                         [](const auto& info) { return info.param.step.name; });
INSTANTIATE_TEST_SUITE_P(Steps, PaymentBeforeDeletionKills, ::testing::ValuesIn(kPaymentSteps),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Steps, BackUnderHerIdKills, ::testing::ValuesIn(kBackSteps),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos

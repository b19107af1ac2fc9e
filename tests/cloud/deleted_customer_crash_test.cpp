// The steps that take a deleted customer's last records to the service and take her back when
// another computer brings her back under her id: the push of a payment of hers made just before
// her deletion, the upload that carries her sale while her deletion waits, the answer that takes
// her deletion and remembers it, and the customers pull that takes her back as the row she was.
// Whatever stops the program within one of them (kill -9), nothing is lost or doubled: the next
// cycles end with every record once at the service and on both computers.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <ostream>

#include "answer_faults.h"
#include "two_computers_deletion.h"

namespace pos {
namespace {

class World : public test::FaultableFiles, public TwoComputersDeletion {
 public:
  using TwoComputers::a;
  using TwoComputers::b;
  using TwoComputers::cycle;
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

TEST_P(PaymentBeforeDeletionKills, AKillAtRandomPointsEndsRight) {
  const Step& step = GetParam();
  int killed = 0;
  for (int round = 0; round < 3; ++round) {
    const int nth = 1 + QRandomGenerator::global()->bounded(step.stride);
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    World world;
    // The upload carries a sale of his only when it was made in the same cycle.
    world.samir_pays_and_is_deleted_on_a(QLatin1String(step.sender) == QLatin1String("upload"));
    ASSERT_FALSE(HasFatalFailure());
    if (test::kill_child_in_answer(world.service, step.method, step.path, world.a.path(),
                                   step.sender, nth))
      ++killed;
    world.samir_gone_with_his_payment_sent();
    if (HasFailure()) return;
  }
  EXPECT_GT(killed, 0);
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

INSTANTIATE_TEST_SUITE_P(Steps, PaymentBeforeDeletionKills, ::testing::ValuesIn(kPaymentSteps),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Steps, BackUnderHerIdKills, ::testing::ValuesIn(kBackSteps),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos

// A customer's deletion that the service kept is kept here in the write of the upload's answer,
// and the customers pull takes her back as the row she was. Whatever stops the program within
// either (kill -9, an I/O error), nothing is lost or doubled: the next cycles end with her at
// 170 on both computers and at the service, each sale and payment once and hers.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <memory>
#include <ostream>

#include "answer_faults.h"
#include "two_computers_deletion.h"

namespace pos {
namespace {

using test::SqliteFault;

class DeletedWhileBRecords : public test::FaultableFiles, public TwoComputersDeletion {
 public:
  using TwoComputers::a;
  using TwoComputers::cycle;
  using TwoComputers::service;

  void TestBody() override {}

  // The answer's write has committed: A's deletion no longer waits to go.
  bool answer_written() {
    return value(a, "SELECT COUNT(*) FROM deleted_records WHERE COALESCE(kept, 0) = 0").toInt() ==
           0;
  }
  bool back_on_a() { return customer_id(a, "Nadia") > 0; }
};

// What a stop lands in: the request whose answer starts the count, and when the step is done.
struct Step {
  const char* name;
  const char* method;
  const char* path;
  bool (DeletedWhileBRecords::*done)();
  SqliteFault fault;
  int stride;  // every how many calls a fault lands; for a kill, at one of the first that many
};

void PrintTo(const Step& step, std::ostream* out) { *out << step.name; }

// The answer's write takes a few file writes and about a hundred allocations; the taking back a
// few dozen file reads and writes.
const Step kFaults[] = {
    {"TheUploadsAnswer", "POST", "/stores/sync", &DeletedWhileBRecords::answer_written,
     SqliteFault::io, 1},
    {"TheUploadsAnswerOutOfMemory", "POST", "/stores/sync", &DeletedWhileBRecords::answer_written,
     SqliteFault::allocation, 17},
    {"TheTakingBack", "GET", "/stores/s1/customers", &DeletedWhileBRecords::back_on_a,
     SqliteFault::io, 2},
};
const Step kKills[] = {
    {"TheUploadsAnswer", "POST", "/stores/sync", &DeletedWhileBRecords::answer_written,
     SqliteFault::kill, 6},
    {"TheTakingBack", "GET", "/stores/s1/customers", &DeletedWhileBRecords::back_on_a,
     SqliteFault::kill, 30},
};

class KeptCustomerFaults : public ::testing::TestWithParam<Step> {};
class KeptCustomerKills : public ::testing::TestWithParam<Step> {};

// One fresh pair of computers for each point: A's cycle ends at a failed call there, and the
// next cycles end right.
TEST_P(KeptCustomerFaults, AFailedCallAtEachPointEndsRight) {
  const Step& step = GetParam();
  int points = 0;
  for (int nth = 1;; nth += step.stride) {
    SCOPED_TRACE(testing::Message() << "fault at call " << nth);
    auto world = std::make_unique<DeletedWhileBRecords>();
    world->deleted_on_a_while_b_records();
    ASSERT_FALSE(HasFatalFailure());
    bool reached = false;
    {
      test::AnswerFault fault(world->service, step.method, step.path, step.fault, nth);
      world->cycle(world->a);
      reached = fault.reached();
    }
    const bool done = ((*world).*step.done)();
    world->nadia_kept_whole();
    if (HasFailure()) return;
    // From here on the fault lands after the step.
    if (!reached || done) break;
    ++points;
  }
  EXPECT_GT(points, 0);
}

// A's cycle runs as a child process killed at a random file read, write or sync from the
// answer on; the computers go on without it. A line of its sync log may go with it.
TEST_P(KeptCustomerKills, AKillAtRandomPointsEndsRight) {
  const Step& step = GetParam();
  int killed = 0;
  for (int round = 0; round < 3; ++round) {
    const int nth = 1 + QRandomGenerator::global()->bounded(step.stride);
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    DeletedWhileBRecords world;
    world.deleted_on_a_while_b_records();
    ASSERT_FALSE(HasFatalFailure());
    if (test::kill_child_in_answer(world.service, step.method, step.path, world.a.path(), "upload",
                                   nth))
      ++killed;
    world.nadia_kept_whole(true);
    if (HasFailure()) return;
  }
  EXPECT_GT(killed, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, KeptCustomerFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Steps, KeptCustomerKills, ::testing::ValuesIn(kKills),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos

// The upload's answer names the service's id of each customer it took, and where it took two
// rows of a computer as one customer, they become one row there. Whatever stops the program
// within that answer (kill -9, an I/O error, a full disk, no memory), the rows it marked sent
// hold what the answer gave, or nothing is marked and the next upload gets the answer again:
// the next cycles end with one row per customer on both computers and at the service.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <memory>
#include <ostream>

#include "answer_faults.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

using test::SqliteFault;

class RenamedElsewhere : public test::FaultableFiles, public TwoComputers {
 public:
  using TwoComputers::a;
  using TwoComputers::b;
  using TwoComputers::cycle;
  using TwoComputers::service;

  void TestBody() override {}

  // B holds Samir (400) and Yara (60) as the service knows them, and A renames them "Zed" and
  // "Yara B" there. B, not told yet, makes a new Zed, sells him 150 on credit and takes 20, and
  // a new Yara B, sold 25: the service takes each as the renamed customer.
  void new_rows_on_b_under_names_taken_elsewhere() {
    tea_on_a();
    add(a, "Samir");
    add(a, "Yara");
    ASSERT_TRUE(sell_tea_on_credit(a, 4, 100, "Samir"));
    ASSERT_TRUE(sell_tea_on_credit(a, 0.6, 100, "Yara"));
    rounds(1);
    rename(a, "Samir", "Zed");
    rename(a, "Yara", "Yara B");
    cycle(a);
    add(b, "Zed");
    ASSERT_TRUE(sell_tea_on_credit(b, 1.5, 100, "Zed"));
    ASSERT_TRUE(pay(b, "Zed", "20"));
    add(b, "Yara B");
    ASSERT_TRUE(sell_tea_on_credit(b, 0.25, 100, "Yara B"));
  }

  // No customer row of B is marked sent while it lacks the service's id.
  void nothing_marked_without_its_id() {
    auto conn = on(b);
    EXPECT_EQ(test::row_texts(conn, QString("SELECT name FROM customers WHERE is_synced = 1 AND "
                                            "COALESCE(remote_id, '') = '' AND name NOT IN "
                                            "('%1', '%2')")
                                        .arg(QString::fromUtf8(kCashCustomer),
                                             QString::fromUtf8(kOnlineStoreCustomer))),
              QStringList{});
  }

  // After the next cycles: one Zed and one Yara B on both computers and at the service, every
  // record once.
  void ends_as_one_zed_and_one_yara_b() {
    rounds(2);
    everywhere({"Zed|530", "Yara B|85"});
    EXPECT_EQ(service.count("sales"), 4);
    EXPECT_EQ(service.count("customer_payments"), 1);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM sales_transactions"), 4);
      EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM customer_payments"), 1);
    }
  }
};

// Without a stop, the end every stopped run must reach.
TEST(UploadAnswerStops, WithoutAStopTheMergesEndAsOneRowEach) {
  RenamedElsewhere world;
  world.new_rows_on_b_under_names_taken_elsewhere();
  ASSERT_TRUE(world.cycle(world.b).marked > 0);
  world.nothing_marked_without_its_id();
  world.ends_as_one_zed_and_one_yara_b();
}

// A fault at every `stride`th SQLite call from the answer on: the answer's write takes a few
// dozen file reads and writes, and well over a thousand allocations.
struct Sweep {
  const char* name;
  SqliteFault fault;
  int stride;
};

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.name; }

class UploadAnswerFaults : public ::testing::TestWithParam<Sweep> {};

// One fresh pair of computers for each point: B's cycle ends at the fault, and the next cycles
// end right.
TEST_P(UploadAnswerFaults, AFailedWriteAtEachPointOfTheAnswerEndsRight) {
  int points = 0;
  for (int nth = 1;; nth += GetParam().stride) {
    SCOPED_TRACE(testing::Message() << "fault at call " << nth);
    auto world = std::make_unique<RenamedElsewhere>();
    world->new_rows_on_b_under_names_taken_elsewhere();
    cloud::CycleRun run;
    bool reached = false;
    {
      test::AnswerFault fault(world->service, "POST", "/stores/sync", GetParam().fault, nth);
      run = world->cycle(world->b);
      reached = fault.reached();
    }
    ASSERT_TRUE(run.uploaded);
    world->nothing_marked_without_its_id();
    world->ends_as_one_zed_and_one_yara_b();
    if (HasFailure()) return;
    // From here on the fault lands after the answer's write.
    if (!reached || run.marked > 0) break;
    ++points;
  }
  EXPECT_GT(points, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, UploadAnswerFaults,
                         ::testing::Values(Sweep{"IoError", SqliteFault::io, 1},
                                           Sweep{"DiskFull", SqliteFault::disk_full, 1},
                                           Sweep{"OutOfMemory", SqliteFault::allocation, 61}),
                         [](const auto& info) { return info.param.name; });

// B's cycle runs as a child process killed at a random file read, write or sync of the answer's
// write; the computers go on without it.
TEST(UploadAnswerStops, AKillAtRandomPointsOfTheAnswerEndsRight) {
  int killed = 0;
  for (int round = 0; round < 8; ++round) {
    const int nth = 1 + QRandomGenerator::global()->bounded(40);
    SCOPED_TRACE(testing::Message() << "killed at call " << nth);
    RenamedElsewhere world;
    world.new_rows_on_b_under_names_taken_elsewhere();
    if (test::kill_child_in_answer(world.service, "POST", "/stores/sync", world.b.path(), "upload",
                                   nth))
      ++killed;
    world.nothing_marked_without_its_id();
    world.ends_as_one_zed_and_one_yara_b();
    if (HasFailure()) return;
  }
  EXPECT_GT(killed, 0);
}

}  // namespace
}  // namespace pos

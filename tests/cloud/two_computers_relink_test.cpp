// A sale or payment the service lists is one row here, whatever happened to its customer: a
// payment row that a deletion here left without its customer is hers again when another computer
// brings her back, and the half of a customer split by an upload whose answer's ids were never
// stored follows the customer the service took its own sales and payments as. Whatever stops
// those writes (kill -9, an I/O error), the next cycles end with each record once.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "answer_faults.h"
#include "core/log_text.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

using test::SqliteFault;

const QString kSalesList = "/stores/s1/customers/history/all";

class Relink : public test::FaultableFiles, public TwoComputers {
 public:
  using TwoComputers::a;
  using TwoComputers::account;
  using TwoComputers::b;
  using TwoComputers::cycle;
  using TwoComputers::service;
  using TwoComputers::value;

  void TestBody() override {}

  // How many lines of the computer's sync log say `line`.
  static int logged(const test::TempProgramDir& computer, const LogText& line) {
    return on(computer)
        .scalar("SELECT COUNT(*) FROM sync_log WHERE message LIKE ?", {"%" + line.render()})
        .toInt();
  }
  static int payments_of(const test::TempProgramDir& computer, const QString& name) {
    return value(computer, QString("SELECT COUNT(*) FROM customer_payments WHERE customer_id = %1")
                               .arg(customer_id(computer, name)))
        .toInt();
  }

  // A sells Nadia 100 on credit; B takes a payment of 100 and A pulls it: she owes 0 everywhere.
  // A deletes her and syncs first, so the deletion stands at the service. B takes 50 and sells
  // her 220 on credit, which brings her back there, and A takes her back from the list.
  void nadia_back_after_a_deleted_her() {
    tea_on_both();
    add(a, "Nadia");
    ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
    rounds(1);
    ASSERT_TRUE(pay(b, "Nadia", "100"));
    cycle(b);
    cycle(a);
    ASSERT_EQ(customers_of(a), QSet<QString>{"Nadia|0"});
    {
      auto conn = on(a);
      ASSERT_TRUE(customers::delete_customer(conn, customer_id(a, "Nadia"), "Ali", false).ok());
    }
    cycle(a);
    ASSERT_EQ(service.count("customers"), 0);
    ASSERT_TRUE(pay(b, "Nadia", "50"));
    ASSERT_TRUE(sell_tea_on_credit(b, 2.2, 100, "Nadia"));
    cycle(b);
    cycle(a);
    ASSERT_EQ(customers_of(a), QSet<QString>{"Nadia|170"});
  }

  // After the next cycles: Nadia at 170 on both computers and at the service, her statement
  // ending there, each sale and payment once and hers.
  void nadia_once_at_170() {
    rounds(2);
    everywhere({"Nadia|170"});
    EXPECT_EQ(service.count("sales"), 2);
    EXPECT_EQ(service.count("customer_payments"), 2);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(account(*computer, "Nadia"), "170 170 170 170.00");
      EXPECT_EQ(rows(*computer, "SELECT customer_name, total_amount FROM sales_transactions"),
                (QSet<QString>{"Nadia|100", "Nadia|220"}));
      EXPECT_EQ(rows(*computer, "SELECT amount FROM customer_payments"),
                (QSet<QString>{"100", "50"}));
      EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM customer_payments").toInt(), 2);
      EXPECT_EQ(payments_of(*computer, "Nadia"), 2);
    }
  }

  // The previous version left B's file split: B made Yara, sold her 60 on credit (and took
  // `paid`), and its upload marked her sent without the id the service gave, B's customers pull
  // failing in that cycle. A renamed her "Yara B" there; B took "Yara B" from the list as a
  // customer of its own beside Yara, and sold "Yara B" 25 on credit: her debt counts Yara's
  // records, her statement does not.
  void yara_split_on_b(const char* paid) {
    tea_on_both();
    service.answer_uploads_without_customer_ids();
    add(b, "Yara");
    ASSERT_TRUE(sell_tea_on_credit(b, 0.6, 100, "Yara"));
    if (*paid) {
      ASSERT_TRUE(pay(b, "Yara", paid));
    }
    service.fail_next("GET", "/customers", 4);  // with its retries
    cycle(b);
    cycle(a);
    rename(a, "Yara", "Yara B");
    cycle(a);
    cycle(b);
    ASSERT_TRUE(sell_tea_on_credit(b, 0.25, 100, "Yara B"));
    const double owed = 60 - QString(paid).toDouble();
    ASSERT_EQ(customers_of(b),
              (QSet<QString>{QString("Yara|%1").arg(owed), QString("Yara B|%1").arg(owed + 25)}));
    // Yara B's statement holds only her sale of 25.
    ASSERT_EQ(account(b, "Yara B"), "25 25 25 25.00");
  }

  // After the next cycles: one Yara B at `debt` on both computers and at the service, her
  // statement ending there, each sale and payment once and hers.
  void one_yara_b_at(double debt, int payments) {
    rounds(2);
    const QString figure = QString::number(debt);
    everywhere({"Yara B|" + figure});
    EXPECT_EQ(service.count("sales"), 2);
    EXPECT_EQ(service.count("customer_payments"), payments);
    for (const auto* computer : {&a, &b}) {
      SCOPED_TRACE(computer == &a ? "A" : "B");
      EXPECT_EQ(account(*computer, "Yara B"), QString("%1 %1 %1 %1.00").arg(figure));
      EXPECT_EQ(rows(*computer, "SELECT customer_name, total_amount FROM sales_transactions"),
                (QSet<QString>{"Yara B|60", "Yara B|25"}));
      EXPECT_EQ(value(*computer, "SELECT COUNT(*) FROM customer_payments").toInt(), payments);
      EXPECT_EQ(payments_of(*computer, "Yara B"), payments);
    }
  }
};

// The payment of 100 that B took is one row on A, hers again, beside B's later 50; each computer
// says once why she is back: B for what it recorded, A for what another device did.
TEST(TwoComputersRelink, APaymentADeletionLeftIsHersAgainWhenSheComesBack) {
  Relink world;
  world.nadia_back_after_a_deleted_her();
  world.nadia_once_at_170();
  const LogText here = log_text("log_customer_back_for_records", {"Nadia"});
  const LogText elsewhere = log_text("log_customer_back_for_records_elsewhere", {"Nadia"});
  EXPECT_EQ(Relink::logged(world.a, here), 0);
  EXPECT_EQ(Relink::logged(world.a, elsewhere), 1);
  EXPECT_EQ(Relink::logged(world.b, here), 1);
  EXPECT_EQ(Relink::logged(world.b, elsewhere), 0);
  // A pulled one payment when B took the 100 and one when B took the 50; the 50 waited one cycle
  // for her, the 100 never.
  EXPECT_EQ(Relink::logged(world.a, log_text("log_sales_payments_pulled", {0, 1})), 2);
  EXPECT_EQ(Relink::logged(world.a, log_text("log_payments_wait_for_customer", {1})), 1);
  EXPECT_EQ(Relink::logged(world.a, log_text("log_payments_wait_for_customer", {2})), 0);
}

// Yara's own sale (and payment), which the service lists under Yara B, follow her on B: Yara
// goes, Yara B's debt is her statement's, and B says once that the two are one again.
TEST(TwoComputersRelink, TheHalfOfASplitFollowsTheCustomerTheServiceTookItAs) {
  struct Case {
    const char* paid;
    double debt;
    int payments;
  };
  for (const Case& c : {Case{"", 85, 0}, Case{"10", 75, 1}}) {
    SCOPED_TRACE(c.paid);
    Relink world;
    world.yara_split_on_b(c.paid);
    world.one_yara_b_at(c.debt, c.payments);
    const LogText healed = log_text("log_customers_split_healed", {"Yara", "Yara B"});
    EXPECT_EQ(Relink::logged(world.b, healed), 1);
    EXPECT_EQ(Relink::logged(world.a, healed), 0);
  }
}

// A re-linking step, the world that reaches the cycle which takes it, and its end.
struct Step {
  const char* name;
  std::function<void(Relink&)> world;
  bool on_a;          // the computer whose sales pull takes it
  const char* taken;  // of that computer: true once the step's write has committed
  std::function<void(Relink&)> end;
};

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"PaymentLeftByADeletion", [](Relink& w) { w.nadia_back_after_a_deleted_her(); }, true,
       "SELECT COUNT(*) > 0 FROM customer_payments p JOIN customers c ON c.id = p.customer_id "
       "WHERE c.name = 'Nadia' AND p.amount = 100",
       [](Relink& w) { w.nadia_once_at_170(); }},
      {"HalfOfASplit", [](Relink& w) { w.yara_split_on_b("10"); }, false,
       "SELECT COUNT(*) = 0 FROM customers WHERE name = 'Yara'",
       [](Relink& w) { w.one_yara_b_at(75, 1); }},
  };
  return all;
}

struct Sweep {
  size_t step;
  SqliteFault fault;
  int stride;
};

void PrintTo(const Sweep& s, std::ostream* out) { *out << steps()[s.step].name; }

class RelinkFaults : public ::testing::TestWithParam<Sweep> {};

// One fresh pair of computers for each point: the cycle that takes the step ends at a failed
// file call of its sales pull, and the next cycles end with each record once.
TEST_P(RelinkFaults, AFailedCallAtEachPointOfThePullEndsRight) {
  const Step& step = steps()[GetParam().step];
  int points = 0;
  for (int nth = 1;; nth += GetParam().stride) {
    SCOPED_TRACE(testing::Message() << "fault at call " << nth);
    auto world = std::make_unique<Relink>();
    step.world(*world);
    if (testing::Test::HasFatalFailure()) return;
    const test::TempProgramDir& computer = step.on_a ? world->a : world->b;
    bool reached = false;
    {
      test::AnswerFault fault(world->service, "GET", kSalesList, GetParam().fault, nth);
      world->cycle(computer);
      reached = fault.reached();
    }
    const bool taken = Relink::value(computer, step.taken).toBool();
    step.end(*world);
    if (testing::Test::HasFailure()) return;
    // From here on the fault lands after the step's write.
    if (!reached || taken) break;
    ++points;
  }
  EXPECT_GT(points, 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, RelinkFaults,
                         ::testing::Values(Sweep{0, SqliteFault::io, 1},
                                           Sweep{1, SqliteFault::io, 1}),
                         [](const auto& info) {
                           return std::string(steps()[info.param.step].name) + "IoError";
                         });

// The computer's cycle runs as a child process killed at a random file read, write or sync of
// its sales pull; the computers go on without it.
TEST(RelinkStops, AKillAtRandomPointsOfThePullEndsRight) {
  for (const Step& step : steps()) {
    SCOPED_TRACE(step.name);
    int killed = 0;
    for (int round = 0; round < 5; ++round) {
      const int nth = 1 + QRandomGenerator::global()->bounded(40);
      SCOPED_TRACE(testing::Message() << "killed at call " << nth);
      Relink world;
      step.world(world);
      if (testing::Test::HasFatalFailure()) return;
      const test::TempProgramDir& computer = step.on_a ? world.a : world.b;
      if (test::kill_child_in_answer(world.service, "GET", kSalesList, computer.path(), "upload",
                                     nth))
        ++killed;
      step.end(world);
      if (testing::Test::HasFailure()) return;
    }
    EXPECT_GT(killed, 0);
  }
}

}  // namespace
}  // namespace pos

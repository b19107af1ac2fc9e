// Two records without an id of their own that differ only in their notes, made within one second
// on two computers, are two records on each and at the service: the pull matches a listed record
// to the row here that holds it whole, its note too, before it lets it take a look-alike.
#include <gtest/gtest.h>

#include "expenses/logic/wage_store.h"
#include "support/test_clock.h"
#include "two_computers_fixture.h"

namespace pos {
namespace {

class TwoEqualRecords;

// A kind of record both computers make alike but for the note.
struct EqualRecords {
  const char* name;
  // Sets the stage on both computers, each synced after it.
  void (*stage)(TwoEqualRecords&);
  // The record of 40 under that note, made on that computer.
  bool (*make)(const test::TempProgramDir& computer, const QString& note);
  const char* notes_here;  // the query of the notes of the records here
  const char* kind;        // as the service counts them
};

void PrintTo(const EqualRecords& c, std::ostream* os) { *os << c.name; }

class TwoEqualRecords : public TwoComputers, public ::testing::WithParamInterface<EqualRecords> {
 public:
  using TwoComputers::add;
  using TwoComputers::customer_id;
  using TwoComputers::factory;
  using TwoComputers::on;
  using TwoComputers::rounds;
  using TwoComputers::sell_tea_on_credit;
  using TwoComputers::tea_on_both;
  using TwoComputers::value;
  const test::TempProgramDir& on_a() const { return a; }

  // The notes here with their repeats, in order: a note held twice shows.
  QStringList notes_on(const test::TempProgramDir& computer) {
    auto conn = on(computer);
    QStringList out = test::row_texts(conn, GetParam().notes_here);
    out.sort();
    return out;
  }
};

const EqualRecords kCases[] = {
    {"CustomerPayments",
     [](TwoEqualRecords& t) {
       // Samir owes 80 on both.
       t.tea_on_both();
       t.add(t.on_a(), "Samir");
       ASSERT_TRUE(t.sell_tea_on_credit(t.on_a(), 0.8, 100));
       t.rounds(1);
     },
     [](const test::TempProgramDir& computer, const QString& note) {
       auto conn = TwoEqualRecords::on(computer);
       const qint64 id = TwoEqualRecords::customer_id(computer, "Samir");
       return id > 0 && customers::record_customer_payment(conn, id, "40", note, "Ali").ok();
     },
     "SELECT note FROM customer_payments", "customer_payments"},
    {"WageEntries",
     [](TwoEqualRecords& t) {
       ASSERT_EQ(expenses::add_wage_employee(TwoEqualRecords::factory(t.on_a()),
                                             {"Omar", "", "", "1000", "", "Ali"})
                     .refusal,
                 std::nullopt);
       t.rounds(1);
     },
     [](const test::TempProgramDir& computer, const QString& note) {
       const qint64 omar =
           TwoEqualRecords::value(computer, "SELECT id FROM wage_employees WHERE name = 'Omar'")
               .toLongLong();
       return omar > 0 &&
              !expenses::record_wage_transaction(
                   TwoEqualRecords::factory(computer),
                   {omar, expenses::WageTransactionType::Due, "40", note, "Omar", "Ali"})
                   .refusal;
     },
     "SELECT note FROM wage_transactions", "wage_transactions"},
};

TEST_P(TwoEqualRecords, EachIsOnceOnEachComputerUnderItsOwnNote) {
  const EqualRecords& c = GetParam();
  c.stage(*this);
  // Within one second, B's first; B syncs first.
  test::TestClock clock(QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0)));
  ASSERT_TRUE(c.make(b, "pB"));
  ASSERT_TRUE(c.make(a, "pA"));
  cycle(b);
  cycle(a);
  rounds(2);

  const QStringList both{"pA", "pB"};
  EXPECT_EQ(notes_on(a), both);
  EXPECT_EQ(notes_on(b), both);
  EXPECT_EQ(service.notes(c.kind), both);
}

INSTANTIATE_TEST_SUITE_P(OnTwoComputers, TwoEqualRecords, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pos

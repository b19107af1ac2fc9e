// A customer deleted on one computer, whose deletion stood at the service, and renamed on another
// that had not heard of it: the other computer's upload brings her back under her old id and her
// new name. The computer that deleted her takes her back as the row she was, her payments here
// hers again, and its sync log says she is back under the new name.
#include <gtest/gtest.h>

#include "two_computers_deletion.h"

namespace pos {
namespace {

struct RenamedElsewhere {
  const char* name;
  bool sells_on_b;        // B also sells her 40 on credit under the new name
  bool answer_says_kept;  // the upload's answer lists the deletions it kept (here: none)
  double debt;
};

void PrintTo(const RenamedElsewhere& c, std::ostream* os) { *os << c.name; }

class ARenameCrossingADeletion : public TwoComputersDeletion,
                                 public ::testing::WithParamInterface<RenamedElsewhere> {
 protected:
  static int lines_saying(const test::TempProgramDir& computer, const LogText& line) {
    return value(computer, QString("SELECT COUNT(*) FROM sync_log WHERE message LIKE '%%1%'")
                               .arg(line.render()))
        .toInt();
  }
};

TEST_P(ARenameCrossingADeletion, BringsHerBackAsTheRowSheWasUnderTheNewName) {
  const RenamedElsewhere& c = GetParam();
  if (!c.answer_says_kept) service.answer_uploads_without_kept_customers();
  // A sells Nadia 100 on credit, B takes her payment of 100, and both show her at 0.
  tea_and_karim_on_both();
  const qint64 nadia = add(a, "Nadia");
  ASSERT_TRUE(sell_tea_on_credit(a, 1, 100, "Nadia"));
  cycle(a);
  cycle(b);
  ASSERT_TRUE(pay(b, "Nadia", "100"));
  cycle(b);
  cycle(a);
  ASSERT_EQ(customers_of(a), (QSet<QString>{"Karim|0", "Nadia|0"}));
  // A deletes her and syncs first: the deletion stands at the service.
  ASSERT_TRUE(remove_customer(a, "Nadia", false));
  cycle(a);
  ASSERT_EQ(service.count("customers"), 1);
  // B, not knowing, renames her and sends her under her old id.
  rename(b, "Nadia", "Nadia K");
  if (c.sells_on_b) {
    ASSERT_TRUE(sell_tea_on_credit(b, 0.4, 100, "Nadia K"));
  }
  cycle(b);
  rounds(2);

  const QString figure = QString::number(c.debt);
  everywhere({"Karim|0", "Nadia K|" + figure});
  EXPECT_EQ(customer_id(a, "Nadia K"), nadia);
  EXPECT_EQ(service.count("sales"), c.sells_on_b ? 2 : 1);
  EXPECT_EQ(service.count("customer_payments"), 1);
  const QStringList sales = c.sells_on_b ? QStringList{"Nadia K|100|100", "Nadia K|40|40"}
                                         : QStringList{"Nadia K|100|100"};
  for (const auto* computer : {&a, &b}) {
    SCOPED_TRACE(computer == &a ? "A" : "B");
    EXPECT_EQ(account(*computer, "Nadia K"), QString("%1 %1 %1 %1.00").arg(figure));
    EXPECT_EQ(sales_of(*computer), sales);
    EXPECT_EQ(payments_of(*computer), QStringList{"Nadia K|100"});
    EXPECT_EQ(kept_lines(*computer, "Nadia"), 0);
  }
  const LogText back = log_text("log_customer_back_renamed", {"Nadia", "Nadia K"});
  EXPECT_EQ(lines_saying(a, back), 1);
  EXPECT_EQ(lines_saying(b, back), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TwoComputers, ARenameCrossingADeletion,
    ::testing::Values(RenamedElsewhere{"WithASaleUnderTheNewName", true, true, 40},
                      RenamedElsewhere{"RenamedOnly", false, true, 0},
                      RenamedElsewhere{"AfterAnAnswerSilentOnTheDeletionsKept", true, false, 40}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos

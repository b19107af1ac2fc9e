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
};

void PrintTo(const RenamedElsewhere& c, std::ostream* os) { *os << c.name; }

class ARenameCrossingADeletion : public TwoComputersDeletion,
                                 public ::testing::WithParamInterface<RenamedElsewhere> {};

TEST_P(ARenameCrossingADeletion, BringsHerBackAsTheRowSheWasUnderTheNewName) {
  const RenamedElsewhere& c = GetParam();
  if (!c.answer_says_kept) service.answer_uploads_without_kept_customers();
  const qint64 nadia = nadia_deleted_on_a_first();
  if (HasFailure()) return;
  cycle(a);
  ASSERT_EQ(service.count("customers"), 1);
  nadia_renamed_on_b(c.sells_on_b);
  if (HasFatalFailure()) return;
  cycle(b);
  nadia_back_on_a_as_nadia_k(nadia, c.sells_on_b);
}

INSTANTIATE_TEST_SUITE_P(TwoComputers, ARenameCrossingADeletion,
                         ::testing::Values(RenamedElsewhere{"WithASaleUnderTheNewName", true, true},
                                           RenamedElsewhere{"RenamedOnly", false, true},
                                           RenamedElsewhere{"AfterAnAnswerSilentOnTheDeletionsKept",
                                                            true, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pos

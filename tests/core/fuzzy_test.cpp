/*
 * Pins the similarity scores between two texts, on a scale where 100 is a full match, and the
 * search for the best match in a list. The weighted score is checked against bands rather than
 * exact figures, the simpler ratios against values that can be worked out by hand.
 */
#include "core/fuzzy.h"

#include <gtest/gtest.h>

namespace pos::fuzzy {
namespace {

// Two empty texts are identical and still score 0, so a blank never counts as a match.
TEST(FuzzyRatio, IdenticalTextsScoreWholeAndEmptyTextsNothing) {
  EXPECT_DOUBLE_EQ(weighted_ratio(QStringLiteral("Sugar"), QStringLiteral("Sugar")), 100.0);
  EXPECT_DOUBLE_EQ(weighted_ratio(QString(), QStringLiteral("Sugar")), 0.0);
  EXPECT_DOUBLE_EQ(weighted_ratio(QStringLiteral("Sugar"), QString()), 0.0);
  EXPECT_DOUBLE_EQ(weighted_ratio(QString(), QString()), 0.0);
}

TEST(FuzzyRatio, PlainAndPartialRatios) {
  // 2 x 4 common characters over 10.
  EXPECT_DOUBLE_EQ(ratio(QStringLiteral("abcde"), QStringLiteral("abcdf")), 80.0);
  EXPECT_DOUBLE_EQ(partial_ratio(QStringLiteral("milk"), QStringLiteral("fresh milk 1l")), 100.0);
  // Only the end of the longer text holds part of the shorter one.
  EXPECT_DOUBLE_EQ(partial_ratio(QStringLiteral("abcd"), QStringLiteral("xxxxab")),
                   ratio(QStringLiteral("abcd"), QStringLiteral("ab")));
}

// The score must lie in the half-open band from at_least up to, but not including, below. A band
// ending at 100.0 therefore also demands that the pair falls short of a full match.
struct Case {
  const char* name;
  const char* a;
  const char* b;
  double at_least;
  double below;
};

class WeightedRatioCases : public ::testing::TestWithParam<Case> {};

TEST_P(WeightedRatioCases, Scores) {
  const Case& c = GetParam();
  const double score = weighted_ratio(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
  EXPECT_GE(score, c.at_least) << c.name;
  EXPECT_LT(score, c.below) << c.name;
  // The ratio does not depend on which side a text stands.
  EXPECT_DOUBLE_EQ(score, weighted_ratio(QString::fromUtf8(c.b), QString::fromUtf8(c.a)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WeightedRatioCases,
    ::testing::Values(Case{"reordered words", "Milk Candia 1L", "Candia 1L Milk", 95.0, 100.0},
                      Case{"reordered Arabic words", "زيت عافية", "عافية زيت", 95.0, 100.0},
                      Case{"contained name", "Sugar", "Sugar white 1kg bag", 85.0, 100.0},
                      Case{"contained Arabic name", "سكر", "سكر أبيض ناعم", 85.0, 100.0},
                      Case{"case counts", "SUGAR", "Sugar", 20.0, 70.0},
                      Case{"unrelated", "Sugar", "Coffee", 0.0, 50.0},
                      Case{"unrelated Arabic", "سكر", "حليب", 0.0, 50.0},
                      Case{"one letter read wrong", "Farlne", "Farine", 80.0, 100.0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "contained
      // name" becomes "contained_name". The names must also differ from one another.
      std::string n = info.param.name;
      for (char& ch : n) {
        if (ch == ' ') ch = '_';
      }
      return n;
    });

TEST(FuzzyChoices, BestIsTheHighestAndTheEarlierOnATie) {
  const Choices choices({QStringLiteral("Coffee"), QStringLiteral("Sugar"), QStringLiteral("Sugar"),
                         QStringLiteral("Sugar brown")});
  const auto best = choices.best(QStringLiteral("Sugar"));
  ASSERT_TRUE(best);
  EXPECT_EQ(best->index, 1);
  EXPECT_DOUBLE_EQ(best->score, 100.0);

  // Both choices share "abc" with the query and differ in the last letter, so their scores are
  // equal and the earlier index 0 wins.
  const Choices tie({QStringLiteral("abcx"), QStringLiteral("abcy")});
  EXPECT_EQ(tie.best(QStringLiteral("abcz"))->index, 0);
}

TEST(FuzzyChoices, EmptyListGivesNothingAndScoresMatchTheRatio) {
  EXPECT_FALSE(Choices(QStringList{}).best(QStringLiteral("Sugar")));
  const QStringList names = {QStringLiteral("Huile Elio 1L"), QStringLiteral("Farine 25kg")};
  const auto best = Choices(names).best(QStringLiteral("Farine"));
  ASSERT_TRUE(best);
  EXPECT_EQ(best->index, 1);
  EXPECT_DOUBLE_EQ(best->score, weighted_ratio(QStringLiteral("Farine"), names[1]));
}

// Each text has 72 characters, more than 64 bits can track. The 70 letters a and one of the two
// swapped letters are common, 71 in all, so the ratio is 200 x 71 / 144, about 98.6.
TEST(FuzzyRatio, LongTextsBeyondOneMachineWord) {
  const QString a = QString(70, QLatin1Char('a')) + QStringLiteral("bc");
  const QString b = QString(70, QLatin1Char('a')) + QStringLiteral("cb");
  EXPECT_NEAR(ratio(a, b), 100.0 * 2 * 71 / 144, 1e-9);
  EXPECT_DOUBLE_EQ(partial_ratio(a, a + a), 100.0);
}

}  // namespace
}  // namespace pos::fuzzy

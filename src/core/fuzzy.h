#pragma once
// Fuzzy name matching: a weighted similarity ratio (0 to 100) that forgives reordered words and
// a name contained in a longer one. Texts are compared as they are: case, spacing and
// punctuation count.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace pos::fuzzy {

// Plain similarity of two whole texts: 200 x longest common subsequence / total length.
double ratio(const QString& a, const QString& b);
// The best ratio of the shorter text against any stretch of the longer one of its length
// (stretches cut short at either end count too).
double partial_ratio(const QString& a, const QString& b);
// The weighted ratio: the whole-text ratio, the ratios of the sorted words and of the shared
// and differing words, and for texts of unequal length the partial ratios scaled down. Two
// empty texts or one empty text score 0.
double weighted_ratio(const QString& a, const QString& b);

struct Match {
  int index = -1;  // in the candidate list
  double score = 0;
};

// A fixed list of candidates, prepared once for many queries.
class Choices {
 public:
  explicit Choices(const QStringList& candidates);
  int size() const { return static_cast<int>(items_.size()); }
  // The candidate with the highest weighted ratio; the earlier one on a tie. None for an empty
  // list.
  std::optional<Match> best(const QString& query) const;

  struct Item;  // the prepared forms of one candidate

 private:
  std::vector<std::shared_ptr<const Item>> items_;
};

}  // namespace pos::fuzzy

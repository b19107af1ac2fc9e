/*
 * Scores the likeness of two texts from 0 to 100 and finds the candidate closest to a query. Each
 * score rests on the longest common subsequence, set against the combined length of the two texts.
 * The weighted score prepares both texts as code points and sorted words, then takes the best of
 * whole-text, window and word comparisons, scaled by how far the lengths differ. Choices prepares
 * its candidates once, so a search prepares only the query. Characters are compared exactly, so
 * upper and lower case differ.
 */
#include "core/fuzzy.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace pos::fuzzy {

namespace {

using Text = std::u32string;

// Whole code points, so a character outside the basic plane counts as one in lengths and masks,
// not as two surrogates.
Text to_text(const QString& s) {
  const QList<uint> ucs = s.toUcs4();
  return Text(ucs.begin(), ucs.end());
}

// Bit masks of a pattern of at most 64 characters: bit i of mask(c) is set where the pattern
// holds c. Texts of names are short, so the distinct characters are searched in a line.
class PatternMasks {
 public:
  // The caller must keep the pattern within 64 characters, as a longer shift is undefined. For
  // "aba" the mask of a is binary 101 and that of b is 010.
  explicit PatternMasks(const Text& pattern) : length_(static_cast<int>(pattern.size())) {
    for (size_t i = 0; i < pattern.size(); ++i) {
      const char32_t c = pattern[i];
      const uint64_t bit = uint64_t{1} << i;
      if (c < 128) {
        ascii_[c] |= bit;
        continue;
      }
      auto it = std::find_if(other_.begin(), other_.end(),
                             [c](const auto& entry) { return entry.first == c; });
      if (it == other_.end()) {
        other_.emplace_back(c, bit);
      } else {
        it->second |= bit;
      }
    }
  }

  uint64_t mask(char32_t c) const {
    if (c < 128) return ascii_[c];
    for (const auto& entry : other_) {
      if (entry.first == c) return entry.second;
    }
    // With an empty mask the step in lcs_masked leaves its state as it was.
    return 0;
  }
  int length() const { return length_; }

 private:
  int length_;
  uint64_t ascii_[128] = {};
  std::vector<std::pair<char32_t, uint64_t>> other_;
};

constexpr size_t kWord = 64;

// Longest common subsequence of the pattern and text[from, to), bit-parallel.
int lcs_masked(const PatternMasks& p, const Text& text, size_t from, size_t to) {
  if (p.length() == 0) return 0;
  // Each bit that turns 0 stands for one matched character. For pattern "ab" and text "ba", b
  // clears bit 1; a then clears bit 0 and the carry sets bit 1 again, leaving one zero and a
  // length of 1. The addition may wrap, which is defined for unsigned values.
  uint64_t s = ~uint64_t{0};
  for (size_t i = from; i < to; ++i) {
    const uint64_t m = p.mask(text[i]);
    const uint64_t u = s & m;
    s = (s + u) | (s - u);
  }
  // A shift by 64 is undefined, so a full-length pattern gets its mask directly.
  const uint64_t used = p.length() == 64 ? ~uint64_t{0} : (uint64_t{1} << p.length()) - 1;
  return std::popcount(~s & used);
}

// The table kept as a single row: row[j] is the result for the characters of `a` read so far and
// the first j of `b`. `diagonal` saves the previous row's value at j - 1 before it is overwritten.
int lcs_plain(const Text& a, const Text& b) {
  std::vector<int> row(b.size() + 1, 0);
  for (char32_t ca : a) {
    int diagonal = 0;
    for (size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = ca == b[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The result is the same with the texts swapped, so whichever fits in one word can be the pattern;
// the slower table is left for two long texts.
int lcs(const Text& a, const Text& b) {
  if (a.size() <= kWord) return lcs_masked(PatternMasks(a), b, 0, b.size());
  if (b.size() <= kWord) return lcs_masked(PatternMasks(b), a, 0, a.size());
  return lcs_plain(a, b);
}

// `total` is the length of both texts together: "ab" and "abc" share 2 of 5 characters, which
// gives 80. Two empty texts count as equal.
double ratio_from_lcs(int common, size_t total) {
  if (total == 0) return 100.0;
  return 100.0 * 2.0 * common / static_cast<double>(total);
}

double text_ratio(const Text& a, const Text& b) {
  return ratio_from_lcs(lcs(a, b), a.size() + b.size());
}

// The needle is the shorter text; every window of its length over the haystack, and the windows
// cut short at the haystack's two ends.
double partial_text_ratio(const Text& a, const Text& b) {
  const Text& needle = a.size() <= b.size() ? a : b;
  const Text& hay = a.size() <= b.size() ? b : a;
  if (needle.empty()) return hay.empty() ? 100.0 : 0.0;
  if (hay.find(needle) != Text::npos) return 100.0;
  const size_t m = needle.size();
  const size_t n = hay.size();
  double best = 0;
  // A needle too long for the masks is compared window by window through text_ratio, which takes
  // any length.
  if (m > kWord) {
    for (size_t i = 0; i + m <= n; ++i) {
      best = std::max(best, text_ratio(needle, hay.substr(i, m)));
    }
    return best;
  }
  // One set of masks serves all the windows, since only the haystack part changes.
  const PatternMasks masks(needle);
  const auto window = [&](size_t from, size_t to) {
    best = std::max(best, ratio_from_lcs(lcs_masked(masks, hay, from, to), m + (to - from)));
  };
  // The cut windows can beat the full ones: for "abc" in "bcx" the whole window scores about 66.7,
  // but its first two characters score 80. As k stays below m, which is at most n, no window
  // leaves the haystack.
  for (size_t k = 1; k < m; ++k) window(0, k);
  for (size_t i = 0; i + m <= n; ++i) window(i, i + m);
  for (size_t k = m - 1; k >= 1; --k) window(n - k, n);
  return best;
}

bool is_space(char32_t c) { return QChar::isSpace(c); }

// Sorting makes word order irrelevant and is also what the set operations in decompose and the
// removal of duplicates depend on.
std::vector<Text> sorted_tokens(const Text& t) {
  std::vector<Text> tokens;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && is_space(t[i])) ++i;
    size_t j = i;
    while (j < t.size() && !is_space(t[j])) ++j;
    if (j > i) tokens.push_back(t.substr(i, j - i));
    i = j;
  }
  std::sort(tokens.begin(), tokens.end());
  return tokens;
}

Text join(const std::vector<Text>& tokens) {
  Text out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) out.push_back(U' ');
    out += tokens[i];
  }
  return out;
}

// Equals join(tokens).size() without building the text.
size_t joined_length(const std::vector<Text>& tokens) {
  size_t n = tokens.empty() ? 0 : tokens.size() - 1;
  for (const Text& t : tokens) n += t.size();
  return n;
}

struct Prepared {
  Text text;
  std::vector<Text> tokens;  // sorted, duplicates kept
  std::vector<Text> unique;  // sorted, each once
  Text sorted_joined;

  // Members are initialised in the order they are declared, so `text` must stay declared before
  // `tokens`, which is made from it.
  explicit Prepared(const QString& s) : text(to_text(s)), tokens(sorted_tokens(text)) {
    unique = tokens;
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    sorted_joined = join(tokens);
  }
};

struct Decomposition {
  std::vector<Text> common, only_a, only_b;
};

// Works on the words taken once: "red big car" and "car red" give "car" and "red" as common, "big"
// as only_a and an empty only_b.
Decomposition decompose(const Prepared& a, const Prepared& b) {
  Decomposition d;
  std::set_intersection(a.unique.begin(), a.unique.end(), b.unique.begin(), b.unique.end(),
                        std::back_inserter(d.common));
  std::set_difference(a.unique.begin(), a.unique.end(), b.unique.begin(), b.unique.end(),
                      std::back_inserter(d.only_a));
  std::set_difference(b.unique.begin(), b.unique.end(), a.unique.begin(), a.unique.end(),
                      std::back_inserter(d.only_b));
  return d;
}

// Shared words against shared words plus each side's own ones, and the two sides' own words.
double token_set_ratio(const Decomposition& d) {
  // One side's words are all found in the other, as with "milk" and "fresh milk".
  if (!d.common.empty() && (d.only_a.empty() || d.only_b.empty())) return 100.0;
  const Text diff_a = join(d.only_a);
  const Text diff_b = join(d.only_b);
  const size_t common_len = joined_length(d.common);
  // The space between the shared words and a side's own. For "red car" and "red bus" the shared
  // length is 3 and each side is 7 long, so the full sides score about 57.1, while "red" against
  // either side scores 60 and wins.
  const size_t sep = common_len > 0 ? 1 : 0;
  const size_t with_a = common_len + sep + diff_a.size();
  const size_t with_b = common_len + sep + diff_b.size();
  // The shared words match each other; only the own words are compared.
  const int diff_lcs = lcs(diff_a, diff_b);
  double best = ratio_from_lcs(static_cast<int>(common_len + sep) + diff_lcs, with_a + with_b);
  if (common_len > 0) {
    best = std::max(best, ratio_from_lcs(static_cast<int>(common_len), common_len + with_a));
    best = std::max(best, ratio_from_lcs(static_cast<int>(common_len), common_len + with_b));
  }
  return best;
}

double token_ratio(const Prepared& a, const Prepared& b) {
  return std::max(token_set_ratio(decompose(a, b)), text_ratio(a.sorted_joined, b.sorted_joined));
}

// Any shared word makes the partial word ratio whole.
double partial_token_ratio(const Prepared& a, const Prepared& b) {
  const Decomposition d = decompose(a, b);
  if (!d.common.empty()) return 100.0;
  double best = partial_text_ratio(a.sorted_joined, b.sorted_joined);
  // Nothing is shared here, so the counts differ only when a word was repeated. Without repeats
  // the joined words would equal the sorted texts just compared.
  if (d.only_a.size() != a.tokens.size() || d.only_b.size() != b.tokens.size()) {
    best = std::max(best, partial_text_ratio(join(d.only_a), join(d.only_b)));
  }
  return best;
}

double weighted(const Prepared& a, const Prepared& b) {
  const size_t la = a.text.size();
  const size_t lb = b.text.size();
  // An empty text scores 0 here even against another empty one, and the length ratio below never
  // divides by zero.
  if (la == 0 || lb == 0) return 0.0;
  const double len_ratio =
      static_cast<double>(std::max(la, lb)) / static_cast<double>(std::min(la, lb));
  constexpr double kUnbase = 0.95;
  double best = text_ratio(a.text, b.text);
  // Texts of similar length are compared whole, and the same words in another order reach 95.
  // Beyond that, windows count too, at a discount: "milk" in "fresh milk" has a length ratio of
  // 2.5 and scores 90; from a ratio of 8 on, a contained text gets 60.
  if (len_ratio < 1.5) return std::max(best, token_ratio(a, b) * kUnbase);
  const double partial_scale = len_ratio < 8.0 ? 0.9 : 0.6;
  best = std::max(best, partial_text_ratio(a.text, b.text) * partial_scale);
  return std::max(best, partial_token_ratio(a, b) * kUnbase * partial_scale);
}

}  // namespace

double ratio(const QString& a, const QString& b) { return text_ratio(to_text(a), to_text(b)); }

double partial_ratio(const QString& a, const QString& b) {
  return partial_text_ratio(to_text(a), to_text(b));
}

double weighted_ratio(const QString& a, const QString& b) {
  return weighted(Prepared(a), Prepared(b));
}

struct Choices::Item : Prepared {
  using Prepared::Prepared;
};

Choices::Choices(const QStringList& candidates) {
  items_.reserve(static_cast<size_t>(candidates.size()));
  for (const QString& c : candidates) items_.push_back(std::make_shared<const Item>(c));
}

// Gives nullopt only when there are no candidates; otherwise even a score of 0 yields a match, so
// any threshold is up to the caller. On a tie the earlier candidate stays, and a full score ends
// the search, as no later one could replace it.
std::optional<Match> Choices::best(const QString& query) const {
  if (items_.empty()) return std::nullopt;
  const Prepared q(query);
  Match best;
  for (size_t i = 0; i < items_.size(); ++i) {
    const double score = weighted(q, *items_[i]);
    if (best.index < 0 || score > best.score) best = Match{static_cast<int>(i), score};
    if (best.score >= 100.0) break;
  }
  return best;
}

}  // namespace pos::fuzzy

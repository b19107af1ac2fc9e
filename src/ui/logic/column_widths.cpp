#include "ui/logic/column_widths.h"

#include <QChar>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace pos {
namespace {

// Marks that direction or strike a text without being read: a figure fenced for a right-to-left
// row, a struck old price.
bool unread_mark(char16_t c) {
  // Every list of a long table is read through here: no look-up for the ASCII letters.
  if (c < 0x0300) return false;
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || (c >= 0x200B && c <= 0x200D) ||
         QChar::isMark(static_cast<char32_t>(c));
}

// What stands between the digits of an amount, a date or a time, or around them.
bool figure_sign(char16_t c) {
  switch (c) {
    case u' ':
    case 0x00A0:  // no-break space
    case 0x202F:  // narrow no-break space, before a French colon or percent
    case u'.':
    case u',':
    case u':':
    case u'-':
    case u'+':
    case u'/':
    case u'%':
    case u'(':
    case u')':
    case u'\'':
    case u'#':
    case 0x00D7:  // ×
    case 0x2212:  // minus
    case 0x2013:
    case 0x2014:
    case 0x060C:  // Arabic comma
    case 0x066A:  // Arabic percent
    case 0x066B:  // Arabic decimal separator
    case 0x066C:  // Arabic thousands separator
      return true;
    default:
      return false;
  }
}

// A unit or currency beside a figure: "DZD", "دج", "Datl", "kg".
constexpr int kUnitLetters = 4;

}  // namespace

CellKind cell_kind(QStringView text) {
  int digits = 0;
  int letters = 0;
  int words = 0;
  bool in_word = false;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (unread_mark(u)) continue;
    if (c.isDigit()) {
      ++digits;
      in_word = false;
    } else if (c.isLetter()) {
      ++letters;
      if (!in_word) ++words;
      in_word = true;
    } else if (figure_sign(u)) {
      in_word = false;
    } else {
      return CellKind::text;
    }
  }
  if (digits == 0) return letters > 0 ? CellKind::text : CellKind::blank;
  return words <= 1 && letters <= kUnitLetters ? CellKind::figure : CellKind::text;
}

std::vector<int> split_widths(const std::vector<int>& weights, int data_width) {
  std::vector<int> widths(weights.size(), 0);
  long long total = 0;
  for (int w : weights) total += std::max(w, 0);
  if (total <= 0 || data_width <= 0) return widths;
  long long cum = 0;
  int prev_edge = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    cum += std::max(weights[i], 0);
    const int edge = static_cast<int>(
        std::floor(static_cast<double>(data_width) * static_cast<double>(cum) / total + 0.5));
    widths[i] = edge - prev_edge;
    prev_edge = edge;
  }
  return widths;
}

namespace {

// The largest `level` in [0, top] for which `sum(level)`, growing with it, stays within `room`.
template <class Sum>
double highest_level(double top, double room, const Sum& sum) {
  double lo = 0;
  double hi = top;
  for (int i = 0; i < 64; ++i) {
    const double mid = (lo + hi) / 2;
    if (sum(mid) <= room) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Whole pixels adding up to `total`: each width its floor, the pixels left over to the largest
// fractions. A whole need stays whole.
std::vector<int> whole_pixels(const std::vector<double>& widths, int total) {
  std::vector<int> out(widths.size());
  long long given = 0;
  for (size_t i = 0; i < widths.size(); ++i) {
    out[i] = static_cast<int>(std::floor(std::max(0.0, widths[i])));
    given += out[i];
  }
  std::vector<size_t> order(widths.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return widths[a] - std::floor(widths[a]) > widths[b] - std::floor(widths[b]);
  });
  for (size_t k = 0; given < total && !order.empty(); k = (k + 1) % order.size(), ++given)
    ++out[order[k]];
  return out;
}

}  // namespace

std::vector<int> fit_column_widths(const std::vector<int>& weights,
                                   const std::vector<ColumnFit>& fits, int data_width) {
  std::vector<int> widths = split_widths(weights, data_width);
  const size_t n = widths.size();
  std::vector<double> need(n, 0);
  std::vector<bool> figures(n, false);
  bool short_of_need = false;
  double total_need = 0;
  double figure_need = 0;
  for (size_t i = 0; i < n && i < fits.size(); ++i) {
    need[i] = std::max(0, fits[i].need);
    figures[i] = fits[i].figures;
    short_of_need = short_of_need || widths[i] < need[i];
    total_need += need[i];
    if (figures[i]) figure_need += need[i];
  }
  if (!short_of_need || data_width <= 0) return widths;

  const double room = data_width;
  std::vector<double> x(n, 0);
  if (total_need <= room) {
    // Each column its need or its share by weight, whichever is more.
    std::vector<double> w(n);
    double total_weight = 0;
    for (size_t i = 0; i < n; ++i) total_weight += w[i] = std::max(weights[i], 0);
    if (total_weight <= 0) std::fill(w.begin(), w.end(), 1.0);
    const auto sum = [&](double per_weight) {
      double s = 0;
      for (size_t i = 0; i < n; ++i) s += std::max(need[i], per_weight * w[i]);
      return s;
    };
    const double top = room / *std::min_element(w.begin(), w.end(), [](double a, double b) {
                         return (a > 0 ? a : HUGE_VAL) < (b > 0 ? b : HUGE_VAL);
                       });
    const double per_weight = highest_level(top, room, sum);
    for (size_t i = 0; i < n; ++i) x[i] = std::max(need[i], per_weight * w[i]);
  } else if (figure_need <= room) {
    // The figures whole; the text columns cut down from the widest to what is left: only those
    // that give way first while the others fit whole.
    double kept_need = 0;
    bool any_gives_way = false;
    for (size_t i = 0; i < n && i < fits.size(); ++i) {
      if (figures[i]) continue;
      if (fits[i].gives_way) {
        any_gives_way = true;
      } else {
        kept_need += need[i];
      }
    }
    const bool first_only = any_gives_way && figure_need + kept_need <= room;
    const auto cut = [&](size_t i) {
      return !figures[i] && (!first_only || (i < fits.size() && fits[i].gives_way));
    };
    double widest_text = 0;
    double fixed = 0;
    for (size_t i = 0; i < n; ++i) {
      if (cut(i)) {
        widest_text = std::max(widest_text, need[i]);
      } else {
        fixed += need[i];
      }
    }
    const auto sum = [&](double cap) {
      double s = 0;
      for (size_t i = 0; i < n; ++i) {
        if (cut(i)) s += std::min(need[i], cap);
      }
      return s;
    };
    const double cap = highest_level(widest_text, room - fixed, sum);
    for (size_t i = 0; i < n; ++i) x[i] = cut(i) ? std::min(need[i], cap) : need[i];
  } else {
    // No way to show the figures whole: everything shrinks alike.
    for (size_t i = 0; i < n; ++i) x[i] = need[i] * room / total_need;
  }
  return whole_pixels(x, data_width);
}

}  // namespace pos

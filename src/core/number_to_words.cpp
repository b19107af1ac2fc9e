/*
 * Writes an amount as dinars and centimes in English, French or Arabic words. amount_to_words
 * rounds the size of the amount, splits it into two whole numbers and hands each to the
 * _int_to_words function of the language. Those functions peel off billions, millions and
 * thousands in turn and leave each count, and the rest, to helpers that cover numbers below 1000.
 * The currency noun is then chosen to agree with its number.
 */
#include "core/number_to_words.h"

#include <QStringList>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "core/text.h"

namespace pos {

namespace {

using Words = std::array<const char*, 10>;

constexpr std::array<const char*, 20> kEnOnes = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The first two places stay blank because numbers below 20 are taken whole from kEnOnes.
constexpr Words kEnTens = {"",      "",      "twenty",  "thirty", "forty",
                           "fifty", "sixty", "seventy", "eighty", "ninety"};

constexpr std::array<const char*, 20> kFrUnits = {
    "zéro",     "un",     "deux",  "trois",    "quatre",   "cinq",    "six",
    "sept",     "huit",   "neuf",  "dix",      "onze",     "douze",   "treize",
    "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf"};
// Only 20 to 60 have a word of their own; 70 to 99 are built from soixante and quatre-vingt.
constexpr std::array<const char*, 7> kFrTensWords = {"",         "",          "vingt",   "trente",
                                                     "quarante", "cinquante", "soixante"};

constexpr Words kArUnits = {"",     "واحد", "اثنان", "ثلاثة",  "أربعة",
                            "خمسة", "ستة",  "سبعة",  "ثمانية", "تسعة"};
// Indexed by n - 10, so 10 itself is the first entry.
constexpr Words kArTeens = {"عشرة",     "أحد عشر", "اثنا عشر", "ثلاثة عشر",  "أربعة عشر",
                            "خمسة عشر", "ستة عشر", "سبعة عشر", "ثمانية عشر", "تسعة عشر"};
constexpr Words kArTens = {"",      "",     "عشرون", "ثلاثون", "أربعون",
                           "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
constexpr Words kArHundreds = {"",        "مائة",   "مئتان",   "ثلاثمائة", "أربعمائة",
                               "خمسمائة", "ستمائة", "سبعمائة", "ثمانمائة", "تسعمائة"};

struct Scale {
  std::int64_t value;
  const char* en;
  const char* fr;
  const char* ar_singular;
  const char* ar_dual;
  const char* ar_plural;
};
// Must run from largest to smallest, because each step leaves only the remainder for the next.
// With thousands first, 5,000,000 would ask the helpers for 5000, past the end of their tables.
constexpr std::array<Scale, 3> kScales = {{
    {1'000'000'000, "billion", "milliard", "مليار", "ملياران", "مليارات"},
    {1'000'000, "million", "million", "مليون", "مليونان", "ملايين"},
    {1'000, "thousand", "mille", "ألف", "ألفان", "آلاف"},
}};

// Keeps the count of billions at 999 or less, the most the helpers below 1000 can index.
constexpr std::int64_t kMaxDinars = 999'999'999'999;

QString u(const char* s) { return QString::fromUtf8(s); }

// Arabic "and": a space, then waw written against the next word.
QString ar_and() { return QStringLiteral(" و"); }

// Rounds to centimes on the exact binary value, ties to even: the correctly rounded
// fixed-point text read back, so 2.675 gives 2.67 and 0.125 gives 0.12.
double round_to_centimes(double x) {
  // Room for the longest finite double: 309 digits before the point, then the point and two
  // decimals.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
  if (res.ec != std::errc()) throw std::invalid_argument("amount cannot be rounded");
  double rounded = 0;
  std::from_chars(buf, res.ptr, rounded);
  return rounded;
}

QString upper_first(QString text) {
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

// Takes 0 to 999. 342 gives "three hundred", then 42 gives "forty-two", joined by a space. Zero
// gives an empty string, so _int_to_words_en names it separately.
QString _en_under_1000(std::int64_t n) {
  QStringList parts;
  if (n >= 100) {
    parts << u(kEnOnes[n / 100]) + QStringLiteral(" hundred");
    n %= 100;
  }
  if (n >= 20) {
    QString piece = u(kEnTens[n / 10]);
    if (n % 10 != 0) piece += QLatin1Char('-') + u(kEnOnes[n % 10]);
    parts << piece;
  } else if (n > 0) {
    parts << u(kEnOnes[n]);
  }
  return parts.join(QLatin1Char(' '));
}

// Takes zero or a positive number up to kMaxDinars. 2,015 gives "two thousand", leaves 15 and ends
// as "two thousand fifteen"; a scale with no count adds nothing.
QString _int_to_words_en(std::int64_t n) {
  if (n == 0) return QStringLiteral("zero");
  QStringList parts;
  for (const Scale& s : kScales) {
    if (n >= s.value) {
      parts << _en_under_1000(n / s.value) + QLatin1Char(' ') + u(s.en);
      n %= s.value;
    }
  }
  if (n > 0) parts << _en_under_1000(n);
  return parts.join(QLatin1Char(' '));
}

QString _fr_under_100(std::int64_t n) {
  if (n < 17) return u(kFrUnits[n]);
  // 18 becomes "dix-" and the word for 8, "dix-huit".
  if (n < 20) return QStringLiteral("dix-") + u(kFrUnits[n - 10]);
  if (n < 70) {
    const QString word = u(kFrTensWords[n / 10]);
    const std::int64_t r = n % 10;
    if (r == 0) return word;
    if (r == 1) return word + QStringLiteral(" et un");
    return word + QLatin1Char('-') + u(kFrUnits[r]);
  }
  // The seventies count on from sixty: 75 leaves 15 and gives "soixante-quinze". 71 is caught
  // first because it takes "et" in place of the hyphen.
  if (n < 80) {
    const std::int64_t r = n - 60;
    if (r == 11) return QStringLiteral("soixante et onze");
    return QStringLiteral("soixante-") + _fr_under_100(r);
  }
  // Only 80 itself carries the final s. From 81 to 99 the rest after 80 is appended by a second
  // call, so 97 leaves 17 and gives "quatre-vingt-dix-sept".
  if (n == 80) return QStringLiteral("quatre-vingts");
  return QStringLiteral("quatre-vingt-") + _fr_under_100(n - 80);
}

// A single hundred is "cent" with no "un" before it. "cent" takes an s only when multiplied with
// nothing after it: 200 is "deux cents", 250 "deux cent cinquante". The test on the rest also
// keeps _fr_under_100 from adding "zéro" to round hundreds.
QString _fr_under_1000(std::int64_t n) {
  if (n == 0) return QString();
  const std::int64_t h = n / 100;
  const std::int64_t r = n % 100;
  QStringList parts;
  if (h == 1) parts << QStringLiteral("cent");
  if (h >= 2)
    parts << u(kFrUnits[h]) + (r == 0 ? QStringLiteral(" cents") : QStringLiteral(" cent"));
  if (r > 0) parts << _fr_under_100(r);
  return parts.join(QLatin1Char(' '));
}

QString _int_to_words_fr(std::int64_t n) {
  if (n == 0) return QStringLiteral("zéro");
  QStringList parts;
  for (const Scale& s : kScales) {
    if (n >= s.value) {
      const std::int64_t count = n / s.value;
      // One thousand is "mille" alone, never "un mille", and the word takes no s in the plural.
      // Millions and milliards are nouns: they keep "un" and take the s, as in "deux millions".
      if (s.value == 1'000 && count == 1) {
        parts << QStringLiteral("mille");
      } else {
        QString piece = _fr_under_1000(count) + QLatin1Char(' ') + u(s.fr);
        if (s.value != 1'000 && count > 1) piece += QLatin1Char('s');
        parts << piece;
      }
      n %= s.value;
    }
  }
  if (n > 0) parts << _fr_under_1000(n);
  parts.removeAll(QString());
  return parts.join(QLatin1Char(' '));
}

// From 21 on the unit comes before the ten, joined by "and": 25 is five and twenty. Round tens
// have no unit to join and return early.
QString _ar_under_100(std::int64_t n) {
  if (n == 0) return QString();
  if (n < 10) return u(kArUnits[n]);
  if (n < 20) return u(kArTeens[n - 10]);
  const std::int64_t r = n % 10;
  if (r == 0) return u(kArTens[n / 10]);
  return u(kArUnits[r]) + ar_and() + u(kArTens[n / 10]);
}

QString _ar_under_1000(std::int64_t n) {
  if (n == 0) return QString();
  QStringList parts;
  if (n / 100 > 0) parts << u(kArHundreds[n / 100]);
  if (n % 100 > 0) parts << _ar_under_100(n % 100);
  return parts.join(ar_and());
}

// The count sets the form of the scale word: 1 and 2 use the singular and the dual with no number
// before them, 3 to 10 take the plural, and larger counts go back to the singular. So 2,015 is the
// dual of thousand, "and", then fifteen.
QString _int_to_words_ar(std::int64_t n) {
  if (n == 0) return QStringLiteral("صفر");
  QStringList parts;
  std::int64_t remaining = n;
  for (const Scale& s : kScales) {
    if (remaining >= s.value) {
      const std::int64_t count = remaining / s.value;
      remaining %= s.value;
      // The whole count decides here, not its last two digits.
      if (count == 1)
        parts << u(s.ar_singular);
      else if (count == 2)
        parts << u(s.ar_dual);
      else if (count <= 10)
        parts << _ar_under_1000(count) + QLatin1Char(' ') + u(s.ar_plural);
      else
        parts << _ar_under_1000(count) + QLatin1Char(' ') + u(s.ar_singular);
    }
  }
  if (remaining > 0) parts << _ar_under_1000(remaining);
  return parts.join(ar_and());
}

// Picks the noun form by the last two digits, except that 0, 1 and 2 are settled first. 103 leaves
// 3 and takes plural_few, 125 leaves 25 and takes the accusative, and 200 leaves 0 and takes the
// singular.
QString _ar_specifier(std::int64_t n, const QString& singular, const QString& dual,
                      const QString& plural_few, const QString& plural_many_accusative) {
  if (n <= 1) return singular;
  if (n == 2) return dual;
  const std::int64_t r = n % 100;
  if (r == 0) return singular;
  if (r >= 3 && r <= 10) return plural_few;
  return plural_many_accusative;
}

// Throws invalid_argument for NaN or infinity and out_of_range above kMaxDinars; a language other
// than "fr" or "en" gets Arabic. In English 1250.5 splits into 1250 and 50: "One thousand two
// hundred fifty dinars and fifty centimes".
QString amount_to_words(double amount, const QString& lang) {
  if (!std::isfinite(amount)) throw std::invalid_argument("amount is not a finite number");
  // A correction or a return note totals below zero: the words of its size after "minus". An
  // amount that rounds to zero centimes has no sign to tell.
  const double rounded = round_to_centimes(std::fabs(amount));
  const bool negative = amount < 0 && rounded > 0;
  const double whole = std::trunc(rounded);
  // Tested while still a double, because converting a value that does not fit the integer type is
  // undefined.
  if (whole > static_cast<double>(kMaxDinars)) throw std::out_of_range("amount too large");
  std::int64_t dinars = static_cast<std::int64_t>(whole);
  // Rounded, not cut off: 0.29 times 100 comes out just under 29 in binary, and cutting would lose
  // a centime.
  std::int64_t centimes = static_cast<std::int64_t>(std::nearbyint((rounded - whole) * 100.0));
  // A full hundred is carried over so that centimes stay within 0 to 99; the limit is then tested
  // again because the carry can raise the dinars.
  if (centimes >= 100) {
    dinars += 1;
    centimes -= 100;
  }
  if (dinars > kMaxDinars) throw std::out_of_range("amount too large");

  if (lang == QLatin1String("fr") || lang == QLatin1String("en")) {
    const bool fr = lang == QLatin1String("fr");
    // French counts zero as it counts one, in the singular ("zéro centime"); English takes the
    // plural for every number but one ("zero centimes").
    const auto plural = [fr](std::int64_t n) { return fr ? n > 1 : n != 1; };
    QString text = fr ? _int_to_words_fr(dinars) : _int_to_words_en(dinars);
    text += QStringLiteral(" dinar");
    if (plural(dinars)) text += QLatin1Char('s');
    text += fr ? QStringLiteral(" et ") : QStringLiteral(" and ");
    text += fr ? _int_to_words_fr(centimes) : _int_to_words_en(centimes);
    text += QStringLiteral(" centime");
    if (plural(centimes)) text += QLatin1Char('s');
    if (negative) text = (fr ? QStringLiteral("moins ") : QStringLiteral("minus ")) + text;
    // Comes after the sign is added, so the capital falls on "Minus" or "Moins" when there is one.
    return upper_first(text);
  }
  return (negative ? u("سالب ") : QString()) + _int_to_words_ar(dinars) + QLatin1Char(' ') +
         _ar_specifier(dinars, u("دينار جزائري"), u("ديناران جزائريان"), u("دنانير جزائرية"),
                       u("دينارًا جزائريًا")) +
         ar_and() + _int_to_words_ar(centimes) + QLatin1Char(' ') +
         _ar_specifier(centimes, u("سنتيم"), u("سنتيمان"), u("سنتيمات"), u("سنتيمًا"));
}

// Blank text counts as zero and is written out as such, while text that parse_number cannot read
// throws invalid_argument. The limits on size and finiteness are left to the overload above.
QString amount_to_words(const QString& amount, const QString& lang) {
  if (amount.trimmed().isEmpty()) return amount_to_words(0.0, lang);
  const auto value = parse_number(amount);
  if (!value) throw std::invalid_argument("amount is not a decimal number");
  return amount_to_words(*value, lang);
}

}  // namespace pos

/*
 * Checks how a dinar amount is spelled out in French, English and Arabic. The amount tests pass a
 * double or a text through amount_to_words and compare the whole sentence: the amount rounded to
 * centimes, split into dinars and centimes, each part followed by the noun form its number calls
 * for. Later tests call _int_to_words_fr, _int_to_words_en, _int_to_words_ar and _ar_specifier
 * directly, so a failure there tells a wrong number word from a wrong noun. Because sentences are
 * compared whole, a change in wording, spacing or capitals must be made in these tables too.
 */
#include "core/number_to_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "qstring_printer.h"

namespace pos {
namespace {

// Pairs an amount with the full sentence expected in each language. The texts are held as UTF-8
// bytes and become QString through fromUtf8 at the comparison, so the accented and Arabic literals
// depend on this source being kept in UTF-8.
struct AmountCase {
  double amount;
  const char* fr;
  const char* en;
  const char* ar;
};

// The rows walk through the Arabic noun forms for both units. Dinars go singular at 1, dual at 2,
// few at 3 and many at 11, then singular again at 100, 1000 and 2000. Centimes do the same at 1,
// 2, 10 and 35. In 105.1 the ending 05 selects the few form for dinars, and the 10 centimes select
// it again. The last row is the largest amount accepted to the centime.
TEST(AmountToWordsTest, WholeTextInThreeLanguages) {
  const AmountCase cases[] = {
      {0, "Zéro dinar et zéro centime", "Zero dinars and zero centimes",
       "صفر دينار جزائري وصفر سنتيم"},
      {0.5, "Zéro dinar et cinquante centimes", "Zero dinars and fifty centimes",
       "صفر دينار جزائري وخمسون سنتيمًا"},
      {1, "Un dinar et zéro centime", "One dinar and zero centimes",
       "واحد دينار جزائري وصفر سنتيم"},
      {2, "Deux dinars et zéro centime", "Two dinars and zero centimes",
       "اثنان ديناران جزائريان وصفر سنتيم"},
      {3, "Trois dinars et zéro centime", "Three dinars and zero centimes",
       "ثلاثة دنانير جزائرية وصفر سنتيم"},
      {11, "Onze dinars et zéro centime", "Eleven dinars and zero centimes",
       "أحد عشر دينارًا جزائريًا وصفر سنتيم"},
      {12.35, "Douze dinars et trente-cinq centimes", "Twelve dinars and thirty-five centimes",
       "اثنا عشر دينارًا جزائريًا وخمسة وثلاثون سنتيمًا"},
      {1.01, "Un dinar et un centime", "One dinar and one centime",
       "واحد دينار جزائري وواحد سنتيم"},
      {100, "Cent dinars et zéro centime", "One hundred dinars and zero centimes",
       "مائة دينار جزائري وصفر سنتيم"},
      {1000, "Mille dinars et zéro centime", "One thousand dinars and zero centimes",
       "ألف دينار جزائري وصفر سنتيم"},
      {2000, "Deux mille dinars et zéro centime", "Two thousand dinars and zero centimes",
       "ألفان دينار جزائري وصفر سنتيم"},
      {2.02, "Deux dinars et deux centimes", "Two dinars and two centimes",
       "اثنان ديناران جزائريان واثنان سنتيمان"},
      {105.1, "Cent cinq dinars et dix centimes", "One hundred five dinars and ten centimes",
       "مائة وخمسة دنانير جزائرية وعشرة سنتيمات"},
      {999999999999.99,
       "Neuf cent quatre-vingt-dix-neuf milliards neuf cent quatre-vingt-dix-neuf millions neuf "
       "cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf dinars et "
       "quatre-vingt-dix-neuf centimes",
       "Nine hundred ninety-nine billion nine hundred ninety-nine million nine hundred ninety-nine "
       "thousand nine hundred ninety-nine dinars and ninety-nine centimes",
       "تسعمائة وتسعة وتسعون مليار وتسعمائة وتسعة وتسعون مليون وتسعمائة وتسعة وتسعون ألف "
       "وتسعمائة وتسعة وتسعون دينارًا جزائريًا وتسعة وتسعون سنتيمًا"},
  };
  // The amount is streamed after each check because the loop runs every row through the same three
  // lines, and the line number alone would not tell which row failed.
  for (const AmountCase& c : cases) {
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "fr"), QString::fromUtf8(c.fr)) << c.amount;
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "en"), QString::fromUtf8(c.en)) << c.amount;
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "ar"), QString::fromUtf8(c.ar)) << c.amount;
  }
}

// French counts zero in the singular, as it counts one; English in the plural, and only one takes
// the singular.
TEST(AmountToWordsTest, EachLanguageCountsZeroAndOneInItsOwnNumber) {
  struct Case {
    double amount;
    const char* fr;
    const char* en;
  };
  // The two parts choose their number separately: 2.01 gives a plural "dinars" beside a singular
  // "centime". In the -0.01 row the sign belongs to the whole amount, so "Moins" is kept although
  // the dinar part is zero.
  const Case cases[] = {
      {0, "Zéro dinar et zéro centime", "Zero dinars and zero centimes"},
      {0.01, "Zéro dinar et un centime", "Zero dinars and one centime"},
      {0.02, "Zéro dinar et deux centimes", "Zero dinars and two centimes"},
      {1, "Un dinar et zéro centime", "One dinar and zero centimes"},
      {2.01, "Deux dinars et un centime", "Two dinars and one centime"},
      {-0.01, "Moins zéro dinar et un centime", "Minus zero dinars and one centime"},
  };
  for (const Case& c : cases) {
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "fr"), QString::fromUtf8(c.fr)) << c.amount;
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "en"), QString::fromUtf8(c.en)) << c.amount;
  }
}

// After a round million the noun follows the scale word with nothing in between, as in "Un million
// dinars". Arabic takes the singular noun here, since the last two digits of 1000000 are 00.
TEST(AmountToWordsTest, ScaleWordsFollowTheNumberDirectly) {
  EXPECT_TEXT_EQ(amount_to_words(1000000, "fr"), "Un million dinars et zéro centime");
  EXPECT_TEXT_EQ(amount_to_words(1000000, "en"), "One million dinars and zero centimes");
  EXPECT_TEXT_EQ(amount_to_words(1000000, "ar"),
                 QString::fromUtf8("مليون دينار جزائري وصفر سنتيم"));
}

// Rounding works on the value the double really holds, not on the decimal written in the source,
// and exact ties go to the even centime. Replacing it with a multiplication by 100 and a
// truncation or a round-half-up would break several rows.
TEST(AmountToWordsTest, RoundsTheExactBinaryValueToCentimes) {
  struct Case {
    double amount;
    const char* en;
  };
  // 0.125 and 0.375 are exactly representable, so they are true ties: 12.5 centimes goes down to
  // 12 and 37.5 goes up to 38. 99.995 is stored slightly above the half, so the centimes reach 100
  // and carry into the dinars, giving one hundred and zero. Negative zero and -0.004 both end as a
  // plain zero without "Minus".
  const Case cases[] = {
      {2.675, "Two dinars and sixty-seven centimes"},  // just below the half
      {0.125, "Zero dinars and twelve centimes"},      // exact tie: to even
      {0.375, "Zero dinars and thirty-eight centimes"},
      {1.005, "One dinar and zero centimes"},
      {99.995, "One hundred dinars and zero centimes"},
      {0.004, "Zero dinars and zero centimes"},
      {19.999, "Twenty dinars and zero centimes"},
      {0.29, "Zero dinars and twenty-nine centimes"},  // 0.29 * 100 is 28.999...
      {-0.0, "Zero dinars and zero centimes"},
      {-0.004, "Zero dinars and zero centimes"},
  };
  for (const Case& c : cases) EXPECT_TEXT_EQ(amount_to_words(c.amount, "en"), c.en) << c.amount;
  // The same amount is repeated in the other languages to show that rounding happens independently
  // of the language: 67 centimes each time.
  EXPECT_TEXT_EQ(amount_to_words(2.675, "fr"), "Deux dinars et soixante-sept centimes");
  EXPECT_TEXT_EQ(amount_to_words(2.675, "ar"),
                 QString::fromUtf8("اثنان ديناران جزائريان وسبعة وستون سنتيمًا"));
}

// Only the exact lowercase codes "fr" and "en" select those languages in these tests. Other codes
// are not an error: "FR", "En", "de" and the empty code all fall back to Arabic, which is also the
// default when the argument is left out.
TEST(AmountToWordsTest, LanguageCodeIsExact) {
  const QString arabic = QString::fromUtf8("واحد دينار جزائري وصفر سنتيم");
  for (const char* code : {"ar", "FR", "En", "de", ""})
    EXPECT_TEXT_EQ(amount_to_words(1, code), arabic);
  EXPECT_TEXT_EQ(amount_to_words(1), arabic);
}

// The text overload must agree with the double overload once the text is read. Surrounding spaces
// are ignored, and an empty or null text counts as zero. A decimal comma, letters and "nan" throw
// std::invalid_argument, so a caller must hand over text with a decimal point.
TEST(AmountToWordsTest, TextAmounts) {
  EXPECT_TEXT_EQ(amount_to_words(QString("12.5"), "en"), amount_to_words(12.5, "en"));
  EXPECT_TEXT_EQ(amount_to_words(QString("  12.5 "), "en"), amount_to_words(12.5, "en"));
  EXPECT_TEXT_EQ(amount_to_words(QString("1.005"), "en"), "One dinar and zero centimes");
  EXPECT_TEXT_EQ(amount_to_words(QString(""), "en"), "Zero dinars and zero centimes");
  EXPECT_TEXT_EQ(amount_to_words(QString(), "fr"), "Zéro dinar et zéro centime");
  EXPECT_THROW(amount_to_words(QString("12,5"), "en"), std::invalid_argument);
  EXPECT_THROW(amount_to_words(QString("abc"), "en"), std::invalid_argument);
  EXPECT_THROW(amount_to_words(QString("nan"), "en"), std::invalid_argument);
}

// Two kinds of refusal are kept apart: a value that is not a finite number throws
// std::invalid_argument, while a finite one that is too large throws std::out_of_range. The limit
// has to be tested after rounding, because 999999999999.999 is below 1e12 until its centimes
// carry.
TEST(AmountToWordsTest, RefusedAmounts) {
  EXPECT_THROW(amount_to_words(std::numeric_limits<double>::quiet_NaN(), "en"),
               std::invalid_argument);
  EXPECT_THROW(amount_to_words(std::numeric_limits<double>::infinity(), "fr"),
               std::invalid_argument);
  EXPECT_THROW(amount_to_words(1e12, "en"), std::out_of_range);
  // Rounds up into the next dinar, past the largest one.
  EXPECT_THROW(amount_to_words(999999999999.999, "en"), std::out_of_range);
  // The largest whole dinar amount still passes, which pins the limit from below.
  EXPECT_NO_THROW(amount_to_words(999999999999.0, "en"));
}

// A correction or a return note totals below zero; it prints as "minus" and the words of its
// size, the rounding and the counted noun as for that size.
TEST(AmountToWordsTest, NegativeAmountsReadAsMinusTheirSize) {
  // The sign word comes first and takes the capital, so the number after it starts in lower case:
  // "Moins un dinar". Ties and nouns are settled on the size, so -2.675 gives 67 centimes just as
  // 2.675 does.
  const AmountCase cases[] = {
      {-1, "Moins un dinar et zéro centime", "Minus one dinar and zero centimes",
       "سالب واحد دينار جزائري وصفر سنتيم"},
      {-12.35, "Moins douze dinars et trente-cinq centimes",
       "Minus twelve dinars and thirty-five centimes",
       "سالب اثنا عشر دينارًا جزائريًا وخمسة وثلاثون سنتيمًا"},
      {-0.5, "Moins zéro dinar et cinquante centimes", "Minus zero dinars and fifty centimes",
       "سالب صفر دينار جزائري وخمسون سنتيمًا"},
      {-2.675, "Moins deux dinars et soixante-sept centimes",
       "Minus two dinars and sixty-seven centimes",
       "سالب اثنان ديناران جزائريان وسبعة وستون سنتيمًا"},
      // Nothing left after rounding: no sign.
      {-0.004, "Zéro dinar et zéro centime", "Zero dinars and zero centimes",
       "صفر دينار جزائري وصفر سنتيم"},
      {-0.0, "Zéro dinar et zéro centime", "Zero dinars and zero centimes",
       "صفر دينار جزائري وصفر سنتيم"},
  };
  for (const AmountCase& c : cases) {
    // Labels the failures of all three checks below with the current amount, in place of streaming
    // it after each one.
    SCOPED_TRACE(c.amount);
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "fr"), QString::fromUtf8(c.fr));
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "en"), QString::fromUtf8(c.en));
    EXPECT_TEXT_EQ(amount_to_words(c.amount, "ar"), QString::fromUtf8(c.ar));
  }
  // The text overload accepts a leading minus together with surrounding spaces. The size limit
  // then applies on the negative side as well.
  EXPECT_TEXT_EQ(amount_to_words(QString(" -12.35 "), "en"), amount_to_words(-12.35, "en"));
  EXPECT_THROW(amount_to_words(-1e12, "en"), std::out_of_range);
}

// Holds a whole number with its bare words in each language, lower case and without a noun, plus
// the Arabic dinar form that goes with it. The number is 64 bits wide because rows such as
// 3000000000 do not fit in 32.
struct NumberCase {
  std::int64_t n;
  const char* fr;
  const char* en;
  const char* ar;
  const char* ar_dinar;
};

TEST(AmountToWordsTest, NumberWordsAndArabicCountedNoun) {
  // Two Arabic choices can differ for one number. For 3000 the count of thousands is 3 and takes
  // the plural scale word, yet the dinar stays singular because the number ends in 00. For 103000
  // the count is 103, not its ending 03, so the scale word is singular. In French, "cents" and
  // "quatre-vingts" lose their s before a further number, as in 201 and 81.
  const NumberCase cases[] = {
      {21, "vingt et un", "twenty-one", "واحد وعشرون", "دينارًا جزائريًا"},
      {71, "soixante et onze", "seventy-one", "واحد وسبعون", "دينارًا جزائريًا"},
      {77, "soixante-dix-sept", "seventy-seven", "سبعة وسبعون", "دينارًا جزائريًا"},
      {80, "quatre-vingts", "eighty", "ثمانون", "دينارًا جزائريًا"},
      {81, "quatre-vingt-un", "eighty-one", "واحد وثمانون", "دينارًا جزائريًا"},
      {91, "quatre-vingt-onze", "ninety-one", "واحد وتسعون", "دينارًا جزائريًا"},
      {100, "cent", "one hundred", "مائة", "دينار جزائري"},
      {101, "cent un", "one hundred one", "مائة وواحد", "دينارًا جزائريًا"},
      {105, "cent cinq", "one hundred five", "مائة وخمسة", "دنانير جزائرية"},
      {200, "deux cents", "two hundred", "مئتان", "دينار جزائري"},
      {201, "deux cent un", "two hundred one", "مئتان وواحد", "دينارًا جزائريًا"},
      {1000, "mille", "one thousand", "ألف", "دينار جزائري"},
      {1001, "mille un", "one thousand one", "ألف وواحد", "دينارًا جزائريًا"},
      {2000, "deux mille", "two thousand", "ألفان", "دينار جزائري"},
      {3000, "trois mille", "three thousand", "ثلاثة آلاف", "دينار جزائري"},
      {11000, "onze mille", "eleven thousand", "أحد عشر ألف", "دينار جزائري"},
      {21000, "vingt et un mille", "twenty-one thousand", "واحد وعشرون ألف", "دينار جزائري"},
      {200000, "deux cents mille", "two hundred thousand", "مئتان ألف", "دينار جزائري"},
      {1000000, "un million", "one million", "مليون", "دينار جزائري"},
      {2000000, "deux millions", "two million", "مليونان", "دينار جزائري"},
      {1000000000, "un milliard", "one billion", "مليار", "دينار جزائري"},
      {1234567, "un million deux cent trente-quatre mille cinq cent soixante-sept",
       "one million two hundred thirty-four thousand five hundred sixty-seven",
       "مليون ومئتان وأربعة وثلاثون ألف وخمسمائة وسبعة وستون", "دينارًا جزائريًا"},
      // Beyond the documented rows: the whole count picks the Arabic scale word, the last two
      // digits the counted noun; cent and quatre-vingts keep their plural before a scale word.
      {80000, "quatre-vingts mille", "eighty thousand", "ثمانون ألف", "دينار جزائري"},
      {200000000, "deux cents millions", "two hundred million", "مئتان مليون", "دينار جزائري"},
      {103000, "cent trois mille", "one hundred three thousand", "مائة وثلاثة ألف", "دينار جزائري"},
      {10000, "dix mille", "ten thousand", "عشرة آلاف", "دينار جزائري"},
      {1005, "mille cinq", "one thousand five", "ألف وخمسة", "دنانير جزائرية"},
      {110, "cent dix", "one hundred ten", "مائة وعشرة", "دنانير جزائرية"},
      {111, "cent onze", "one hundred eleven", "مائة وأحد عشر", "دينارًا جزائريًا"},
      {17, "dix-sept", "seventeen", "سبعة عشر", "دينارًا جزائريًا"},
      {70, "soixante-dix", "seventy", "سبعون", "دينارًا جزائريًا"},
      {99, "quatre-vingt-dix-neuf", "ninety-nine", "تسعة وتسعون", "دينارًا جزائريًا"},
      {3000000000, "trois milliards", "three billion", "ثلاثة مليارات", "دينار جزائري"},
  };
  // These are the four forms in the order _ar_specifier takes them: singular, dual, few, many.
  // Swapping two arguments would still compile, since they all have the same type.
  const QString singular = QString::fromUtf8("دينار جزائري");
  const QString dual = QString::fromUtf8("ديناران جزائريان");
  const QString few = QString::fromUtf8("دنانير جزائرية");
  const QString many = QString::fromUtf8("دينارًا جزائريًا");
  for (const NumberCase& c : cases) {
    EXPECT_TEXT_EQ(_int_to_words_fr(c.n), QString::fromUtf8(c.fr)) << c.n;
    EXPECT_TEXT_EQ(_int_to_words_en(c.n), QString::fromUtf8(c.en)) << c.n;
    EXPECT_TEXT_EQ(_int_to_words_ar(c.n), QString::fromUtf8(c.ar)) << c.n;
    EXPECT_TEXT_EQ(_ar_specifier(c.n, singular, dual, few, many), QString::fromUtf8(c.ar_dinar))
        << c.n;
  }
}

TEST(AmountToWordsTest, ArabicCountedNounByLastTwoDigits) {
  struct Case {
    std::int64_t n;
    const char* form;
  };
  const Case cases[] = {{0, "s"},   {1, "s"},   {2, "d"},   {3, "f"},    {10, "f"},
                        {11, "m"},  {99, "m"},  {100, "s"}, {101, "m"},  {102, "m"},
                        {103, "f"}, {110, "f"}, {250, "m"}, {1000, "s"}, {2000000, "s"}};
  for (const Case& c : cases) EXPECT_TEXT_EQ(_ar_specifier(c.n, "s", "d", "f", "m"), c.form) << c.n;
}

}  // namespace
}  // namespace pos

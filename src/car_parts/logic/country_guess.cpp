/*
 * Guesses a country name from the first three digits of a barcode. The text is folded to ASCII
 * digits, three of them are gathered into a number from 0 to 999, and the first table range
 * holding that number supplies the name. Too few digits or a number outside the ranges gives an
 * empty string.
 */
#include "car_parts/logic/country_guess.h"

#include <QChar>
#include <QList>
#include <QString>
#include <iterator>

#include "core/text.h"

namespace pos::car_parts {

namespace {

// Both ends are inclusive, so a single prefix is written with the same number twice.
struct PrefixRange {
  int low;
  int high;
  const char* country;
};

// Searched in this order; the first range holding the prefix wins.
constexpr PrefixRange GS1_COUNTRY_PREFIXES[] = {
    {0, 19, "الولايات المتحدة الأمريكية"},
    {30, 39, "الولايات المتحدة الأمريكية"},
    {60, 139, "الولايات المتحدة الأمريكية"},
    {300, 379, "فرنسا"},
    {400, 440, "ألمانيا"},
    {450, 459, "اليابان"},
    {490, 499, "اليابان"},
    {460, 469, "روسيا"},
    {500, 509, "المملكة المتحدة"},
    {520, 521, "اليونان"},
    {528, 528, "لبنان"},
    {529, 529, "قبرص"},
    {540, 549, "بلجيكا"},
    {560, 560, "البرتغال"},
    {569, 569, "آيسلندا"},
    {570, 579, "الدنمارك"},
    {590, 590, "بولندا"},
    {594, 594, "رومانيا"},
    {599, 599, "المجر"},
    {600, 601, "جنوب أفريقيا"},
    {608, 608, "البحرين"},
    {611, 611, "المغرب"},
    {613, 613, "الجزائر"},
    {619, 619, "تونس"},
    {621, 621, "سوريا"},
    {622, 622, "مصر"},
    {624, 624, "ليبيا"},
    {625, 625, "الأردن"},
    {626, 626, "إيران"},
    {627, 627, "الكويت"},
    {628, 628, "السعودية"},
    {629, 629, "الإمارات العربية المتحدة"},
    {690, 699, "الصين"},
    {729, 729, "إسرائيل"},
    {730, 739, "السويد"},
    {750, 750, "المكسيك"},
    {754, 755, "كندا"},
    {760, 769, "سويسرا"},
    {770, 771, "كولومبيا"},
    {789, 790, "البرازيل"},
    {800, 839, "إيطاليا"},
    {840, 849, "إسبانيا"},
    {858, 858, "سلوفاكيا"},
    {859, 859, "التشيك"},
    {860, 860, "صربيا"},
    {868, 869, "تركيا"},
    {870, 879, "هولندا"},
    {880, 880, "كوريا الجنوبية"},
    {885, 885, "تايلاند"},
    {888, 888, "سنغافورة"},
    {890, 890, "الهند"},
    {899, 899, "إندونيسيا"},
    {900, 919, "النمسا"},
    {930, 939, "أستراليا"},
    {940, 949, "نيوزيلندا"},
};
// Adding or removing a row stops the build until this count is updated too, so the table cannot
// change size unnoticed.
static_assert(std::size(GS1_COUNTRY_PREFIXES) == 55);

}  // namespace

QString guess_country_from_barcode(const QString& barcode) {
  int prefix = 0;
  int digits = 0;
  // Whole code points are walked because some digits lie beyond U+FFFF and take two QChars, which
  // digitValue could not judge separately.
  for (const uint c : to_ascii_digits(barcode).toUcs4()) {
    const bool decimal = c >= '0' && c <= '9';
    // Superscript and circled digits count as digits but have no place value: one among the
    // first three gives no guess.
    if (!decimal && QChar::digitValue(c) >= 0) return QString();
    // Letters, spaces and hyphens are passed over: "6-13 04" still gives 613.
    if (!decimal) continue;
    // Leading zeros count towards the three digits: "0123" gives prefix 12, which falls in the
    // range 0 to 19. Characters after the third digit are not looked at.
    prefix = prefix * 10 + static_cast<int>(c - '0');
    if (++digits == 3) break;
  }
  if (digits < 3) return QString();
  for (const PrefixRange& range : GS1_COUNTRY_PREFIXES)
    if (range.low <= prefix && prefix <= range.high) return QString::fromUtf8(range.country);
  // The table has gaps, for example 20 to 29, and a prefix in one of them gives no guess.
  return QString();
}

}  // namespace pos::car_parts

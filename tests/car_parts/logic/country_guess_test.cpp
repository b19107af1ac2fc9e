#include "car_parts/logic/country_guess.h"

#include <gtest/gtest.h>

namespace pos::car_parts {
namespace {

TEST(CountryGuessTest, TheFirstThreeDigitsNameTheCountry) {
  const QString usa = QStringLiteral("الولايات المتحدة الأمريكية");
  struct Case {
    QString barcode;
    QString country;
  } const cases[] = {
      {"613", "الجزائر"},
      {"6130000000017", "الجزائر"},
      {"61", ""},
      {"", ""},
      {QString(), ""},
      // Letters, hyphens and blanks are dropped before the prefix is taken.
      {"AB-619 12", "تونس"},
      {QStringLiteral("\u0666\u0662\u0662\u0661\u0662\u0663"), "مصر"},
      {"6221234", "مصر"},
      // Leading zeros: the prefix 12.
      {"0123456789012", usa},
      {"0190000000000", usa},
      {"0200000000000", ""},
      {"4400000000000", "ألمانيا"},
      {"4410000000000", ""},
      {"4600000000000", "روسيا"},
      {"4990000000000", "اليابان"},
      {"9490000000000", "نيوزيلندا"},
      {"9500000000000", ""},
      // In-store and book numbers belong to no office.
      {"2501234567890", ""},
      {"9781234567897", ""},
      // Only the first three digits count, whatever follows.
      {"300", "فرنسا"},
      {"3-7-9", "فرنسا"},
      // A superscript digit has no place value: no guess rather than a wrong one.
      {QStringLiteral("6\u00B913"), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guess_country_from_barcode(c.barcode), c.country) << c.barcode.toStdString();
}

}  // namespace
}  // namespace pos::car_parts

/*
 * Checks which text is shown for a stored product or unit name in each interface language. Two
 * tests switch the translator and run tables of cases through the naming functions; the other two
 * look translations up in a temporary program directory's database. The language is state shared
 * by the process, so each test that depends on it sets it itself.
 */
#include "core/product_names.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "core/translator.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

using OptText = std::optional<QString>;

class ProductNames : public ::testing::Test {
 protected:
  // Runs even when a failed ASSERT leaves the test body early, so a language set to "en" or "fr"
  // cannot leak into the next test of this fixture.
  void TearDown() override { translator().set_language("ar"); }
};

TEST_F(ProductNames, PicksTheTranslationOfTheLanguageOnly) {
  struct Case {
    const char* lang;
    OptText name_en;
    OptText name_fr;
    const char* want;
  };
  const Case cases[] = {
      {"en", "Milk", "Lait", "Milk"},
      {"en", std::nullopt, "Lait", "حليب"},
      {"en", "", "Lait", "حليب"},
      {"en", "  ", std::nullopt, "  "},  // not trimmed
      {"fr", "Milk", "Lait", "Lait"},
      {"fr", "Milk", std::nullopt, "حليب"},  // no fall-back to English
      {"fr", "Milk", "", "حليب"},
      {"ar", "Milk", "Lait", "حليب"},
  };
  for (const Case& c : cases) {
    // ASSERT rather than EXPECT: with a refused language the comparison below would run in the
    // previous case's language.
    ASSERT_TRUE(translator().set_language(c.lang));
    EXPECT_EQ(get_localized_product_name(QString::fromUtf8("حليب"), c.name_en, c.name_fr),
              QString::fromUtf8(c.want))
        << c.lang << " " << c.name_en.value_or("<absent>").toStdString();
  }
  translator().set_language("en");
  // QString treats null and empty as equal, so only isNull() shows that a null name stays null.
  EXPECT_TRUE(get_localized_product_name(QString()).isNull());
  EXPECT_EQ(get_localized_product_name(""), "");
}

// The product's own translation of its larger unit first, the text tables' for the built-in
// carton and piece, the stored unit otherwise; a line's name keeps its bytes when its unit reads
// the same.
TEST_F(ProductNames, ALineShowsItsUnitInTheInterfaceLanguage) {
  const QString carton = QString::fromUtf8("كرتون");
  const QString piece = QString::fromUtf8("قطعة");
  // The stored name is the part before the bar, and translations lose their outer spaces, as the
  // checks on stored and en at the end confirm.
  const UnitNames box = unit_names(QString::fromUtf8("علبة|6"), " Box ", "Boîte");
  // Empty translations count as none, so in English this carton takes "Carton" from the text
  // tables.
  const UnitNames plain = unit_names(carton + "|12", "", "");
  struct Case {
    const char* lang;
    QString line;
    UnitNames names;
    QString want;
  };
  const Case cases[] = {
      {"en", "Soda (علبة)", box, "Soda (Box)"},
      {"fr", "Soda (علبة)", box, "Soda (Boîte)"},
      {"ar", "Soda (علبة)", box, "Soda (علبة)"},
      {"en", "Soda (" + carton + ")", plain, "Soda (Carton)"},
      {"fr", "Soda (" + carton + ")", box, "Soda (Carton)"},  // not the product's unit
      {"ar", "Soda (" + carton + ")", plain, "Soda (" + carton + ")"},
      {"en", "Soda (Pack)", box, "Soda (Pack)"},
      {"en", "Soda", box, "Soda"},
      {"en", "Soda  (" + carton + ")", {}, "Soda (Carton)"},
      {"fr", "Soda (" + piece + ")", {}, "Soda (Pièce)"},
      {"en", "Soda (" + piece + ")", plain, "Soda (Piece)"},
      {"ar", "Soda (" + piece + ")", {}, "Soda (" + piece + ")"},
      {"en", "Soda ()", box, "Soda ()"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(translator().set_language(c.lang));
    EXPECT_EQ(shown_line_name(c.line, c.names), c.want) << c.lang << " " << c.line.toStdString();
  }
  EXPECT_EQ(box.stored, QString::fromUtf8("علبة"));
  EXPECT_EQ(box.en, "Box");
  // With nothing before the bar the unit falls back to the carton.
  EXPECT_EQ(unit_names("|6", "", "").stored, carton);
}

TEST_F(ProductNames, LooksTranslationsUpByTheExactStoredName) {
  test::TempProgramDir dir;
  {
    auto conn = connect_db();
    const char* sql = "INSERT INTO products (barcode, name, name_en, name_fr) VALUES (?, ?, ?, ?)";
    conn.execute(sql, {"1", QString::fromUtf8("حليب"), "Milk", "Lait"});
    conn.execute(sql, {"2", QString::fromUtf8("حليب"), "Other milk", "Autre lait"});
    conn.execute(sql, {"3", QString::fromUtf8("خبز"), QVariant(), ""});
    conn.execute(sql, {"4", "Tea", "Tea", QVariant()});
    // The look-ups below take no connection, so the rows must be committed for another connection
    // to see them.
    conn.commit();
  }
  struct Case {
    const char* name;
    OptText name_en;
    OptText name_fr;
  };
  // "tea" and "Tea " differ from the stored "Tea" only by case and a trailing space, and still
  // find nothing.
  const Case cases[] = {
      {"حليب", "Milk", "Lait"},   // the first stored of two equal names
      {"خبز", std::nullopt, ""},  // NULL stays absent, the empty text stays empty
      {"tea", std::nullopt, std::nullopt},
      {"Tea ", std::nullopt, std::nullopt},
      {"جبن", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const ProductNameTranslations got = get_product_name_translations(QString::fromUtf8(c.name));
    EXPECT_EQ(got.name_en, c.name_en) << c.name;
    EXPECT_EQ(got.name_fr, c.name_fr) << c.name;
  }
  translator().set_language("fr");
  // The French text of this product is stored but empty, so the name shown is the stored Arabic
  // one.
  const auto pair = get_product_name_translations(QString::fromUtf8("خبز"));
  EXPECT_EQ(get_localized_product_name(QString::fromUtf8("خبز"), pair.name_en, pair.name_fr),
            QString::fromUtf8("خبز"));
}

TEST_F(ProductNames, AFailedLookUpHasNoTranslations) {
  test::TempProgramDir dir(false);  // no products table
  // The failing query ends as two absent texts instead of an exception, which makes a caller show
  // the stored name.
  const ProductNameTranslations got = get_product_name_translations("Milk");
  EXPECT_FALSE(got.name_en);
  EXPECT_FALSE(got.name_fr);
}

}  // namespace
}  // namespace pos

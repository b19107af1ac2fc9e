// The release date's month names and the top-up tables.
#include "settings/logic/settings_constants.h"

#include <gtest/gtest.h>

#include "settings/logic/settings_subtabs.h"
#include "settings/logic/store_identity.h"
#include "support/widget_test_util.h"

namespace pos::settings {
namespace {

// Marks literals with accented or Arabic letters as UTF-8 and keeps the expectations short.
QString u(const char* s) { return QString::fromUtf8(s); }

// A language without month names of its own, such as "de", gets the Arabic ones. Months count from
// 1, so 8 is August, and 13 gives no name rather than wrapping round to January.
TEST(SettingsConstants, ReleaseMonthInTheLanguageWithArabicForOthers) {
  EXPECT_EQ(release_text("en"), "November 2026");
  EXPECT_EQ(release_text("fr"), "Novembre 2026");
  EXPECT_EQ(release_text("ar"), u("نوفمبر 2026"));
  EXPECT_EQ(release_text("de"), u("نوفمبر 2026"));
  EXPECT_EQ(month_name("fr", 8), u("Août"));
  EXPECT_FALSE(month_name("en", 13));
}

// The operators are checked by index because their order is part of the table. A missing entry is
// an empty optional and not an empty string: "mobilis" has no second offers code, and an unknown
// operator has no template.
TEST(SettingsConstants, TopUpTablesListTheOperatorsInOrder) {
  EXPECT_STREQ(FLEXY_OPERATORS[0].key, "mobilis");
  EXPECT_STREQ(FLEXY_OPERATORS[1].key, "djezzy");
  EXPECT_STREQ(FLEXY_OPERATORS[2].key, "ooredoo");
  EXPECT_EQ(flexy_default_offers_code("mobilis"), "*600#");
  EXPECT_FALSE(flexy_alt_offers_code("mobilis"));
  EXPECT_EQ(flexy_alt_offers_code("djezzy"), "*707#");
  EXPECT_EQ(flexy_default_template("ooredoo"), "*115*{amount}*{phone}#");
  EXPECT_FALSE(flexy_default_template("other"));
}

// The caller's predicate says which features are on. The tab has a fixed place between "barcode"
// and "fields", and features without a page in it, such as "web_orders", do not bring it up.
TEST(SettingsSubtabs, TheAddOnsTabNeedsOneOfItsFeatures) {
  struct Case {
    QStringList enabled;
    bool addons;
  } cases[] = {
      {{}, false},
      {{"car_parts_catalog"}, true},
      {{"flexy"}, true},
      {{"cloud_sync"}, true},
      {{"web_orders", "invoice_ocr"}, false},
  };
  for (const auto& c : cases) {
    const QStringList keys =
        bar_subtab_keys([&](const QString& feature) { return c.enabled.contains(feature); });
    if (c.addons) {
      EXPECT_EQ(keys, (QStringList{"app", "store", "invoice", "barcode", "addons", "fields",
                                   "backup", "about"}))
          << c.enabled.join(",").toStdString();
    } else {
      EXPECT_EQ(keys,
                (QStringList{"app", "store", "invoice", "barcode", "fields", "backup", "about"}))
          << c.enabled.join(",").toStdString();
    }
  }
}

// The pages follow a fixed order, not that of the enabled features: {"car_parts_catalog", "flexy"}
// gives "flexy" first. One feature can bring several pages, as "cloud_sync" does with "cloud" and
// "special".
TEST(SettingsSubtabs, TheAddOnsRowOffersThePagesOfTheFeaturesOn) {
  struct Case {
    QStringList enabled;
    QStringList pages;
  } cases[] = {
      {{}, {}},
      {{"restaurant_tables"}, {"restaurant_tables"}},
      {{"cloud_sync"}, {"cloud", "special"}},
      {{"car_parts_catalog", "flexy"}, {"flexy", "car_parts_catalog"}},
      {{"cloud_sync", "flexy", "restaurant_tables", "car_parts_catalog", "web_orders"},
       {"cloud", "special", "flexy", "restaurant_tables", "car_parts_catalog"}},
      {{"web_orders", "invoice_ocr"}, {}},
  };
  for (const auto& c : cases) {
    // Records the questions put to the predicate. Each of the four features is asked about once
    // and in page order, even "cloud_sync" with its two pages and features that are off.
    QStringList asked;
    const QStringList pages = offered_addon_pages([&](const QString& feature) {
      asked << feature;
      return c.enabled.contains(feature);
    });
    EXPECT_EQ(pages, c.pages) << c.enabled.join(",").toStdString();
    EXPECT_EQ(asked,
              (QStringList{"cloud_sync", "flexy", "restaurant_tables", "car_parts_catalog"}));
  }
  EXPECT_EQ(addon_label_key("special"), "special_products_nav");
  // An unknown page gives an empty key, not an error.
  EXPECT_EQ(addon_label_key("nowhere"), "");
}

// Without a remembered page, or with one no longer offered, the first offered page is shown. With
// nothing offered there is no page at all, so the caller must be ready for nullopt.
TEST(SettingsSubtabs, TheRememberedAddOnPageStaysWhileItIsOffered) {
  const QStringList offered{"flexy", "car_parts_catalog"};
  EXPECT_EQ(addon_page_to_show(std::nullopt, offered), "flexy");
  EXPECT_EQ(addon_page_to_show(QString("car_parts_catalog"), offered), "car_parts_catalog");
  EXPECT_EQ(addon_page_to_show(QString("special"), offered), "flexy");
  EXPECT_EQ(addon_page_to_show(QString("special"), {}), std::nullopt);
}

// Two fields share a row: field i sits in row i / 2, and in column i % 2 when read from left to
// right. From right to left the columns swap, so field 5 is in row 2 at column 1 or 0. All colons
// at the end of a label go, so "Name::" loses both, while the one inside "Time: now" stays.
TEST(StoreIdentity, PairsStartAtTheReadingSideAndLabelsLoseTrailingColons) {
  const GridCell ltr[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
  const GridCell rtl[] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {2, 0}, {3, 1}, {3, 0}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(store_field_cell(i, true).row, ltr[i].row);
    EXPECT_EQ(store_field_cell(i, true).column, ltr[i].column) << i;
    EXPECT_EQ(store_field_cell(i, false).column, rtl[i].column) << i;
  }
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {{"Store Logo:", "Store Logo"},
               {"Name::", "Name"},
               {"Nom\xEF\xBC\x9A", "Nom"},
               {"Time: now", "Time: now"},
               {"Trade Register No. (RC)", "Trade Register No. (RC)"}};
  for (const auto& c : cases) EXPECT_EQ(without_trailing_colons(u(c.text)), u(c.shown));
}

}  // namespace
}  // namespace pos::settings

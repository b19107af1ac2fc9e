/*
 * Builds the place and activity tables in Arabic, English and French and checks their contents and
 * the menus driven by them. The tables hold texts of the language active when they are built, so a
 * LanguageGuard comes before the build wherever a test picks a language. Choices flow downwards:
 * update_states refills the state and municipality menus for a country, then update_municipalities
 * refills the last one for a state. Activities go the other way too, from a stored key or label
 * back to the key.
 */
#include "cloud/store_profile_tables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "core/qstring_printer.h"
#include "core/translator.h"
#include "support/language_guard.h"

namespace pos::cloud {
namespace {

// The single entry offered where a state has no municipality list, as for every Tunisian and
// Libyan state tried here.
const QString kDash = QString::fromLatin1(kNoMunicipality);

// Turns expected keys into menu texts of the current language. "-" has no translation and comes
// back as itself, so a list holding only kDash passes through unchanged.
QStringList shown(const QStringList& keys) {
  QStringList out;
  for (const QString& key : keys) out << _(key);
  return out;
}

// --- The cascade of the three address menus ---------------------------------------------------

TEST(StoreProfileTables, ChoosingACountryOffersItsStatesAndSelectsItsDefault) {
  struct Case {
    const char* country;
    int states;
    const char* state;
    int state_position;          // 1-based, in the state menu
    QStringList municipalities;  // keys; "-" stands for itself
    const char* municipality;    // nullptr: "-"
  } cases[] = {
      {"algeria",
       58,
       "algiers",
       16,
       {"algiers_center", "sidi_m_hamed", "bab_el_oued", "el_harrach", "cheraga", "zeralda",
        "dar_el_beida"},
       "algiers_center"},
      {"tunisia", 24, "tunis", 1, {kDash}, nullptr},
      {"libya", 22, "butnan", 1, {kDash}, nullptr},
  };
  for (const QString lang : {"ar", "en", "fr"}) {
    test::LanguageGuard language(lang);
    // Built after the guard is set: a table built earlier would hold another language's texts and
    // no _() lookup below would match it.
    const GeoData geo = build_geo_data();
    for (const Case& c : cases) {
      SCOPED_TRACE(lang.toStdString() + " " + c.country);
      // Start from another country, so every menu has to change.
      PlaceMenus menus = default_place_menus(geo);
      // Libya starts from Tunisia because the other two start from Libya. Starting a case from its
      // own country would let menus that never changed pass.
      update_states(geo, menus, _(c.country == QLatin1String("libya") ? "tunisia" : "libya"));
      menus.country = _(c.country);
      update_states(geo, menus, _(c.country));
      EXPECT_EQ(menus.state_values.size(), c.states);
      EXPECT_EQ(menus.state, _(c.state));
      // indexOf counts from 0 and gives -1 for a missing text, so Algiers at index 15 becomes 16,
      // and a state absent from its own menu becomes 0, which no case expects.
      EXPECT_EQ(menus.state_values.indexOf(menus.state) + 1, c.state_position);
      EXPECT_EQ(menus.municipality_values, shown(c.municipalities));
      EXPECT_EQ(menus.municipality, c.municipality ? _(c.municipality) : kDash);
    }
  }
}

TEST(StoreProfileTables, ATextThatNamesNoCountryChangesNothing) {
  test::LanguageGuard language("ar");
  const GeoData geo = build_geo_data();
  // With Arabic active, the English and French country names are unknown texts, and "governorates"
  // is an inner name, not a country. Matching is by the current language's text only.
  for (const QString text : {"", "Algeria", "Tunisie", "governorates"}) {
    SCOPED_TRACE(text.toStdString());
    PlaceMenus menus = default_place_menus(geo);
    // Picks Oran before the snapshot, so that falling back to Algeria's default, Algiers, would
    // differ from the saved state.
    update_municipalities(geo, menus, _("oran"));
    const PlaceMenus before = menus;
    update_states(geo, menus, text);
    EXPECT_EQ(menus.state_values, before.state_values);
    EXPECT_EQ(menus.state, before.state);
    EXPECT_EQ(menus.municipality_values, before.municipality_values);
    EXPECT_EQ(menus.municipality, before.municipality);
  }
}

TEST(StoreProfileTables, ChoosingAStateOffersItsMunicipalitiesOrTheDash) {
  // Municipalities depend on country and state together: "sousse" under Algeria and "oran" under
  // Libya both give the dash, although each is a known state of another country.
  struct Case {
    const char* country;
    const char* state;
    int municipalities;  // 1 with "-" alone
    const char* first;   // nullptr: "-"
  } cases[] = {
      {"algeria", "setif", 9, "setif"},
      {"algeria", "oran", 6, "oran"},
      {"algeria", "tindouf", 2, "tindouf"},
      {"algeria", "bordj_badji_mokhtar", 2, "bordj_badji_mokhtar"},
      {"algeria", "djanet", 2, "djanet"},
      {"algeria", "ain_guezzam", 2, "ain_guezzam"},
      {"algeria", "el_bayadh", 5, "el_bayadh"},
      {"algeria", "sousse", 1, nullptr},  // a governorate while Algeria is chosen
      {"tunisia", "sousse", 1, nullptr},
      {"libya", "oran", 1, nullptr},
  };
  for (const QString lang : {"ar", "en"}) {
    test::LanguageGuard language(lang);
    const GeoData geo = build_geo_data();
    for (const Case& c : cases) {
      SCOPED_TRACE(lang.toStdString() + " " + c.country + " " + c.state);
      PlaceMenus menus = default_place_menus(geo);
      menus.country = _(c.country);
      update_states(geo, menus, menus.country);
      // Must follow update_states, which selects the country's default state and its
      // municipalities and would overwrite a choice made earlier.
      update_municipalities(geo, menus, _(c.state));
      EXPECT_EQ(menus.municipality_values.size(), c.municipalities);
      EXPECT_EQ(menus.municipality, c.first ? _(c.first) : kDash);
    }
  }
}

TEST(StoreProfileTables, OneMunicipalityStandsUnderTwoStates) {
  const GeoData geo = build_geo_data();
  EXPECT_TRUE(geo.municipalities_of(_("illizi")).contains(_("bordj_el_houasse")));
  EXPECT_TRUE(geo.municipalities_of(_("djanet")).contains(_("bordj_el_houasse")));
  // The state's text is not itself an entry of its list. The central municipality has its own key,
  // "algiers_center", so the two stay distinguishable.
  EXPECT_FALSE(geo.municipalities_of(_("algiers")).contains(_("algiers")));
}

// --- The table itself, in every language ------------------------------------------------------

TEST(StoreProfileTables, TheTableHasItsShapeAndNoTwoEntriesOfAListMerge) {
  for (const QString lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang.toStdString());
    test::LanguageGuard language(lang);
    const GeoData geo = build_geo_data();
    // Each list is checked for duplicates by itself. Two keys translated to the same text would
    // shrink the set below the list's size, while the same text in two different lists is allowed.
    std::vector<QStringList> lists = {geo.countries, geo.algerian_state_texts(), geo.governorates,
                                      geo.districts};
    int municipalities = 0;
    for (const auto& [state, list] : geo.algerian_states) {
      lists.push_back(list);
      municipalities += static_cast<int>(list.size());
      EXPECT_GE(list.size(), 2) << state.toStdString();
      EXPECT_LE(list.size(), 9) << state.toStdString();
    }
    // Counts entries, not distinct places: "bordj_el_houasse" is counted under both Illizi and
    // Djanet.
    EXPECT_EQ(municipalities, 282);
    for (const QStringList& list : lists)
      EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), list.size())
          << list.join(", ").toStdString();
    // The inner names of the two flat lists are never offered.
    for (const QStringList& list : lists) {
      EXPECT_FALSE(list.contains("governorates"));
      EXPECT_FALSE(list.contains("districts"));
    }
  }
}

TEST(StoreProfileTables, EveryPlaceHasItsOwnTextInEveryLanguage) {
  for (const QString lang : {"ar", "en", "fr"}) {
    SCOPED_TRACE(lang.toStdString());
    test::LanguageGuard language(lang);
    const GeoData geo = build_geo_data();
    QStringList texts = geo.countries + geo.governorates + geo.districts;
    for (const auto& [state, list] : geo.algerian_states) texts << state << list;
    // A key without a text is shown as the key itself.
    const QRegularExpression key_form("^[a-z0-9_]+$");
    // The pattern matches a text made only of lowercase ASCII letters, digits and underscores.
    // "oran" would be reported as an untranslated key, "Oran" would not, so a new place needs a
    // text that differs from its key at least by a capital.
    for (const QString& text : texts)
      EXPECT_FALSE(key_form.match(text).hasMatch()) << text.toStdString();
  }
  test::LanguageGuard french("fr");
  // Key and text differ only in the capital here, so the exact French text is pinned.
  EXPECT_EQ(_("chellala"), "Chellala");
}

// --- The activity menu ------------------------------------------------------------------------

TEST(StoreProfileTables, EveryActivityLabelGivesBackItsKey) {
  const struct {
    const char* lang;
    // Ten labels of the current language plus the ten Arabic ones, which are recognised in every
    // language. In Arabic the two sets coincide, which leaves 10.
    int reverse_entries;
  } cases[] = {{"ar", 10}, {"en", 20}, {"fr", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    test::LanguageGuard language(c.lang);
    const ActivityTable table = build_activity_table();
    EXPECT_EQ(table.reverse_map.size(), c.reverse_entries);
    ASSERT_EQ(table.business_types_display.size(), 10);
    for (const char* key : kStoreActivityKeys) {
      // Both routes are checked because get_current_key falls back to "alimentation" for an
      // unknown label. That fallback would hide a missing entry for "alimentation" itself, whereas
      // the direct map lookup would not.
      EXPECT_EQ(get_current_key(table, _(key)), key);
      EXPECT_EQ(table.reverse_map.value(_(key)), key);
    }
    EXPECT_EQ(get_current_key(table, "no such activity"), "alimentation");
    EXPECT_EQ(get_current_key(table, ""), "alimentation");
  }
}

TEST(StoreProfileTables, AStoredActivityIsShownByItsKeyOrLabel) {
  // The stored value may be a key, a label of the current language or an Arabic label. "Kiosk"
  // leads to "kiosque" in English, but in French it matches none of these and falls back to
  // "alimentation".
  struct Case {
    const char* lang;
    QString stored;
    const char* shown_key;
  } cases[] = {
      {"ar", "", "alimentation"},        {"ar", "restaurant", "restaurant"},
      {"ar", "مطعم", "restaurant"},      {"en", "مطعم", "restaurant"},
      {"fr", "مطعم", "restaurant"},      {"en", "Kiosk", "kiosque"},
      {"fr", "Kiosk", "alimentation"},  // an English label in French is unknown
      {"en", "unknown", "alimentation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.stored.toStdString());
    test::LanguageGuard language(c.lang);
    const ActivityTable table = build_activity_table();
    EXPECT_EQ(activity_label_for_stored(table, c.stored), _(c.shown_key));
  }
  test::LanguageGuard arabic("ar");
  // Compared with a literal, since the loop above uses _() on the expected side and would not
  // notice a changed Arabic text.
  EXPECT_EQ(activity_label_for_stored(build_activity_table(), ""), "مواد غذائية");
}

}  // namespace
}  // namespace pos::cloud

#pragma once
// What the store profile offers in its menus: the countries with their states and the
// municipalities of the Algerian states, and the ten activities. Built from translation keys in
// the language current when a window is built, so every comparison is between texts of that one
// language; only keys are ever stored.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace pos::cloud {

// The municipality shown while the country has no municipality level.
inline constexpr char kNoMunicipality[] = "-";

struct GeoData {
  QString algeria, tunisia, libya;
  QStringList countries;  // in menu order
  // State text to its municipality texts, in menu order.
  std::vector<std::pair<QString, QStringList>> algerian_states;
  QStringList governorates;  // Tunisia
  QStringList districts;     // Libya

  QStringList algerian_state_texts() const;
  // The states of the country with that text; empty for any other text.
  QStringList states_of(const QString& country) const;
  // The municipalities of the Algerian state with that text; empty for any other text.
  QStringList municipalities_of(const QString& state) const;
};

GeoData build_geo_data();

// The three address menus as the window holds them: what each offers and what each shows.
struct PlaceMenus {
  QString country, state, municipality;
  QStringList state_values, municipality_values;
};

// Algeria, Algiers and Algiers Center, with the states of Algeria and the municipalities of
// Algiers offered.
PlaceMenus default_place_menus(const GeoData& geo);
// The country menu's action: offers the chosen country's states and selects its default state;
// a text that names no country changes nothing.
void update_states(const GeoData& geo, PlaceMenus& menus, const QString& choice);
// The state menu's action: offers the chosen Algerian state's municipalities, or "-" alone
// while the country is not Algeria or the text names no Algerian state.
void update_municipalities(const GeoData& geo, PlaceMenus& menus, const QString& choice);

// The ten keys stored in `cloud_business_type` and sent as `business_type`.
inline constexpr std::array<const char*, 10> kStoreActivityKeys = {
    "alimentation",      "vetements",  "pieces_detachees", "fournitures_scolaires",
    "articles_de_sport", "droguerie",  "restaurant",       "cafe",
    "kiosque",           "cosmetiques"};

struct ActivityTable {
  std::vector<std::pair<QString, QString>> business_type_map;  // key, shown text
  // The fixed Arabic labels, then the shown texts of the current language, to their keys.
  QHash<QString, QString> reverse_map;
  QStringList business_types_display;

  // The shown text of an activity key, empty for any other text.
  QString label_of(const QString& key) const;
  bool is_key(const QString& text) const;
};

ActivityTable build_activity_table();
// The key of the shown selection; "alimentation" for a text that is no activity's.
QString get_current_key(const ActivityTable& table, const QString& selection);
// What the menu shows for a stored `cloud_business_type`: a key, a fixed Arabic label or a
// shown text of the current language; anything else (and nothing) shows "alimentation".
QString activity_label_for_stored(const ActivityTable& table, const QString& stored);

}  // namespace pos::cloud

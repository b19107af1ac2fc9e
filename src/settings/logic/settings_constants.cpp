/*
 * Turns language codes, month numbers and operator keys into display text by scanning small
 * constant tables. The three flexy functions share one lookup template and release_text builds on
 * month_name; nothing is stored between calls, so their order does not matter.
 */
#include "settings/logic/settings_constants.h"

namespace pos::settings {
namespace {

struct MonthNames {
  const char* lang;
  std::array<const char*, 12> names;
};

constexpr std::array<MonthNames, 3> kMonthNames = {{
    {"ar",
     {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر",
      "نوفمبر", "ديسمبر"}},
    {"en",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September",
      "October", "November", "December"}},
    {"fr",
     {"Janvier", "Février", "Mars", "Avril", "Mai", "Juin", "Juillet", "Août", "Septembre",
      "Octobre", "Novembre", "Décembre"}},
}};

template <std::size_t N>
std::optional<QString> lookup(const std::array<std::pair<const char*, const char*>, N>& table,
                              const QString& key) {
  for (const auto& [k, v] : table) {
    // The match is exact and case-sensitive: "djezzy" finds its entry, "Djezzy" ends in nullopt.
    if (key == QLatin1String(k)) return QString::fromUtf8(v);
  }
  return std::nullopt;
}

}  // namespace

std::optional<QString> month_name(const QString& lang_code, int month) {
  if (month < 1 || month > 12) return std::nullopt;
  // The fallback is whatever entry stands first, so Arabic must stay at the front of kMonthNames;
  // a code such as "de" matches nothing and keeps it.
  const MonthNames* list = &kMonthNames[0];
  for (const auto& m : kMonthNames) {
    if (lang_code == QLatin1String(m.lang)) list = &m;
  }
  return QString::fromUtf8(list->names[month - 1]);
}

QString release_text(const QString& lang_code) {
  // Dereferencing without a check relies on APP_RELEASE_MONTH staying within 1..12.
  return *month_name(lang_code, APP_RELEASE_MONTH) + QLatin1Char(' ') +
         QString::number(APP_RELEASE_YEAR);
}

std::optional<QString> flexy_default_template(const QString& operator_key) {
  return lookup(FLEXY_DEFAULT_TEMPLATES, operator_key);
}
std::optional<QString> flexy_default_offers_code(const QString& operator_key) {
  return lookup(FLEXY_DEFAULT_OFFERS_CODES, operator_key);
}
std::optional<QString> flexy_alt_offers_code(const QString& operator_key) {
  return lookup(FLEXY_ALT_OFFERS_CODES, operator_key);
}

}  // namespace pos::settings

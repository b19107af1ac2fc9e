#pragma once
// The program's version and release date, and the mobile top-up tables of the top-up page.

#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace pos::settings {

inline constexpr const char* APP_VERSION = "1.0.1";
inline constexpr int APP_RELEASE_YEAR = 2026;
inline constexpr int APP_RELEASE_MONTH = 11;

// The month's name (1 = January) in the interface language; the Arabic names for a language
// without its own list, nullopt for a month outside 1..12.
std::optional<QString> month_name(const QString& lang_code, int month);
// "November 2026": the release month in the language, one space, the year.
QString release_text(const QString& lang_code);

// Operator keys complete the per-operator top-up settings keys ("flexy_com_port_mobilis").
struct FlexyOperator {
  const char* key;
  const char* name_key;  // the text key of its card's title
};
inline constexpr std::array<FlexyOperator, 3> FLEXY_OPERATORS = {{
    {"mobilis", "flexy_operator_mobilis"},
    {"djezzy", "flexy_operator_djezzy"},
    {"ooredoo", "flexy_operator_ooredoo"},
}};

// "{phone}" and "{amount}" are replaced as plain text; the trailing digits before "#" are the
// operator PIN the shop types over on the top-up page.
inline constexpr std::array<std::pair<const char*, const char*>, 3> FLEXY_DEFAULT_TEMPLATES = {{
    {"mobilis", "*610*{phone}*{amount}*0000#"},
    {"djezzy", "*770*{phone}*{amount}*00000#"},
    {"ooredoo", "*115*{amount}*{phone}#"},
}};
inline constexpr const char* FLEXY_FALLBACK_TEMPLATE = "*XXX*{phone}*{amount}#";

inline constexpr std::array<std::pair<const char*, const char*>, 3> FLEXY_DEFAULT_OFFERS_CODES = {{
    {"mobilis", "*600#"},
    {"djezzy", "*720#"},
    {"ooredoo", "*500#"},
}};
// Suggested when the first offers code does not answer; mobilis has none.
inline constexpr std::array<std::pair<const char*, const char*>, 2> FLEXY_ALT_OFFERS_CODES = {{
    {"djezzy", "*707#"},
    {"ooredoo", "*151#"},
}};

// Lookups in the tables above; nullopt for an operator without an entry.
std::optional<QString> flexy_default_template(const QString& operator_key);
std::optional<QString> flexy_default_offers_code(const QString& operator_key);
std::optional<QString> flexy_alt_offers_code(const QString& operator_key);

}  // namespace pos::settings

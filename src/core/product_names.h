#pragma once
// A product's name in the interface language: its English or French translation when one was
// entered, its base name otherwise.

#include <QString>
#include <optional>

namespace pos {

struct ProductNameTranslations {
  std::optional<QString> name_en;
  std::optional<QString> name_fr;
};

// No trimming and no fall-back between languages: "en" uses only `name_en`, "fr" only `name_fr`.
QString get_localized_product_name(const QString& name,
                                   const std::optional<QString>& name_en = std::nullopt,
                                   const std::optional<QString>& name_fr = std::nullopt);
// The translations of the first product whose name is exactly `name`; both absent when there is
// none or the look-up fails.
ProductNameTranslations get_product_name_translations(const QString& name);

// A sold line's name split at the unit in its closing parentheses ("Soda (كرتون)" -> "Soda",
// "كرتون"), both trimmed; no unit when the name does not end in one.
struct NameWithUnit {
  QString product_name;
  std::optional<QString> unit;
};
NameWithUnit split_unit_suffix(const QString& line_name);

}  // namespace pos

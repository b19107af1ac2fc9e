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

// A product's larger unit in each language: the name its unit text stores and the translations
// entered beside it (empty: none).
struct UnitNames {
  QString stored;
  QString en;
  QString fr;
};
// The larger unit's stored name: the text before the first "|" of the unit text ("كرتون|12"),
// "كرتون" when it names none.
QString carton_unit_name(const QString& unit_text);
UnitNames unit_names(const QString& unit_text, const QString& unit_en, const QString& unit_fr);
// A unit as the screens and the paper show it: the product's translation for the interface
// language when the unit is its larger unit and one is stored, the text tables' for the built-in
// units (the carton and the piece), the unit as stored otherwise. What is stored keeps the
// stored form.
QString shown_unit(const QString& unit, const UnitNames& names = {});
// A line's name with its unit shown so ("Water (كرتون)" -> "Water (Carton)"); a name without a
// unit, or whose unit reads the same, as it stands.
QString shown_line_name(const QString& line_name, const UnitNames& names = {});

}  // namespace pos

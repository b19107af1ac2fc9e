/*
 * Chooses the text shown for a product, a unit or a sold line in the interface language, and takes
 * stored unit texts and line names apart. The language is asked of the translator on each call, so
 * nothing is remembered between calls. For a line, the name is split at its closing parentheses,
 * the unit alone is translated, and the two are joined again.
 */
#include "core/product_names.h"

#include <QRegularExpression>

#include "core/db.h"
#include "core/translator.h"

namespace pos {

namespace {

// An empty translation counts as none, so the base name is shown instead of a blank.
bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }

std::optional<QString> optional_text(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  return row.text(i);
}

}  // namespace

QString get_localized_product_name(const QString& name, const std::optional<QString>& name_en,
                                   const std::optional<QString>& name_fr) {
  const QString lang = translator().current_language();
  if (lang == QLatin1String("en") && present(name_en)) return *name_en;
  if (lang == QLatin1String("fr") && present(name_fr)) return *name_fr;
  return name;
}

ProductNameTranslations get_product_name_translations(const QString& name) {
  try {
    auto conn = connect_db();
    auto row = conn.fetch_one(
        QStringLiteral("SELECT name_en, name_fr FROM products WHERE name = ? LIMIT 1"), {name});
    if (!row) return {};
    return {optional_text(*row, 0), optional_text(*row, 1)};
  } catch (...) {
    return {};
  }
}

NameWithUnit split_unit_suffix(const QString& line_name) {
  // The closing parenthesis must be the last character: "Soda (x)" gives "Soda" and "x", while
  // "Soda (x) big" has no unit.
  static const QRegularExpression pattern(QStringLiteral("^(.*?)\\s*\\((.*?)\\)$"));
  const auto match = pattern.match(line_name);
  if (!match.hasMatch()) return {line_name.trimmed(), std::nullopt};
  return {match.captured(1).trimmed(), match.captured(2).trimmed()};
}

QString carton_unit_name(const QString& unit_text) {
  const int bar = unit_text.indexOf(QLatin1Char('|'));
  // "علبة|12" gives "علبة"; "|12" and a text without a bar both fall through to the built-in
  // carton.
  if (bar >= 0 && !unit_text.left(bar).isEmpty()) return unit_text.left(bar);
  return QStringLiteral("كرتون");
}

UnitNames unit_names(const QString& unit_text, const QString& unit_en, const QString& unit_fr) {
  return {carton_unit_name(unit_text), unit_en.trimmed(), unit_fr.trimmed()};
}

QString shown_unit(const QString& unit, const UnitNames& names) {
  const QString lang = translator().current_language();
  if (!unit.isEmpty() && unit == names.stored) {
    if (lang == QLatin1String("en") && !names.en.isEmpty()) return names.en;
    if (lang == QLatin1String("fr") && !names.fr.isEmpty()) return names.fr;
  }
  // The built-in units, as the forms offer them.
  if (unit == QStringLiteral("كرتون")) return _(QStringLiteral("carton"));
  if (unit == QStringLiteral("قطعة")) return _(QStringLiteral("piece"));
  return unit;
}

QString shown_line_name(const QString& line_name, const UnitNames& names) {
  const NameWithUnit split = split_unit_suffix(line_name);
  if (!split.unit || split.unit->isEmpty()) return line_name;
  const QString unit = shown_unit(*split.unit, names);
  // Returning the line itself keeps its spacing, since joining it again would turn "Soda(x)" into
  // "Soda (x)".
  if (unit == *split.unit) return line_name;
  return split.product_name + QStringLiteral(" (") + unit + QLatin1Char(')');
}

}  // namespace pos

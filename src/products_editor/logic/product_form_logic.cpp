/*
 * Holds the form's calculations and its category queries. The text helpers and the display map
 * work on their arguments alone, while the category functions each open their own connection and
 * let errors pass to the caller. The map is a plain list searched from the front, which keeps the
 * order in which names were added.
 */
#include "products_editor/logic/product_form_logic.h"

#include "core/db.h"
#include "core/format.h"
#include "core/text.h"

namespace pos::products {

namespace {

// Only a truly empty text takes the default; anything else must parse, or the result is nullopt.
std::optional<double> number_or(const QString& text, double empty_value) {
  if (text.isEmpty()) return empty_value;
  return parse_amount(text);
}

}  // namespace

QStringList CategoryDisplayMap::keys() const {
  QStringList out;
  for (const auto& [name, id] : items_) out << name;
  return out;
}

std::optional<qint64> CategoryDisplayMap::id(const QString& display) const {
  for (const auto& [name, id] : items_)
    if (name == display) return id;
  return std::nullopt;
}

bool CategoryDisplayMap::has_id(qint64 wanted) const {
  for (const auto& item : items_)
    if (item.second == wanted) return true;
  return false;
}

void CategoryDisplayMap::set(const QString& display, qint64 id) {
  // Updating in place keeps names unique, which id() relies on since it returns the first match.
  for (auto& item : items_)
    if (item.first == display) {
      item.second = id;
      return;
    }
  items_.emplace_back(display, id);
}

UnitText split_unit(const QString& unit) {
  // "box|12" gives "box" and "12", "a|b|3" gives "a" and "b|3", and "box|" gives an empty count
  // rather than "1".
  const qsizetype bar = unit.indexOf(QLatin1Char('|'));
  if (bar < 0) return {unit, QStringLiteral("1")};
  return {unit.left(bar), unit.mid(bar + 1)};
}

std::optional<std::pair<QString, QString>> carton_quantities(const QString& stock,
                                                             const QString& min_stock,
                                                             const QString& count) {
  const auto s = number_or(stock, 0);
  const auto m = number_or(min_stock, 0);
  const auto c = number_or(count, 1);
  // The count is checked before the division. Stock 30, minimum 6 and count 12 give 2.5 and 0.5;
  // an empty count divides by 1 and leaves both figures unchanged.
  if (!s || !m || !c || *c <= 0) return std::nullopt;
  return std::make_pair(format_amount_plain(*s / *c), format_amount_plain(*m / *c));
}

std::vector<EditorCategory> list_editor_categories() {
  auto conn = connect_db();
  std::vector<EditorCategory> out;
  // The fields below are read by position, so the order of the selected columns must stay id,
  // name, name_en, name_fr.
  for (const auto& row : conn.execute(
           "SELECT id, name, name_en, name_fr FROM categories WHERE name != 'مواد أولية' AND "
           "name IS NOT NULL AND name != ''"))
    out.push_back({row.integer(0), row.text(1), row.text(2), row.text(3)});
  return out;
}

QString category_display_name(const EditorCategory& category, const QString& lang) {
  // An empty translation falls through to the stored name, as does any language other than "en"
  // and "fr".
  if (lang == QLatin1String("en") && !category.name_en.isEmpty()) return category.name_en;
  if (lang == QLatin1String("fr") && !category.name_fr.isEmpty()) return category.name_fr;
  return category.name;
}

std::optional<QString> category_name_by_id(qint64 id) {
  auto conn = connect_db();
  const auto row = conn.fetch_one("SELECT name FROM categories WHERE id = ?", {id});
  if (!row || row->text(0).isEmpty()) return std::nullopt;
  return row->text(0);
}

// The name is neither trimmed nor checked for being empty here; " Tea" and "Tea" are two
// categories.
qint64 find_or_create_category(const QString& name) {
  auto conn = connect_db();
  if (const auto row = conn.fetch_one("SELECT id FROM categories WHERE name = ?", {name}))
    return row->integer(0);
  conn.execute("INSERT INTO categories (name) VALUES (?)", {name});
  // The id is read on the same connection, directly after the insert it belongs to.
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

}  // namespace pos::products

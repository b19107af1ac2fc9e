/*
 * Defines the columns of the products table and keeps the user's choices about them as settings.
 * The hidden columns are stored as JSON text, the text size as a whole number. Stored values that
 * cannot be understood fall back to a default, and a write that throws is reported as false. The
 * category maps at the end are built from the editor's category list and use none of these
 * settings.
 */
#include "products/logic/table_prefs.h"

#include <algorithm>
#include <exception>

#include "core/db.h"
#include "core/json.h"
#include "core/text.h"

namespace pos::products {

// The order is a contract with row_cells, which returns its values by position.
const std::array<ColumnDef, 12>& column_defs() {
  static const std::array<ColumnDef, 12> defs = {{
      {"stock", "stock", 90},
      {"price_semi_wholesale", "semi", 90},
      {"price_wholesale", "wholesale", 90},
      {"price_special", "special", 90},
      {"cost", "cost", 90},
      // Wider than the other prices: a discount shows two amounts.
      {"price", "price", 160},
      {"unit", "unit", 90},
      {"name", "inv_col_product_name", 180},
      {"barcode", "pt_barcode", 110},
      {"category", "pt_category", 110},
      // Room for the button of "No image" in every language.
      {"image", "image", 130},
      {"expiry", "pt_col_expiry", 90},
  }};
  return defs;
}

QStringList column_keys() {
  QStringList keys;
  for (const ColumnDef& def : column_defs()) keys << QString::fromLatin1(def.key);
  return keys;
}

// The expiry key is taken out after the mirroring and put back at the proper end. Left-to-right
// gives image, category, ... stock, expiry; otherwise the order is expiry, stock, ... category,
// image.
QStringList full_display_order(bool is_ltr) {
  QStringList order = column_keys();
  if (is_ltr) std::reverse(order.begin(), order.end());
  order.removeAll(QStringLiteral("expiry"));
  if (is_ltr)
    order.append(QStringLiteral("expiry"));
  else
    order.prepend(QStringLiteral("expiry"));
  return order;
}

QStringList visible_columns(const QStringList& order, const QSet<QString>& hidden) {
  QStringList visible;
  for (const QString& key : order) {
    if (!hidden.contains(key)) visible << key;
  }
  // Keeps the table from having no column even when the hidden set names every key, "name"
  // included.
  if (visible.isEmpty()) visible << QStringLiteral("name");
  return visible;
}

int load_table_font_delta() {
  const auto value =
      parse_int(get_setting(QString::fromLatin1(kFontDeltaKey), QStringLiteral("0")));
  // A number too big for an int counts as unreadable; the cast below would change its value.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return 0;
  return static_cast<int>(*value);
}

int stepped_font_delta(int stored, int step) {
  // The stored step may be anything an int holds, so the sum is made in 64 bits to avoid overflow.
  // A stored 6 plus 1 stays 6, and a stored 50 minus 1 comes back to 6.
  const qint64 next = static_cast<qint64>(stored) + step;
  return static_cast<int>(std::clamp<qint64>(next, kMinFontDelta, kMaxFontDelta));
}

bool store_table_font_delta(int delta) {
  try {
    set_setting(QString::fromLatin1(kFontDeltaKey), QString::number(delta));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

TableSizes table_base_sizes(int delta) {
  // A step stored far below the range by hand would give no font at all.
  const qint64 d = delta;
  const auto at_least_1 = [](qint64 v) {
    return static_cast<int>(std::clamp<qint64>(v, 1, 10000));
  };
  // A step of 2 gives 46, 13 and 14; a step of -20 would give -20, -9 and -8, so all three become
  // 1. The 64-bit `d` keeps 3 * d from overflowing.
  return {at_least_1(40 + 3 * d), at_least_1(11 + d), at_least_1(12 + d)};
}

QSet<QString> hidden_columns_from_text(const QString& text) {
  QSet<QString> hidden;
  if (text.isEmpty()) return hidden;
  const auto value = json::parse(text);
  if (!value) return hidden;
  if (value->is_array()) {
    for (const json::Value& v : value->as_array()) {
      // A nested list or object makes the whole value unreadable, as it always has.
      if (v.is_array() || v.is_object()) return {};
      // Other plain values are passed over: ["cost", 5] hides the cost column, whereas ["cost",
      // []] hides nothing.
      if (v.is_string()) hidden.insert(v.as_string());
    }
  } else if (value->is_object()) {
    for (const auto& member : value->as_object()) hidden.insert(member.first);
  }
  return hidden;
}

QSet<QString> load_hidden_columns() {
  return hidden_columns_from_text(get_setting(QString::fromLatin1(kHiddenColumnsKey), QString()));
}

QString hidden_columns_json(const QSet<QString>& hidden) {
  json::Array keys;
  // Walking the definitions and not the set gives a fixed order and drops keys that are no longer
  // columns.
  for (const ColumnDef& def : column_defs()) {
    const QString key = QString::fromLatin1(def.key);
    if (key != QLatin1String("name") && hidden.contains(key)) keys.emplace_back(key);
  }
  return json::dump(json::Value(std::move(keys)));
}

bool store_hidden_columns(const QSet<QString>& hidden) {
  try {
    set_setting(QString::fromLatin1(kHiddenColumnsKey), hidden_columns_json(hidden));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

CategoryMaps category_maps(const QString& lang) {
  CategoryMaps maps;
  for (const EditorCategory& category : list_editor_categories())
    maps.display_to_id.set(category_display_name(category, lang), category.id);
  // Built from the finished first map so that both agree: if ids 3 and 7 share a name, the name
  // leads to 7 and id 3 gets no entry.
  for (const QString& display : maps.display_to_id.keys())
    maps.id_to_display.insert(*maps.display_to_id.id(display), display);
  return maps;
}

}  // namespace pos::products

#pragma once
// This computer's choices for the products table (text size, hidden columns), its columns and
// their order on screen, and the category maps handed to the product editor.

#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

#include "products_editor/logic/product_form_logic.h"

namespace pos::products {

inline constexpr const char* kFontDeltaKey = "products_table_font_delta";
inline constexpr const char* kHiddenColumnsKey = "products_hidden_columns";
// The buttons keep the step inside this range when they store it.
inline constexpr int kMinFontDelta = -3;
inline constexpr int kMaxFontDelta = 6;

// One column: key, heading text key, share of the table's width.
struct ColumnDef {
  const char* key;
  const char* heading_key;
  int width;
};
// The twelve columns in the order of every row's values.
const std::array<ColumnDef, 12>& column_defs();
QStringList column_keys();
// Every key as it stands left to right: definition order, mirrored in left-to-right languages,
// with the expiry date always at the end side.
QStringList full_display_order(bool is_ltr);
// `order` less the hidden keys; the name alone when nothing would be left.
QStringList visible_columns(const QStringList& order, const QSet<QString>& hidden);

// The stored step, unclamped; missing or not a whole number: 0.
int load_table_font_delta();
// The step after one press of "A-" (-1) or "A+" (+1) from the stored one.
int stepped_font_delta(int stored, int step);
// False when the write failed; the stored value is then the old one.
bool store_table_font_delta(int delta);

// The table's base sizes for a step: row height, body font, header font; never below 1.
struct TableSizes {
  int row_height = 40;
  int font = 11;
  int header_font = 12;
  bool operator==(const TableSizes&) const = default;
};
TableSizes table_base_sizes(int delta);

// The hidden keys a stored text names: an array's strings or an object's member names;
// anything else hides nothing.
QSet<QString> hidden_columns_from_text(const QString& text);
QSet<QString> load_hidden_columns();
// The hidden column keys as a JSON array in definition order, "name" never among them.
QString hidden_columns_json(const QSet<QString>& hidden);
// False when the write failed.
bool store_hidden_columns(const QSet<QString>& hidden);

// Display name to id and back, of every category the editor may offer, in the database's
// order; a display name two categories share keeps its first place and the later id. Database
// errors reach the caller.
struct CategoryMaps {
  CategoryDisplayMap display_to_id;
  CategoryIdMap id_to_display;
};
CategoryMaps category_maps(const QString& lang);

}  // namespace pos::products

/*
 * Loads the categories for the sales screen with their names localized, and turns the stored
 * column setting into a usable number.
 */
#include "sales/logic/sale_categories.h"

#include <algorithm>

#include "catalog/logic/product_lookup.h"
#include "core/product_names.h"
#include "core/text.h"

namespace pos::sales {

namespace {

// Keeps a NULL translation apart from an empty one, which row.text alone would not show to the
// name lookup.
std::optional<QString> optional_text(const db::Row& row, int i) {
  if (row.is_null(i)) return std::nullopt;
  return row.text(i);
}

}  // namespace

std::vector<SaleCategory> load_sale_categories(db::Connection& conn) {
  const auto rows = conn.execute(
      QStringLiteral(
          "SELECT id, name, image_path, name_en, name_fr FROM categories WHERE name != ? "
          "AND name IS NOT NULL AND name != ''"),
      {QString::fromUtf8(catalog::kRawMaterialsCategory)});
  std::vector<SaleCategory> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    out.push_back(
        {row.integer(0),
         get_localized_product_name(row.text(1), optional_text(row, 3), optional_text(row, 4)),
         row.text(2)});
  }
  return out;
}

int grid_columns_from_setting(const QString& stored) {
  const QString text = stored.isEmpty() ? QStringLiteral("5") : stored;
  const auto n = parse_int(text);
  if (!n) return 5;
  // Clamped as 64 bits before narrowing, so a huge number gives 8 and cannot wrap; "1" gives 3.
  return static_cast<int>(std::clamp<qint64>(*n, 3, 8));
}

}  // namespace pos::sales

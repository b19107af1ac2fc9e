/*
 * Writes test rows with plain SQL, so that a test sets stock, cost and recipe lines exactly. The
 * writing helpers commit before they return, which makes the rows visible to the connections
 * opened by the code under test.
 */
#pragma once
// Materials, finished products and recipes written straight into a fresh database.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "core/db.h"

namespace pos::manufacturing::test {

// A null `cost` is stored as NULL. A unit with a bar, such as "كرتون|12", also marks the product
// as sold by the carton.
inline void product(const QString& barcode, const QString& name, const QVariant& stock,
                    const QVariant& cost, bool raw = true, const QString& unit = "قطعة",
                    const QString& name_en = {}) {
  auto c = connect_db();
  c.execute(
      "INSERT INTO products (barcode, name, name_en, stock, cost, is_raw_material, unit, "
      "can_sell_carton) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {barcode, name, name_en, stock, cost, raw ? 1 : 0, unit, unit.contains('|') ? 1 : 0});
  c.commit();
}

inline qint64 recipe(const QString& finished, const QString& name,
                     const std::vector<std::pair<QString, double>>& lines, bool active = true) {
  auto c = connect_db();
  c.execute("INSERT INTO recipes (finished_barcode, name, is_active) VALUES (?, ?, ?)",
            {finished, name, active ? 1 : 0});
  // Read before the items are inserted, since each further insert changes the last row id.
  const qint64 id = c.last_insert_rowid();
  for (const auto& [barcode, qty] : lines)
    c.execute("INSERT INTO recipe_items (recipe_id, raw_barcode, qty_per_unit) VALUES (?, ?, ?)",
              {id, barcode, qty});
  c.commit();
  return id;
}

inline double stock_of(const QString& barcode) {
  return connect_db().scalar("SELECT stock FROM products WHERE barcode=?", {barcode}).toDouble();
}

}  // namespace pos::manufacturing::test

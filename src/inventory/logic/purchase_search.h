#pragma once
// The two searches of the purchase form: suppliers by name or phone, products by any name or
// the barcode, five rows each, and the highlight that the arrows move through their rows.

#include <QString>
#include <optional>
#include <vector>

#include "core/db.h"

namespace pos::inventory {

inline constexpr int kSearchRows = 5;

struct SupplierMatch {
  qint64 id = 0;
  QString name;
  double debt = 0;  // NULL counts as 0
};

// Suppliers whose name or phone holds the text as typed (LIKE, wildcards kept); at most five.
std::vector<SupplierMatch> search_suppliers(db::Connection& conn, const QString& text);
// The stored debt of the supplier; 0 when the row is gone or its debt is NULL.
double supplier_debt(db::Connection& conn, qint64 supplier_id);

struct PurchaseProduct {
  QString barcode;
  QString name;
  double cost = 0;
  double price = 0;
  QString stock_text;  // as stored: "12", "2.5", "1500"
  double special = 0;
  double wholesale = 0;
  double semi = 0;
  QString unit;  // "name|pieces"; empty when none is stored
  QString name_en;
  QString name_fr;

  // name_en in "en", name_fr in "fr" when not empty; the base name otherwise.
  QString display_name(const QString& lang) const;
};

// Products, raw materials included, whose name, barcode, English or French name holds the text
// as typed; at most five, in the database's order. Three characters or more are looked up
// through the products' substring index before the same LIKE test.
std::vector<PurchaseProduct> search_purchase_products(db::Connection& conn, const QString& text);

// Up and Down through `count` rows, wrapping: the index after `index` (-1: none highlighted).
// Up from -1 gives count - 2, as the lists have always done.
int step_highlight(int index, int count, bool down);
// The row that Return chooses: the highlighted one, else the only one; none otherwise.
std::optional<int> return_choice(int index, int count);

}  // namespace pos::inventory

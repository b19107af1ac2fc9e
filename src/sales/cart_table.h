#pragma once
// The cart's lines behind its table: each row of the table shows one typed line, kept here by
// the row's id, so the page never reads a line back from the shown cells.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "sales/logic/cart.h"

namespace pos {
class CustomTreeTable;
namespace sales {

class CartTable {
 public:
  explicit CartTable(CustomTreeTable* tree) : tree_(tree) {}

  CustomTreeTable* tree() const { return tree_; }
  // The lines in table order.
  QList<CartLine> lines() const;
  QStringList ids() const;
  bool empty() const;
  std::optional<CartLine> line(const QString& id) const;
  QStringList selection() const;

  QString append(const CartLine& line);
  // False when the row is gone.
  bool replace(const QString& id, const CartLine& line);
  void remove(const QString& id);
  void clear();

 private:
  CustomTreeTable* tree_;
  QHash<QString, CartLine> lines_;
};

}  // namespace sales
}  // namespace pos

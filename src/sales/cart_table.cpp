/*
 * Keeps typed cart lines in a hash beside the table widget that shows them, joined by the row id
 * the widget returns on insert. Adding, replacing, removing and clearing change both sides. Order
 * and presence come from the widget, and the hash supplies the line's values, so a line is handed
 * out only when both sides know its id.
 */
#include "sales/cart_table.h"

#include <QVariantList>

#include "sales/logic/sale_details.h"
#include "ui/custom_tree_table.h"

namespace pos::sales {

namespace {

// A carton line shows its unit in the interface language; the line keeps its stored form.
QString shown_name(const CartLine& line) {
  if (line.unit == QString::fromUtf8(kPieceUnit)) return line.line_name();
  // The name translation works on a list of invoice lines, so this one goes through as a list of
  // one; the cart line itself is not changed.
  std::vector<printing::InvoiceLine> shown{
      {line.line_name(), line.quantity, line.unit_price, line.total(), line.barcode}};
  show_product_names_or_keep(shown);
  return shown.front().name;
}

QVariantList shown(const CartLine& line) {
  return {shown_name(line), line.quantity, line.price_text(), line.total_text(), line.barcode};
}

}  // namespace

QList<CartLine> CartTable::lines() const {
  QList<CartLine> out;
  for (const QString& id : tree_->get_children()) {
    const auto it = lines_.constFind(id);
    if (it != lines_.constEnd()) out.append(*it);
  }
  return out;
}

QStringList CartTable::ids() const { return tree_->get_children(); }

bool CartTable::empty() const { return tree_->get_children().isEmpty(); }

std::optional<CartLine> CartTable::line(const QString& id) const {
  const auto it = lines_.constFind(id);
  if (it == lines_.constEnd() || !tree_->get_children().contains(id)) return std::nullopt;
  return *it;
}

QStringList CartTable::selection() const { return tree_->selection(); }

QString CartTable::append(const CartLine& line) {
  const QString id = tree_->insert(shown(line));
  lines_.insert(id, line);
  return id;
}

bool CartTable::replace(const QString& id, const CartLine& line) {
  if (!tree_->get_children().contains(id)) return false;
  tree_->item(id, shown(line));
  // Inserting under an id already in the hash overwrites its line, so the row keeps its id and its
  // place.
  lines_.insert(id, line);
  return true;
}

void CartTable::remove(const QString& id) {
  tree_->delete_item(id);
  lines_.remove(id);
}

void CartTable::clear() {
  for (const QString& id : tree_->get_children()) tree_->delete_item(id);
  lines_.clear();
}

}  // namespace pos::sales

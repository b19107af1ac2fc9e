#pragma once
// The current-stock sub-tab: a search entry and a category filter over the table of every
// product with its category, stock, price and stock status. The table is never mirrored.

#include <QFrame>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace pos {
class CustomTreeTable;
}

namespace pos::inventory {

class StockTable : public QFrame {
  Q_OBJECT

 public:
  StockTable(QWidget* parent, bool is_ltr);

  // Refills the table from the search text and the filter.
  void refresh_inventory_table();
  // The filter's values anew ("All", then the categories); the shown text stays.
  void reload_categories();

  QLineEdit* search_entry() const { return search_entry_; }
  QComboBox* category_filter() const { return cat_filter_; }
  CustomTreeTable* table() const { return inv_tree_; }

 private:
  QLineEdit* search_entry_ = nullptr;
  QComboBox* cat_filter_ = nullptr;
  CustomTreeTable* inv_tree_ = nullptr;
};

}  // namespace pos::inventory

#pragma once
// The current-stock sub-tab: a search entry and a category filter over the table of every
// product with its category, stock, price and stock status. The table is never mirrored.

#include <QFrame>
#include <QStringList>
#include <functional>
#include <vector>

#include "inventory/logic/stock_list.h"
#include "ui/background_job.h"
#include "ui/latest_load.h"
#include "ui/live_scaling.h"

class QComboBox;
class QLineEdit;

namespace pos {
class CustomTreeTable;
}

namespace pos::inventory {

class StockTable : public QFrame {
  Q_OBJECT

 public:
  StockTable(QWidget* parent, bool is_ltr, const ComponentScaling& scale = {});

  // Refills the table from the search text and the filter. The read runs off the user-interface
  // thread and only the newest one is shown, so typing over a large catalogue never waits for
  // the lists of the letters before.
  void refresh_inventory_table();
  // A refill was started and its rows are not shown yet.
  bool refilling() const { return refilling_; }
  // The filter's values anew ("All", then the categories); the shown text stays.
  void reload_categories();
  // Runs `pull` (the window's pull of the store's categories) once on the background job while
  // the "cloud_sync" feature is on; a pull that updated the table renews the filter's values.
  // None: the window has no linked store to pull from.
  void pull_categories(const std::function<bool()>& pull);
  bool pull_running() const { return pull_job_.running(); }

  QLineEdit* search_entry() const { return search_entry_; }
  QComboBox* category_filter() const { return cat_filter_; }
  CustomTreeTable* table() const { return inv_tree_; }

 private:
  void show_rows(const std::vector<StockRow>& rows);

  LatestLoad load_;
  LatestJob pull_job_{this, QStringLiteral("Error pulling categories: ")};
  bool refilling_ = false;
  QLineEdit* search_entry_ = nullptr;
  QComboBox* cat_filter_ = nullptr;
  CustomTreeTable* inv_tree_ = nullptr;
};

}  // namespace pos::inventory

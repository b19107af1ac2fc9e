#pragma once
// The new-purchase sub-tab: the supplier row, the entry row, the lines and the footer, and the
// three operations that join them: adding a line, the figures, and saving the purchase.

#include <QWidget>
#include <optional>

#include "core/user.h"

namespace pos::inventory {

class EntryRow;
class PurchaseFooter;
class PurchaseLinesList;
class SupplierRow;
struct PurchaseLine;

class PurchaseForm : public QWidget {
  Q_OBJECT

 public:
  PurchaseForm(QWidget* parent, bool is_ltr, std::optional<UserData> user);

  void add_to_purchase_list();
  void update_debt_calculation();
  void save_inventory();

  SupplierRow* supplier_row() const { return supplier_; }
  EntryRow* entry_row() const { return entry_; }
  PurchaseLinesList* lines_list() const { return lines_; }
  PurchaseFooter* footer() const { return footer_; }

 signals:
  // After the commit and the form's reset: the stock table and the main window follow.
  void purchase_saved();

 private:
  void edit_line(const PurchaseLine& line);

  std::optional<UserData> user_;
  SupplierRow* supplier_ = nullptr;
  EntryRow* entry_ = nullptr;
  PurchaseLinesList* lines_ = nullptr;
  PurchaseFooter* footer_ = nullptr;
};

}  // namespace pos::inventory

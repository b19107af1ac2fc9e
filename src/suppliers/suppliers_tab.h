#pragma once
// The suppliers screen: the title and the total owed to all suppliers over two tabs, the
// supplier management row and the purchase log. The page composes its components and runs the
// actions they ask for: history, payment, add, edit, balance recalculation and cloud refresh.

#include <QFrame>
#include <QPointer>
#include <functional>
#include <optional>

#include "core/user.h"
#include "suppliers/logic/supplier_ledger.h"
#include "ui/live_scaling.h"

class QTabWidget;

namespace pos {

class ArabicLabel;
class ModalWindow;

namespace suppliers {

class ManagementBar;
class PurchaseLogView;

// Starts one cloud sync cycle with `done` on the user-interface thread at its end; false when
// no cycle started (then `done` never runs).
using CloudRefresh = std::function<bool(std::function<void()> done)>;

class SuppliersTab : public QFrame, public LiveScalingMixin {
  Q_OBJECT

 public:
  // Without `cloud_refresh` the window's sync host is asked.
  SuppliersTab(QWidget* parent, std::optional<UserData> user_data = std::nullopt,
               CloudRefresh cloud_refresh = {});

  // The chosen supplier's debt and ledger, with the purchase log brought to the front.
  void load_supplier_history();
  void load_all_suppliers_history();
  // The named supplier's history when the search field holds a name, else every supplier's.
  void refresh_history_view();
  void payment_window();
  void edit_supplier_window();
  void add_supplier_window();
  void recalculate_all_balances();
  void manual_refresh_purchase_log();
  void show_bill_details_refactored(const LedgerDisplayRow& row);
  // The corrections reached from the bill window.
  void edit_purchase_window(const LedgerRow& row);
  void edit_transaction_window(const LedgerRow& row);
  // Asks first; deletes the purchase and closes `win` once it is gone.
  void delete_purchase_invoice(const LedgerRow& row, ModalWindow* win);
  void update_total_debt();

  ManagementBar* management() const { return management_; }
  PurchaseLogView* purchase_log() const { return log_; }
  QTabWidget* tab_view() const { return tab_view_; }
  ArabicLabel* total_debt_label() const { return total_debt_all_; }
  bool is_ltr() const { return is_ltr_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QWidget* build_header();
  QString user_name() const;
  // After a committed correction: the log again and the total owed.
  void after_correction();

  std::optional<UserData> user_data_;
  CloudRefresh cloud_refresh_;
  bool is_ltr_;
  ArabicLabel* total_debt_all_ = nullptr;
  QTabWidget* tab_view_ = nullptr;
  ManagementBar* management_ = nullptr;
  PurchaseLogView* log_ = nullptr;
};

}  // namespace suppliers
}  // namespace pos

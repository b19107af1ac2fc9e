#pragma once
// The purchases and stock page: its header, then two sub-tabs, the new-purchase form and the
// current-stock table. Built once and kept by the main window.

#include <QWidget>
#include <functional>
#include <optional>

#include "core/user.h"
#include "products_editor/logic/product_form_logic.h"
#include "ui/live_scaling.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace pos {
class CloudSyncManager;
}

namespace pos::inventory {

class PurchaseForm;
class StockTable;

class InventoryTab : public QWidget, public LiveScalingMixin {
  Q_OBJECT

 public:
  // `refresh_callback`: the main window's refresh; `user`: the logged-in employee (none: the
  // default name); `cloud_manager` is handed to the product editor (may be null).
  InventoryTab(QWidget* parent, std::function<void()> refresh_callback,
               std::optional<UserData> user = std::nullopt,
               CloudSyncManager* cloud_manager = nullptr);

  // The shared product editor for a new product; a saved one refreshes the stock table.
  void add_new_product_window();

  static bool may_open(const std::optional<UserData>& user);
  bool allowed() const { return allowed_; }
  QTabWidget* tab_view() const { return tab_view_; }
  PurchaseForm* purchase_form() const { return form_; }
  StockTable* stock_table() const { return stock_; }
  QPushButton* add_product_button() const { return add_product_btn_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void create_widgets();
  void show_refusal();

  std::function<void()> refresh_callback_;
  std::optional<UserData> user_;
  CloudSyncManager* cloud_manager_ = nullptr;
  bool is_ltr_ = false;
  bool allowed_ = false;
  QWidget* content_ = nullptr;
  QTabWidget* tab_view_ = nullptr;
  PurchaseForm* form_ = nullptr;
  StockTable* stock_ = nullptr;
  QPushButton* add_product_btn_ = nullptr;
  QLabel* refusal_ = nullptr;
  products::CategoryDisplayMap cat_display_to_id_;
  products::CategoryIdMap cat_id_to_display_;
};

}  // namespace pos::inventory

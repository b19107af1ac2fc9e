#pragma once
// The purchases and stock page: its header, then two sub-tabs, the new-purchase form and the
// current-stock table. Built once and kept by the main window.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "core/user.h"
#include "products_editor/logic/product_form_logic.h"
#include "products_editor/product_editor.h"
#include "ui/live_scaling.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace pos {
class CloudSyncManager;
}

namespace pos::products {
class CategoryManagerWindow;
}

namespace pos::inventory {

class PurchaseForm;
class StockTable;

class InventoryTab : public QWidget, public LiveScalingMixin, public CategoryDialogHost {
  Q_OBJECT

 public:
  // `refresh_callback`: the main window's refresh; `user`: the logged-in employee (none: the
  // default name); `cloud_manager` is handed to the product editor (may be null).
  InventoryTab(QWidget* parent, std::function<void()> refresh_callback,
               std::optional<UserData> user = std::nullopt,
               CloudSyncManager* cloud_manager = nullptr);

  // The shared product editor for a new product; a saved one refreshes the stock table.
  void add_new_product_window();
  // The category manager and its dialogs (inventory_categories.cpp). After a stored change each
  // calls `success_callback`, then renews the stock filter's categories; add and edit then call
  // the screen's refresh callback, a delete reloads the stock table.
  void manage_categories_window();
  void add_category_dialog(std::function<void()> success_callback = {}) override;
  void edit_category_dialog(qint64 category_id, const QString& category_name,
                            const QString& current_image_path,
                            std::function<void()> success_callback = {},
                            const QString& name_en = {}, const QString& name_fr = {});
  void delete_category_inventory(qint64 category_id, const QString& category_name,
                                 std::function<void()> success_callback = {});
  products::CategoryManagerWindow* category_manager() const;

  static bool may_open(const std::optional<UserData>& user);
  bool allowed() const { return allowed_; }
  QTabWidget* tab_view() const { return tab_view_; }
  PurchaseForm* purchase_form() const { return form_; }
  StockTable* stock_table() const { return stock_; }
  QPushButton* add_category_button() const { return add_category_btn_; }
  QPushButton* add_product_button() const { return add_product_btn_; }
  QPushButton* manage_categories_button() const { return manage_categories_btn_; }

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
  QPushButton* add_category_btn_ = nullptr;
  QPushButton* add_product_btn_ = nullptr;
  QPushButton* manage_categories_btn_ = nullptr;
  QPointer<products::CategoryManagerWindow> category_manager_;
  QLabel* refusal_ = nullptr;
  products::CategoryDisplayMap cat_display_to_id_;
  products::CategoryIdMap cat_id_to_display_;
};

}  // namespace pos::inventory

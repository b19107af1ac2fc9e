#pragma once
// The manufacturing page: a header, two sub-tabs (production orders, raw materials) of which one
// exists at a time, rebuilt on every choice. Built afresh on every visit.

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/user.h"
#include "manufacturing/logic/production.h"
#include "ui/live_scaling.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pos {
namespace platform {
class PrinterSystem;
}
}  // namespace pos

namespace pos::manufacturing {

class MaterialsView;
class ProductionOrderForm;
class RecipeManagerDialog;

class ManufacturingTab : public QWidget, public LiveScalingMixin {
  Q_OBJECT

 public:
  // `user`: the logged-in employee; the page needs "manufacturing" or the administrator role.
  ManufacturingTab(QWidget* parent, std::function<void()> refresh_callback, const UserData& user);

  void switch_subtab(const QString& key);
  // Reads the active recipes again; the production form shows them when it exists.
  void load_recipes();
  void open_manage_recipes();

  static bool may_open(const UserData& user);
  bool allowed() const { return allowed_; }
  const QString& active_subtab() const { return active_subtab_; }
  const std::vector<RecipeChoice>& recipe_map() const { return recipe_map_; }
  QPushButton* subtab_button(const QString& key) const { return subtab_buttons_.value(key); }
  // The production form while its sub-tab is shown.
  ProductionOrderForm* orders_form() const;
  // The raw-materials sub-tab while it is shown; the recipe manager while it is open.
  MaterialsView* materials_view() const;
  RecipeManagerDialog* recipe_manager() const;
  QPushButton* manage_button() const { return manage_btn_; }
  // Test seam: where the shortage list is printed.
  void set_printers(std::function<platform::PrinterSystem&()> printers);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void create_widgets();
  void build_orders_subtab();
  void build_materials_subtab();
  void show_refusal();

  std::function<void()> refresh_callback_;
  UserData user_;
  bool allowed_ = false;
  bool is_ltr_ = false;
  QString active_subtab_ = QStringLiteral("orders");
  std::vector<RecipeChoice> recipe_map_;
  std::function<platform::PrinterSystem&()> printers_;
  QHash<QString, QPushButton*> subtab_buttons_;
  QWidget* content_frame_ = nullptr;
  QVBoxLayout* content_layout_ = nullptr;
  QPointer<ProductionOrderForm> orders_;
  QPointer<MaterialsView> materials_;
  QPointer<RecipeManagerDialog> manager_;
  QPushButton* manage_btn_ = nullptr;
  QLabel* refusal_ = nullptr;
};

}  // namespace pos::manufacturing

// The purchases screen's category manager and its add, edit and delete dialogs.
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "inventory/entry_row.h"
#include "inventory/inventory_tab.h"
#include "inventory/purchase_form.h"
#include "inventory/stock_table.h"
#include "products/category_delete.h"
#include "products/category_form.h"
#include "products/category_manager_window.h"
#include "ui/direct_sync_host.h"
#include "ui/focus_return.h"

namespace pos::inventory {

namespace {

using products::CategoryScreen;
using products::ManagedCategory;

// An empty name stands for no user.
QString employee_name(const std::optional<UserData>& user) {
  return user ? user->full_name : QString();
}

}  // namespace

// Opens the category manager for this tab. Deleting is routed to delete_category_inventory, and a
// pull is set only when a sync host is found; otherwise args.pull keeps its default.
void InventoryTab::manage_categories_window() {
  products::CategoryManagerArgs args;
  products::route_category_actions(args, this, &InventoryTab::delete_category_inventory);
  const QPointer<InventoryTab> self(this);
  if (DirectSyncHost* host = direct_sync_host(this)) args.pull = host->category_pull();
  category_manager_ = new products::CategoryManagerWindow(std::move(args));
  // Back to the search entry of the sub-tab the user works in.
  connect(category_manager_, &QObject::destroyed, this, [self] {
    // The window may close while the tab itself is being torn down, so the tab and its tab view
    // are checked before any focus is moved.
    if (!self || !self->tab_view_) return;
    if (self->tab_view_->currentWidget() == self->stock_) {
      ui::return_focus(self->stock_->search_entry());
    } else if (self->form_) {
      ui::return_focus(self->form_->entry_row()->search_entry());
    }
  });
}

products::CategoryManagerWindow* InventoryTab::category_manager() const {
  return category_manager_;
}

// Id 0 selects the add form, so adding and editing share the same steps after saving.
void InventoryTab::add_category_dialog(std::function<void()> success_callback) {
  edit_category_dialog(0, QString(), QString(), std::move(success_callback));
}

void InventoryTab::edit_category_dialog(qint64 category_id, const QString& category_name,
                                        const QString& current_image_path,
                                        std::function<void()> success_callback,
                                        const QString& name_en, const QString& name_fr) {
  products::CategoryFormArgs args;
  args.parent = this;
  args.screen = CategoryScreen::Purchases;
  // Id 0 is never a stored category: the add form.
  if (category_id != 0)
    args.category =
        ManagedCategory{category_id, category_name, current_image_path, name_en, name_fr};
  args.employee = employee_name(user_);
  const QPointer<InventoryTab> self(this);
  // The caller's callback runs first, and even when the tab is gone. The tab is checked after it,
  // since the callback might close the tab; only then are the category list and the owner
  // refreshed.
  args.after_saved = [self, success_callback] {
    if (success_callback) success_callback();
    if (!self) return;
    if (self->stock_) self->stock_->reload_categories();
    if (self->refresh_callback_) self->refresh_callback_();
  };
  products::open_category_form(std::move(args));
}

// Hands the deletion to the shared dialog and says what follows it. As after saving, the caller's
// callback runs before the tab is checked.
void InventoryTab::delete_category_inventory(qint64 category_id, const QString& category_name,
                                             std::function<void()> success_callback) {
  products::CategoryDeleteArgs args;
  args.host = this;
  args.screen = CategoryScreen::Purchases;
  args.id = category_id;
  args.name = category_name;
  args.employee = employee_name(user_);
  const QPointer<InventoryTab> self(this);
  args.after_deleted = [self, success_callback] {
    if (success_callback) success_callback();
    if (!self || !self->stock_) return;
    self->stock_->reload_categories();
    // Deleting can change what the stock rows show, so the table is reloaded along with the
    // category list. Saving a category reloads only the list here and leaves the rest to
    // refresh_callback_.
    self->stock_->refresh_inventory_table();
  };
  products::delete_category_with_reassign(args);
}

}  // namespace pos::inventory

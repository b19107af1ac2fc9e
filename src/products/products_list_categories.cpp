// The products page's category manager and its add, edit and delete dialogs.
#include <QPointer>
#include <cstdio>
#include <exception>

#include "core/translator.h"
#include "products/category_delete.h"
#include "products/category_form.h"
#include "products/category_manager_window.h"
#include "products/products_list_tab.h"

namespace pos::products {

namespace {

// The page's follow-up of a stored change: its maps, its rows, then the caller's callback.
std::function<void()> page_follow_up(ProductsListTab* page, std::function<void()> callback) {
  // The returned function can run after the page is gone, so it holds a guarded pointer: the
  // page's two steps are then skipped, while the caller's callback still runs.
  const QPointer<ProductsListTab> self(page);
  return [self, callback] {
    if (self) {
      self->refresh_categories();
      self->load_data();
    }
    if (callback) callback();
  };
}

}  // namespace

// Runs when the page emits manage_categories_requested. Deletions in the window are routed to this
// page's delete_category, so they get the same follow-up as those started from the edit dialog.
void ProductsListTab::manage_categories_window() {
  CategoryManagerArgs args;
  route_category_actions(args, this, &ProductsListTab::delete_category);
  args.catalogue_only = true;
  args.lang = lang_;
  const QPointer<ProductsListTab> self(this);
  args.before_refresh = [self] {
    if (self) self->refresh_categories();
  };
  category_manager_ = new CategoryManagerWindow(std::move(args));
  // category_manager_ is a QPointer, so it turns null by itself when the window is deleted; this
  // connection only brings the focus back to the search field.
  connect(category_manager_, &QObject::destroyed, this, &ProductsListTab::focus_search);
}

CategoryManagerWindow* ProductsListTab::category_manager() const { return category_manager_; }

void ProductsListTab::add_category_dialog(std::function<void()> success_callback) {
  CategoryFormArgs args;
  args.parent = this;
  args.screen = CategoryScreen::ProductsList;
  args.employee = user_data_.full_name;
  args.after_saved = page_follow_up(this, std::move(success_callback));
  open_category_form(std::move(args));
}

void ProductsListTab::edit_category_dialog(qint64 category_id, const QString& category_name,
                                           const QString& current_image_path,
                                           std::function<void()> success_callback,
                                           const QString& name_en, const QString& name_fr) {
  CategoryFormArgs args;
  args.parent = this;
  args.screen = CategoryScreen::ProductsList;
  // The filled-in category is what sets this call apart from add_category_dialog, which leaves the
  // field unset.
  args.category = ManagedCategory{category_id, category_name, current_image_path, name_en, name_fr};
  args.employee = user_data_.full_name;
  // Copied here, not moved as in add_category_dialog, because the delete handler below captures
  // the same callback.
  args.after_saved = page_follow_up(this, success_callback);
  const QPointer<ProductsListTab> self(this);
  // The name the dialog was opened with, not what was typed into it.
  args.on_delete = [self, category_id, category_name, success_callback] {
    if (self) self->delete_category(category_id, category_name, success_callback);
  };
  open_category_form(std::move(args));
}

// The caller's callback is wrapped in page_follow_up, so after a deletion the maps and rows are
// renewed before the callback runs.
void ProductsListTab::delete_category(qint64 category_id, const QString& category_name,
                                      std::function<void()> success_callback) {
  CategoryDeleteArgs args;
  args.host = this;
  args.screen = CategoryScreen::ProductsList;
  args.id = category_id;
  args.name = category_name;
  args.employee = user_data_.full_name;
  args.after_deleted = page_follow_up(this, std::move(success_callback));
  delete_category_with_reassign(args);
}

}  // namespace pos::products

#pragma once
// The products page: a toolbar (add, import, categories), the search row and the products
// table. Kept in the main window's cache and shown again as it was left; the text size and the
// hidden columns are this computer's, kept in the settings.

#include <QFrame>
#include <QPointer>
#include <QVariantMap>
#include <optional>

#include "core/user.h"
#include "products/logic/product_rows.h"
#include "products/logic/table_prefs.h"
#include "products/products_table.h"
#include "products_editor/product_editor.h"
#include "ui/live_scaling.h"

class QLabel;
class QMenu;
class QPushButton;

namespace pos {

class CloudSyncManager;
class ProductEditorDialog;

namespace products {

class CategoryManagerWindow;
class ProductImageViewer;
class ProductsColumnsDialog;
class AdvancedFilterDialog;
class ProductsExporter;
class ProductsImporter;
class SearchRow;

class ProductsListTab : public QFrame, public LiveScalingMixin, public CategoryDialogHost {
  Q_OBJECT

 public:
  // An empty employee record stands for the unnamed employee ("موظف").
  ProductsListTab(QWidget* parent, const UserData& user_data = {},
                  CloudSyncManager* cloud_manager = nullptr);

  // Reads the rows of `query` in the background; none: the search field's text.
  void load_data(const std::optional<ProductsQuery>& query = std::nullopt);
  // Rebuilds both category maps; a database failure keeps the earlier ones and reaches the
  // caller.
  void refresh_categories();
  // The main window's refresh while this page is shown.
  void refresh_all();
  // One step of the table's font, as the search row's buttons take it.
  void adjust_table_font(int step) { _adjust_table_font(step); }
  void open_columns_dialog();
  // The hidden columns read again, as after the columns dialog saved them.
  void apply_column_visibility() { _apply_column_visibility(); }
  // The piece / carton menu of a row that sells by the carton, at that screen position.
  void show_unit_menu(const QString& row_id, const QPoint& global_pos);
  void switch_product_unit(const QString& row_id, Unit unit);
  void view_product_image_v2(const QString& row_id);
  // Opens the product editor: a new product without `product_data`, else the product of a row's
  // values (name at 7, barcode at 8). The table reloads after the editor stored a change.
  void add_product_dialog(const std::optional<EditedProduct>& product = std::nullopt);
  // The editor for the first selected row; nothing without a selection.
  void on_item_double_click();
  // Asks for a CSV file and imports it on a worker.
  void import_products();
  // Writes the list as shown to a workbook the user names.
  void export_products();
  // The low-stock and category filter; the table reloads with its choice.
  void advanced_filter_dialog();

  // The page's category manager and its dialogs (products_list_categories.cpp). After a stored
  // change each rebuilds the category maps, reloads the rows, then calls `success_callback`.
  void manage_categories_window();
  void add_category_dialog(std::function<void()> success_callback = {}) override;
  void edit_category_dialog(qint64 category_id, const QString& category_name,
                            const QString& current_image_path,
                            std::function<void()> success_callback = {},
                            const QString& name_en = {}, const QString& name_fr = {});
  void delete_category(qint64 category_id, const QString& category_name,
                       std::function<void()> success_callback = {});
  CategoryManagerWindow* category_manager() const;

  static bool may_open(const UserData& user);

  const UserData& user_data() const { return user_data_; }
  CloudSyncManager* cloud_manager() const;
  const PageColors& colors() const { return colors_; }
  bool is_ltr() const { return is_ltr_; }
  // The sides and anchor the product editor is given: "left"/"right", "w"/"e".
  QString side_start() const { return is_ltr_ ? QStringLiteral("left") : QStringLiteral("right"); }
  QString side_end() const { return is_ltr_ ? QStringLiteral("right") : QStringLiteral("left"); }
  QString anchor_start() const { return is_ltr_ ? QStringLiteral("w") : QStringLiteral("e"); }
  const QString& all_label() const { return all_label_; }
  const QStringList& full_display_order() const { return full_display_order_; }
  CategoryMaps& category_maps() { return category_maps_; }
  ProductsTable* products_table() const { return products_table_; }
  SearchRow* search_row() const { return search_row_; }
  QPushButton* toolbar_button(int index) const;
  // The table's live-scaling record: its base sizes are the text size in force.
  const ScaleTableRecord* table_scale() const;
  ProductsColumnsDialog* columns_dialog() const;
  ProductImageViewer* image_viewer() const;
  QMenu* unit_menu() const;
  ProductsImporter* importer() const { return importer_; }
  ProductsExporter* exporter() const { return exporter_; }
  AdvancedFilterDialog* filter_dialog() const;
  ProductEditorDialog* product_editor() const;

 signals:
  // The buttons and the row double-click whose work lives with the product tools.
  void add_product_requested();
  void import_requested();
  void export_requested();
  void manage_categories_requested();
  void filter_requested();
  void item_double_clicked(const QString& row_id);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _adjust_table_font(int step);
  void _apply_column_visibility();
  void create_widgets();
  QWidget* create_toolbar(QWidget* parent);
  void show_refusal();
  void focus_search();
  // After a change stored outside the table: categories and rows afresh, the cloud told.
  void after_catalogue_change();

  UserData user_data_;
  QPointer<CloudSyncManager> cloud_manager_;
  PageColors colors_;
  QString all_label_;
  bool is_ltr_ = false;
  QString lang_;
  CategoryMaps category_maps_;
  QStringList full_display_order_;
  QList<QPushButton*> toolbar_buttons_;
  SearchRow* search_row_ = nullptr;
  ProductsTable* products_table_ = nullptr;
  QWidget* content_area_ = nullptr;
  QLabel* refusal_ = nullptr;
  QPointer<ProductsColumnsDialog> columns_dialog_;
  QPointer<ProductImageViewer> image_viewer_;
  QPointer<QMenu> unit_menu_;
  QPointer<CategoryManagerWindow> category_manager_;
  ProductsImporter* importer_ = nullptr;
  ProductsExporter* exporter_ = nullptr;
  QPointer<AdvancedFilterDialog> filter_dialog_;
  QPointer<ProductEditorDialog> product_editor_;
};

}  // namespace products
}  // namespace pos

#pragma once
// The one add/edit product form of the program: four tabs (prices and quantity, carton unit,
// display and sync options, names in the other languages), the buttons bar, and the lookup of
// the barcode in the shared catalogue. The writes are products/product_store's.

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

#include "core/db.h"
#include "core/user.h"
#include "products_editor/logic/product_form_logic.h"
#include "products_editor/logic/product_store.h"
#include "products_editor/logic/shared_catalog.h"
#include "products_editor/product_form_rows.h"
#include "ui/modal_window.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace pos {

class CatalogueLookup;
class CloudSyncManager;
class PictureChooser;
class ProductUnitBlock;

// A host page that offers its own new-category form: the editor's quick-add button opens it, and
// the form calls `success_callback` once a new category row is committed.
class CategoryDialogHost {
 public:
  virtual ~CategoryDialogHost() = default;
  virtual void add_category_dialog(std::function<void()> success_callback) = 0;
};

// The row icon of the display-and-sync tab, loaded once per process; a null pixmap when the file
// is missing or unreadable (also remembered).
QPixmap _get_product_dialog_icon(const QString& name);

class ProductEditorDialog : public ModalWindow {
  Q_OBJECT

 public:
  struct Args {
    QWidget* parent = nullptr;
    QVariantMap colors;  // "danger": the delete button's colour
    bool is_ltr = false;
    QString side_start = QStringLiteral("right");
    QString anchor_start = QStringLiteral("e");
    std::optional<UserData> user_data;
    // The host's own mappings; they must outlive the dialog, and the dialog adds to them.
    products::CategoryDisplayMap* cat_display_to_id = nullptr;
    products::CategoryIdMap* cat_id_to_display_cache = nullptr;
    std::function<void()> on_saved;
    QVariantList product_data;           // index 7: the list's name, index 8: the barcode
    std::optional<QVariantMap> prefill;  // "name", "image_path"; a new product only
    CloudSyncManager* cloud_manager = nullptr;
  };

  ProductEditorDialog(const Args& args, const QString& title, std::optional<db::Row> full_data);

  // The buttons' commands.
  void save();
  void delete_product();

  // Recomputes the carton quantities from the piece quantities.
  void update_carton_quantities();
  void toggle_discount_uis();
  void on_website_visibility_change();
  // Starts a shared-catalogue lookup of the barcode field (see the guards in the source).
  void lookup_barcode_in_shared_catalog(bool force = false);
  // The host's category form committed a new category: list and select it.
  void _after_added();

  bool is_editing() const { return full_data_.has_value(); }
  const QString& current_lang() const { return current_lang_; }

  // The form's parts by the names they carry ("barcode_ent", "is_pinned_var", "save_btn",
  // "unit_details_frame", "old_price_label", ...), for tests and the host; null when the form
  // has no such part (a delete button on a new product).
  QLineEdit* entry(const QString& name) const;
  QCheckBox* option(const QString& name) const;
  QPushButton* button(const QString& name) const;
  QLabel* label(const QString& name) const;
  QWidget* part(const QString& name) const;
  QComboBox* category_combo() const { return cat_combo; }
  QTabWidget* tabs() const { return tab_view; }
  // The name in another language than the interface's ("ar", "en", "fr").
  QLineEdit* other_name_entry(const QString& lang) const { return name_lang_ents.value(lang); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The form's widgets; each carries its member name as its object name.
  QTabWidget* tab_view = nullptr;
  QWidget* prices_tab = nullptr;
  QWidget* unit_tab = nullptr;
  QWidget* sync_tab = nullptr;
  QWidget* lang_tab = nullptr;
  QLineEdit* barcode_ent = nullptr;
  QLineEdit* name_ent = nullptr;
  QLineEdit* cost_ent = nullptr;
  QLineEdit* price_special_ent = nullptr;
  QLineEdit* price_wholesale_ent = nullptr;
  QLineEdit* price_semi_wholesale_ent = nullptr;
  QLineEdit* price_retail_ent = nullptr;
  QLineEdit* stock_ent = nullptr;
  QLineEdit* min_stock_ent = nullptr;
  QComboBox* cat_combo = nullptr;
  QPushButton* add_category_btn = nullptr;
  QLineEdit* location_ent = nullptr;
  QCheckBox* is_pinned_var = nullptr;
  QCheckBox* is_raw_material_var = nullptr;
  QCheckBox* show_on_website_var = nullptr;
  QCheckBox* show_price_on_website_var = nullptr;
  QCheckBox* is_discounted_var = nullptr;
  QCheckBox* is_carton_discounted_var = nullptr;
  QCheckBox* show_expiry_var = nullptr;
  QLineEdit* discount_price_ent = nullptr;
  QLineEdit* carton_discount_price_ent = nullptr;
  QWidget* discount_details_frame = nullptr;
  QWidget* carton_discount_details_frame = nullptr;
  QLabel* old_price_label = nullptr;
  QLabel* carton_old_price_label = nullptr;
  QLineEdit* expiry_date_ent = nullptr;
  QWidget* expiry_row = nullptr;
  QWidget* show_expiry_row = nullptr;
  QHash<QString, QLineEdit*> name_lang_ents;
  QLineEdit* unit_en_ent = nullptr;
  QLineEdit* unit_fr_ent = nullptr;
  QWidget* actions_frame = nullptr;
  QPushButton* save_btn = nullptr;
  QPushButton* delete_btn = nullptr;
  QPushButton* cancel_btn = nullptr;

  // Gives every widget above its member name as object name.
  void name_parts();

  QCheckBox* checkbox_row(QWidget* parent_widget, const QString& icon_name,
                          const QString& label_text, QWidget** row_out = nullptr);
  QVariant loaded(const QString& column) const;
  QString loaded_text(const QString& column) const;
  QString loaded_amount(const QString& column) const;
  bool loaded_flag(const QString& column, bool default_value) const;

  void build_prices_and_languages();
  void build_unit_tab();
  void build_category_image_location();
  void build_sync_tab();
  void build_actions();
  void apply_field_visibility();
  void refresh_category_combo(const QString& text);
  QString pick_image_path();
  products::ProductForm read_form() const;
  void apply_catalog_result(const QString& barcode_val, const products::CatalogRecord& record);

  Args args_;
  FormRows rows_;
  std::optional<db::Row> full_data_;
  std::optional<QString> original_barcode_;
  std::optional<products::EditTarget> edit_target_;
  QString current_lang_;
  QStringList other_langs_;
  // The form's components.
  CatalogueLookup* lookup_ = nullptr;
  ProductUnitBlock* unit_block_ = nullptr;
  PictureChooser* product_picture_ = nullptr;
  QHBoxLayout* discount_row_ = nullptr;
  QHBoxLayout* carton_discount_row_ = nullptr;
};

// Opens the product form over `parent`'s window and returns at once: in edit mode when
// `product_data` is not empty, else a new product (prefilled from `prefill` when given). When the
// product to edit no longer exists it reports so, calls `on_saved` and returns null.
ProductEditorDialog* open_add_product_dialog(
    QWidget* parent, const QVariantMap& colors, bool is_ltr, const QString& side_start,
    const QString& anchor_start, const std::optional<UserData>& user_data,
    products::CategoryDisplayMap* cat_display_to_id,
    products::CategoryIdMap* cat_id_to_display_cache, std::function<void()> on_saved = {},
    const QVariantList& product_data = {}, const std::optional<QVariantMap>& prefill = std::nullopt,
    CloudSyncManager* cloud_manager = nullptr);

}  // namespace pos

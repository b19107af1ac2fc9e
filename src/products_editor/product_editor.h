#pragma once
// The one add/edit product form of the program: four tabs (prices and quantity, carton unit,
// display and sync options, names in the other languages), each a component of its own, the
// buttons bar, and the lookup of the barcode in the shared catalogue. The dialog opens the
// components with the stored values, maps the category text, and saves what they fill in; the
// writes are products/product_store's.

#include <QPointer>
#include <QString>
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
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace pos {

class CatalogueLookup;
class CloudSyncManager;
class ProductDisplayTab;
class ProductNamesTab;
class ProductPricesTab;
class ProductUnitBlock;

// A host page that offers its own new-category form: the editor's quick-add button opens it, and
// the form calls `success_callback` once a new category row is committed.
class CategoryDialogHost {
 public:
  virtual ~CategoryDialogHost() = default;
  virtual void add_category_dialog(std::function<void()> success_callback) = 0;
};

// The colours a list page draws with and hands the form (its delete button is `danger`).
struct PageColors {
  QString primary = QStringLiteral("#720eec");
  QString secondary = QStringLiteral("#2c3e50");
  QString success = QStringLiteral("#2ecc71");
  QString danger = QStringLiteral("#e74c3c");
};

// The list row a product is edited from: the name the list shows and the product's barcode.
struct EditedProduct {
  QString list_name;
  QString barcode;
};

// What a new product's form opens with.
struct ProductPrefill {
  QString name;
  QString image_path;
};

class ProductEditorDialog : public ModalWindow {
  Q_OBJECT

 public:
  struct Args {
    QWidget* parent = nullptr;
    PageColors colors;
    bool is_ltr = false;
    QString side_start = QStringLiteral("right");
    QString anchor_start = QStringLiteral("e");
    std::optional<UserData> user_data;
    // The host's own mappings; they must outlive the dialog, and the dialog adds to them.
    products::CategoryDisplayMap* cat_display_to_id = nullptr;
    products::CategoryIdMap* cat_id_to_display_cache = nullptr;
    std::function<void()> on_saved;
    std::optional<EditedProduct> product;   // none: a new product
    std::optional<ProductPrefill> prefill;  // a new product only
    CloudSyncManager* cloud_manager = nullptr;
  };

  ProductEditorDialog(const Args& args, const QString& title,
                      std::optional<products::StoredProduct> stored);

  // Closes, and gives the keyboard back to the page's field that had it when the form opened.
  void close_modal() override;

  // The buttons' commands.
  void save();
  void delete_product();

  // Recomputes the carton quantities from the piece quantities.
  void update_carton_quantities();
  // Starts a shared-catalogue lookup of the barcode field (see the guards in the source).
  void lookup_barcode_in_shared_catalog(bool force = false);

  bool is_editing() const { return stored_.has_value(); }
  const QString& current_lang() const { return current_lang_; }

  // The form's parts by the names they carry ("barcode_ent", "is_pinned_var", "save_btn",
  // "unit_details_frame", "old_price_label", ...), for tests and the host; null when the form
  // has no such part (a delete button on a new product).
  QLineEdit* entry(const QString& name) const;
  QCheckBox* option(const QString& name) const;
  QPushButton* button(const QString& name) const;
  QLabel* label(const QString& name) const;
  QWidget* part(const QString& name) const;
  QComboBox* category_combo() const;
  QTabWidget* tabs() const { return tab_view; }
  // The name in another language than the interface's ("ar", "en", "fr").
  QLineEdit* other_name_entry(const QString& lang) const;

 private:
  // The host's category form committed a new category: list and select it.
  void _after_added();
  // The dialog's own widgets; each carries its member name as its object name.
  QTabWidget* tab_view = nullptr;
  QWidget* unit_tab = nullptr;
  QWidget* actions_frame = nullptr;
  QPushButton* save_btn = nullptr;
  QPushButton* delete_btn = nullptr;
  QPushButton* cancel_btn = nullptr;

  // An amount of the stored product as its field shows it; `fresh` for a new product.
  QString stored_amount(double products::StoredProduct::*field, const QString& fresh) const;

  // What the tabs open with: the stored values as the fields show them, or a new product's
  // defaults (with the name and picture handed in). The carton unit reads its own.
  products::ProductForm form_at_open() const;
  void build_tabs();
  void build_unit_tab();
  void build_actions();
  // The stored category, listed even when the host left it out.
  void show_stored_category();
  void refresh_category_combo(const QString& text);
  QString pick_image_path();
  products::ProductForm read_form() const;
  void apply_catalog_result(const QString& barcode_val, const products::CatalogRecord& record);
  // Brings the tab holding `field` up and puts the keyboard there (a field to mend).
  void show_field(QWidget* field);

  Args args_;
  FormRows rows_;
  std::optional<products::StoredProduct> stored_;
  std::optional<QString> original_barcode_;
  std::optional<products::EditTarget> edit_target_;
  QString current_lang_;
  QStringList other_langs_;
  // The form's components.
  ProductPricesTab* prices_ = nullptr;
  ProductUnitBlock* unit_block_ = nullptr;
  ProductDisplayTab* display_ = nullptr;
  ProductNamesTab* names_ = nullptr;
  CatalogueLookup* lookup_ = nullptr;
  QPointer<QWidget> focus_before_;
};

// Opens the product form over `parent`'s window and returns at once: in edit mode when
// `product` is given, else a new product (prefilled from `prefill` when given). When the
// product to edit no longer exists it reports so, calls `on_saved` and returns null.
ProductEditorDialog* open_add_product_dialog(
    QWidget* parent, const PageColors& colors, bool is_ltr, const QString& side_start,
    const QString& anchor_start, const std::optional<UserData>& user_data,
    products::CategoryDisplayMap* cat_display_to_id,
    products::CategoryIdMap* cat_id_to_display_cache, std::function<void()> on_saved = {},
    const std::optional<EditedProduct>& product = std::nullopt,
    const std::optional<ProductPrefill>& prefill = std::nullopt,
    CloudSyncManager* cloud_manager = nullptr);

}  // namespace pos

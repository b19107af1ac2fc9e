// The buttons bar, saving, deleting, and the shared-catalogue lookup of the barcode field.

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

#include "core/translator.h"
#include "products_editor/catalogue_lookup.h"
#include "products_editor/product_display_tab.h"
#include "products_editor/product_editor.h"
#include "products_editor/product_names_tab.h"
#include "products_editor/product_prices_tab.h"
#include "products_editor/product_unit_block.h"
#include "ui/caption.h"
#include "ui/direct_sync_host.h"
#include "ui/message_box.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// Builds the dialog's button bar and carries out what its buttons ask for, then applies
// shared-catalogue records to the form. Saving collects the tabs into one ProductForm and passes
// it to products::save_product; a refusal shows a message and, where one entry is to blame, moves
// the user there. After a successful save or delete the needed values are copied to locals, the
// dialog closes, and then the sync nudge and the on_saved callback run. Catalogue records pass
// through products::plan_catalog_fill, which decides what may be written into the form. New
// categories go into the maps shared through args_ before the list is redrawn.
QPushButton* bar_button(QWidget* parent, const QString& text, const QString& color,
                        const QString& hover) {
  auto* button = new QPushButton(ui::caption(text), parent);
  QFont f(QStringLiteral("Cairo"));
  f.setPointSize(14);
  f.setBold(true);
  button->setFont(f);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // An empty hover colour falls back to the base colour, so the button does not change under the
  // pointer; the delete button uses this.
  button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; }"
                     "QPushButton:hover { background: %2; }")
          .arg(color, hover.isEmpty() ? color : hover));
  ui_style::hold_height(button, 48);
  // A scanner's Enter must never press a button of the form.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// The entry of the number that was refused, by the label the refusal names.
QString number_field(const QString& label_key, const products::ProductForm& form) {
  // The two discount prices cannot be in this table because they share one label. For them the
  // form itself decides: with a piece price of "5" and a carton price of "abc", the piece's reads
  // as a number, so the carton's entry is returned.
  static const QHash<QString, QString> by_label = {
      {"pt_retail_price", "price_retail_ent"},
      {"pt_special_price", "price_special_ent"},
      {"pt_wholesale_price", "price_wholesale_ent"},
      {"pt_semi_wholesale_price", "price_semi_wholesale_ent"},
      {"pt_product_cost", "cost_ent"},
      {"pt_available_qty", "stock_ent"},
      {"pt_min_qty", "min_stock_ent"},
      {"pt_unit_cost", "unit_cost_ent"},
      {"pt_unit_retail_price", "unit_retail_price_ent"},
      {"pt_unit_special_price", "unit_special_price_ent"},
      {"pt_unit_wholesale_price", "unit_wholesale_price_ent"},
      {"pt_unit_semi_wholesale_price", "unit_semi_wholesale_price_ent"},
      {"pt_unit_available_qty", "unit_stock_ent"},
      {"pt_unit_min_qty", "unit_min_stock_ent"},
  };
  // Both discount prices carry the same label: the piece's is read first.
  if (label_key == QLatin1String("pt_discounted_price_label"))
    return products::field_number(form.discounted_price)
               ? QStringLiteral("carton_discount_price_ent")
               : QStringLiteral("discount_price_ent");
  // QHash::value gives an empty name for a label outside the table, so a new numeric field needs
  // its label listed above for save() to reach its entry.
  return by_label.value(label_key);
}

}  // namespace

void ProductEditorDialog::build_actions() {
  auto* bar = new QHBoxLayout(actions_frame);
  bar->setContentsMargins(0, 5, 0, 5);
  bar->setSpacing(4);
  save_btn = bar_button(actions_frame, _("inv_save_product_btn"), "#2ecc71", "#27ae60");
  save_btn->setObjectName(QStringLiteral("save_btn"));
  connect(save_btn, &QPushButton::clicked, this, [this] { save(); });
  QList<QWidget*> buttons{save_btn};
  // Deleting is offered just for an existing product. The list order counts from the form's
  // reading side: in a right-to-left form save ends up rightmost and cancel leftmost.
  if (args_.product) {
    const QString danger = args_.colors.danger;
    delete_btn = bar_button(actions_frame, _("pt_delete_product_btn"), danger, QString());
    delete_btn->setObjectName(QStringLiteral("delete_btn"));
    connect(delete_btn, &QPushButton::clicked, this, [this] { delete_product(); });
    buttons << delete_btn;
  }
  cancel_btn = bar_button(actions_frame, _("pt_cancel_x"), "#95a5a6", "#7f8c8d");
  cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
  connect(cancel_btn, &QPushButton::clicked, this, [this] { close_modal(); });
  buttons << cancel_btn;
  rows_.pack_from_start(bar, buttons);
}

// Takes a snapshot of the widgets without judging it; refusals come from save_product. The fills
// run in sequence on the same form, so two of them writing the same field would leave the later
// value.
products::ProductForm ProductEditorDialog::read_form() const {
  products::ProductForm f;
  f.language = current_lang_;
  prices_->fill(f);
  names_->fill(f);
  // The box holds a display name, which becomes an id through the shared map. A name shown in the
  // box therefore has to be in that map too.
  f.category_id = args_.cat_display_to_id->id(prices_->category_text());
  unit_block_->fill(f);
  display_->fill(f);
  return f;
}

void ProductEditorDialog::save() {
  using products::SaveStatus;
  QWidget* owner = dialog_win();
  const products::ProductForm form = read_form();
  // Null when nobody is given in args_; otherwise it points into args_ and is used while the
  // dialog still exists.
  const UserData* user = args_.user_data ? &*args_.user_data : nullptr;
  const products::SaveResult r = products::save_product(form, edit_target_, user);
  // Every status except saved returns from inside the switch, so a refused form stays open with
  // what was typed.
  switch (r.status) {
    // One status covers two entries, and the barcode wins: a barcode of spaces leads to
    // barcode_ent even if the name is empty as well, while "123" with no name leads to name_ent.
    case SaveStatus::missing_barcode_or_name:
      show_warning(owner, _("warning"), _("pt_barcode_name_required"));
      return show_field(entry(form.barcode.trimmed().isEmpty() ? QStringLiteral("barcode_ent")
                                                               : QStringLiteral("name_ent")));
    case SaveStatus::missing_category:
      show_warning(owner, _("warning"), _("pt_category_required"));
      return show_field(category_combo());
    case SaveStatus::barcode_taken:
      show_warning(owner, _("warning"), _("pt_barcode_already_used", {r.detail}));
      return show_field(entry(QStringLiteral("barcode_ent")));
    case SaveStatus::name_taken:
      show_warning(owner, _("warning"), _("pt_name_already_used", {r.detail}));
      return show_field(entry(QStringLiteral("name_ent")));
    case SaveStatus::bad_expiry:
      show_warning(owner, _("warning"), _("pt_invalid_expiry_date"));
      return show_field(entry(QStringLiteral("expiry_date_ent")));
    // Here detail is a label key: translated it names the field in the message, untranslated it
    // finds the entry through number_field. For a failed save it is shown as it stands.
    case SaveStatus::bad_number:
      show_error(owner, _("error"), _("inv_save_error", {_("invalid_input", {_(r.detail)})}));
      return show_field(entry(number_field(r.detail, form)));
    case SaveStatus::not_found:
      return show_error(owner, _("error"), _("inv_save_error", {_("pt_product_no_longer_exists")}));
    case SaveStatus::failed:
      return show_error(owner, _("error"), _("inv_save_error", {r.detail}));
    case SaveStatus::saved:
      break;
  }
  // Committed: the form closes before anything else, so a second press cannot save twice.
  const QPointer<QWidget> parent(args_.parent);
  // Everything needed after close_modal() is copied out first, so the remaining steps do not read
  // members of the dialog. The QPointers turn null if their widgets are destroyed meanwhile.
  const auto on_saved = args_.on_saved;
  const bool added = !is_editing();
  CloudSyncManager* cloud = args_.cloud_manager;
  const QString category_text = prices_->category_text();
  const QPointer<QWidget> box_owner(owner);
  close_modal();
  if (parent) nudge_direct_sync(parent);
  if (added) {
    // The product is already stored at this point, so an exception from the catalogue push is
    // swallowed and the success message and callback still follow. Edited products are not pushed.
    try {
      products::_push_new_product_to_shared_catalog(cloud, r.barcode, r.name, r.name_en, r.name_fr,
                                                    r.image_path, category_text);
    } catch (...) {
    }
  }
  show_info(box_owner, _("success"), _("pt_product_saved"));
  if (on_saved) on_saved();
}

void ProductEditorDialog::delete_product() {
  QWidget* owner = dialog_win();
  if (!ask_yes_no(owner, _("inv_confirm_delete_title"), _("pt_confirm_delete_product"))) return;
  const UserData* user = args_.user_data ? &*args_.user_data : nullptr;
  // The target comes from original_barcode_ and the stored record, not from the entries, so typing
  // another barcode without saving does not change which product is deleted.
  const products::DeleteResult r = products::delete_product(
      original_barcode_.value_or(QString()), stored_ ? stored_->name : QString(), user);
  if (r.status == products::DeleteStatus::not_found)
    return show_error(owner, _("error"), _("inv_delete_error", {_("pt_product_no_longer_exists")}));
  if (r.status == products::DeleteStatus::failed)
    return show_error(owner, _("error"), _("inv_delete_error", {r.error}));
  // Same order as in save(): copy, close, nudge, call back. Failures have returned above with the
  // dialog still open.
  const QPointer<QWidget> parent(args_.parent);
  const auto on_saved = args_.on_saved;
  close_modal();
  if (parent) nudge_direct_sync(parent);
  if (on_saved) on_saved();
}

void ProductEditorDialog::lookup_barcode_in_shared_catalog(bool force) {
  lookup_->lookup(prices_->barcode().trimmed(), prices_->name(), force);
}

void ProductEditorDialog::apply_catalog_result(const QString& barcode_val,
                                               const products::CatalogRecord& record) {
  // A record can arrive after the dialog has gone, and the widgets read below would no longer be
  // there.
  if (!winfo_exists()) return;
  products::CatalogFormState state;
  state.editing = is_editing();
  // The form is read now, not when the lookup began, because the user may have typed since. The
  // plan gets the current barcode beside the one looked up.
  state.barcode = prices_->barcode().trimmed();
  state.name = prices_->name();
  state.image_path = prices_->picture_path();
  state.has_category = args_.cat_display_to_id->contains(prices_->category_text());
  const products::CatalogFill fill = products::plan_catalog_fill(barcode_val, record, state);
  if (!fill.apply) return;
  // An unset member of the plan leaves its entry untouched.
  if (fill.name) prices_->set_name(*fill.name);
  if (fill.image_path) prices_->set_picture_path(*fill.image_path);
  if (!fill.category) return;
  const QString category = *fill.category;
  // An unknown category is found or created first, and both maps must hold it before the refresh,
  // since the list is rebuilt from the map's keys. If creation throws, the name and picture set
  // above stay and the category is left alone.
  if (!args_.cat_display_to_id->contains(category)) {
    try {
      const qint64 id = products::find_or_create_category(category);
      args_.cat_display_to_id->set(category, id);
      args_.cat_id_to_display_cache->insert(id, category);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n",
                   (QStringLiteral("[open_add_product_dialog] فشل إنشاء فئة '") + category +
                    QStringLiteral("' محلياً: ") + QString::fromUtf8(e.what()))
                       .toUtf8()
                       .constData());
      return;
    }
    refresh_category_combo(category);
    return;
  }
  prices_->set_category_text(category);
}

}  // namespace pos

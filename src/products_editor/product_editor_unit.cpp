// The carton unit tab, the category list of the prices tab, and the picture file dialog.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "products_editor/product_editor.h"
#include "products_editor/product_prices_tab.h"
#include "products_editor/product_unit_block.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/save_dialog.h"

namespace pos {

// Builds the carton tab from the stored product, keeps the category box in step with the category
// maps, and runs the picture dialog. The two maps are reached through pointers in args_ and shared
// with the host; one leads from display name to id, the other back. The box is always refilled
// from the first map's keys, so a category must be entered there before refresh_category_combo is
// called. Carton quantities are worked out again from the prices tab whenever the unit block
// reports an edited count.
void ProductEditorDialog::build_unit_tab() {
  using products::StoredProduct;
  ProductUnitBlock::Values v;
  // A new product and a stored one without a unit start from the same default text.
  v.unit_text = stored_ && stored_->unit ? *stored_->unit : QStringLiteral("قطعة|1");
  if (stored_) {
    v.unit_en = stored_->unit_en;
    v.unit_fr = stored_->unit_fr;
  }
  v.can_sell = stored_ && stored_->can_sell_carton;
  const QString zero = QStringLiteral("0.0");
  v.cost = stored_amount(&StoredProduct::carton_cost, zero);
  v.price_special = stored_amount(&StoredProduct::carton_price_special, zero);
  v.price_wholesale = stored_amount(&StoredProduct::carton_price_wholesale, zero);
  v.price_semi_wholesale = stored_amount(&StoredProduct::carton_price_semi_wholesale, zero);
  v.price = stored_amount(&StoredProduct::carton_price, zero);
  v.stock = stored_amount(&StoredProduct::carton_stock, zero);
  v.min_stock = stored_amount(&StoredProduct::carton_min_stock, zero);
  v.image = stored_ ? stored_->carton_image : QString();
  unit_tab = new QWidget;
  unit_tab->setObjectName(QStringLiteral("unit_tab"));
  auto* layout = new QVBoxLayout(unit_tab);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The block asks for a picture through this callback, because the dialog has to change its own
  // topmost state around the file dialog.
  unit_block_ = new ProductUnitBlock(unit_tab, rows_, v, [this] { return pick_image_path(); });
  layout->addStretch(1);
  // Connected after construction, so filling in the stored values does not set off a recalculation
  // here.
  connect(unit_block_, &ProductUnitBlock::count_edited, this,
          [this] { update_carton_quantities(); });
}

void ProductEditorDialog::update_carton_quantities() {
  unit_block_->update_quantities(prices_->stock(), prices_->min_stock());
}

void ProductEditorDialog::show_stored_category() {
  auto& by_display = *args_.cat_display_to_id;
  auto& by_id = *args_.cat_id_to_display_cache;
  const std::optional<qint64> cat_id = stored_ ? stored_->category_id : std::nullopt;
  // A category the host left out of its list (raw materials, or one made since) still shows.
  if (cat_id && !by_id.contains(*cat_id)) {
    // A failed or empty lookup is tolerated: the box is still filled, and by_id.value gives an
    // empty text for the missing id.
    try {
      if (const auto name = products::category_name_by_id(*cat_id)) {
        by_id.insert(*cat_id, *name);
        by_display.set(*name, *cat_id);
      }
    } catch (...) {
    }
  }
  refresh_category_combo(cat_id ? by_id.value(*cat_id) : QString());
}

void ProductEditorDialog::refresh_category_combo(const QString& text) {
  prices_->show_categories(args_.cat_display_to_id->keys(), text);
}

void ProductEditorDialog::_after_added() {
  auto& by_display = *args_.cat_display_to_id;
  auto& by_id = *args_.cat_id_to_display_cache;
  const QString keep = prices_->category_text();
  // The new category is the one the box did not offer yet: a host may already have rebuilt the
  // shared maps with it before calling back.
  QStringList offered;
  // The comparison uses the box's own items, so this must run before the refresh replaces them. If
  // it offers A and B and the database lists A, B and C, then C becomes newest, even when the maps
  // already hold it.
  for (int i = 0; i < prices_->category_combo()->count(); ++i)
    offered << prices_->category_combo()->itemText(i);
  QString newest;
  try {
    for (const auto& category : products::list_editor_categories()) {
      const QString display = products::category_display_name(category, current_lang_);
      // An id already known keeps its present display name. If several categories are new to the
      // box, the last one listed is selected.
      if (!by_display.has_id(category.id)) {
        by_display.set(display, category.id);
        by_id.insert(category.id, display);
      }
      if (!offered.contains(display)) newest = display;
    }
  } catch (...) {
    // What was added stays; the list is refreshed with it.
  }
  // With nothing new the earlier selection is kept, so a refresh does not lose the user's choice.
  refresh_category_combo(newest.isEmpty() ? keep : newest);
}

QString ProductEditorDialog::pick_image_path() {
  // While topmost, the editor could cover the file dialog, so the state is lowered for the call
  // and raised again whatever was picked.
  set_topmost_state(false);
  const QString path =
      ask_open_path(dialog_win(), QString(),
                    image_files_filter(QStringLiteral("*.jpg *.png *.jpeg *.gif *.bmp")));
  set_topmost_state(true);
  return path;
}

}  // namespace pos

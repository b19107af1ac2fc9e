// The carton unit tab, and the category, picture and location rows of the prices tab.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/translator.h"
#include "products_editor/picture_chooser.h"
#include "products_editor/product_editor.h"
#include "products_editor/product_unit_block.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

void ProductEditorDialog::build_unit_tab() {
  ProductUnitBlock::Values v;
  v.unit_text =
      is_editing() && !loaded("unit").isNull() ? loaded_text("unit") : QStringLiteral("قطعة|1");
  v.can_sell = loaded_flag("can_sell_carton", false);
  const auto amount = [this](const char* column) {
    return is_editing() ? loaded_amount(column) : QStringLiteral("0.0");
  };
  v.cost = amount("carton_cost");
  v.price_special = amount("carton_price_special");
  v.price_wholesale = amount("carton_price_wholesale");
  v.price_semi_wholesale = amount("carton_price_semi_wholesale");
  v.price = amount("carton_price");
  v.stock = amount("carton_stock");
  v.min_stock = amount("carton_min_stock");
  v.image = loaded_text("carton_image");
  unit_block_ = new ProductUnitBlock(unit_tab, rows_, v, [this] { return pick_image_path(); });
  connect(unit_block_, &ProductUnitBlock::count_edited, this,
          [this] { update_carton_quantities(); });
}

void ProductEditorDialog::update_carton_quantities() {
  unit_block_->update_quantities(stock_ent->text(), min_stock_ent->text());
}

void ProductEditorDialog::build_category_image_location() {
  auto& by_display = *args_.cat_display_to_id;
  auto& by_id = *args_.cat_id_to_display_cache;
  const QVariant cat_value = loaded("category_id");
  std::optional<qint64> cat_id;
  if (!cat_value.isNull() && cat_value.isValid() && !cat_value.toString().isEmpty())
    cat_id = cat_value.toLongLong();
  // A category the host left out of its list (raw materials, or one made since) still shows.
  if (cat_id && !by_id.contains(*cat_id)) {
    try {
      if (const auto name = products::category_name_by_id(*cat_id)) {
        by_id.insert(*cat_id, *name);
        by_display.set(*name, *cat_id);
      }
    } catch (...) {
    }
  }

  QWidget* cat_frame = nullptr;
  QHBoxLayout* cat_row = rows_.new_row(prices_tab, &cat_frame);
  QLabel* cat_label = rows_.row_label(cat_frame, _("pt_category"));
  cat_combo = new QComboBox(cat_frame);
  cat_combo->setEditable(true);
  cat_combo->setInsertPolicy(QComboBox::NoInsert);
  cat_combo->setFixedHeight(38);
  cat_combo->setFont(cairo_font(14));
  cat_combo->view()->setFont(cairo_font(13));
  cat_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  apply_text_direction(cat_combo->lineEdit());
  refresh_category_combo(cat_id ? by_id.value(*cat_id) : QString());
  QList<QWidget*> widgets{cat_label, cat_combo};
  if (dynamic_cast<CategoryDialogHost*>(args_.parent)) {
    QString text = _("inv_add_category_btn");
    while (text.startsWith('+') || text.startsWith(' ')) text.remove(0, 1);
    add_category_btn = new QPushButton(QStringLiteral("+ ") + text.trimmed(), cat_frame);
    add_category_btn->setFixedSize(100, 38);
    add_category_btn->setFont(cairo_font(13, true));
    add_category_btn->setStyleSheet(
        QStringLiteral("QPushButton { background: #2ecc71; color: white; border-radius: 6px; }"
                       "QPushButton:hover { background: #27ae60; }"));
    connect(add_category_btn, &QPushButton::clicked, this, [this] {
      QPointer<ProductEditorDialog> self(this);
      dynamic_cast<CategoryDialogHost*>(args_.parent)->add_category_dialog([self] {
        if (self) self->_after_added();
      });
    });
    widgets << add_category_btn;
  }
  rows_.pack_from_start(cat_row, widgets);

  const QString image = is_editing()                ? loaded_text("image_path")
                        : args_.prefill.has_value() ? args_.prefill->value("image_path").toString()
                                                    : QString();
  product_picture_ = new PictureChooser(
      prices_tab, rows_, _("pt_product_image"), image, [this] { return pick_image_path(); },
      QStringLiteral("image_path_var"));

  location_ent = rows_.create_input(prices_tab, _("pt_location"), loaded_text("location"));
}

void ProductEditorDialog::refresh_category_combo(const QString& text) {
  const QStringList keys = args_.cat_display_to_id->keys();
  cat_combo->clear();
  cat_combo->addItems(keys.isEmpty() ? QStringList{_("pt_general_category")} : keys);
  cat_combo->setCurrentText(text);
  cat_combo->setEditText(text);
}

void ProductEditorDialog::_after_added() {
  auto& by_display = *args_.cat_display_to_id;
  auto& by_id = *args_.cat_id_to_display_cache;
  const QString keep = cat_combo->currentText();
  QString newest;
  try {
    for (const auto& category : products::list_editor_categories()) {
      if (by_display.has_id(category.id)) continue;
      const QString display = products::category_display_name(category, current_lang_);
      by_display.set(display, category.id);
      by_id.insert(category.id, display);
      newest = display;
    }
  } catch (...) {
    // What was added stays; the list is refreshed with it.
  }
  refresh_category_combo(newest.isEmpty() ? keep : newest);
}

QString ProductEditorDialog::pick_image_path() {
  set_topmost_state(false);
  const QString path =
      QFileDialog::getOpenFileName(dialog_win(), QString(), QString(),
                                   QStringLiteral("Image files (*.jpg *.png *.jpeg *.gif *.bmp)"));
  set_topmost_state(true);
  return path;
}

}  // namespace pos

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
#include "products_editor/product_editor.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

namespace {

QLineEdit* path_entry(QWidget* parent, const QString& text) {
  auto* entry = new QLineEdit(text, parent);
  entry->setFixedHeight(38);
  entry->setFont(cairo_font(13));
  entry->setAlignment(Qt::AlignCenter);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return entry;
}

QPushButton* choose_button(QWidget* parent) {
  auto* button = new QPushButton(_("inv_choose_image_short"), parent);
  button->setFixedSize(100, 38);
  button->setFont(cairo_font(13));
  return button;
}

const QString kCheckStyle = QStringLiteral(
    "QCheckBox::indicator { border: 2px solid #1ebbd7; border-radius: 5px; width: 18px; "
    "height: 18px; }"
    "QCheckBox::indicator:checked { background: #1ebbd7; }"
    "QCheckBox::indicator:hover { border-color: #17a2b8; }");

}  // namespace

void ProductEditorDialog::build_unit_tab() {
  const products::UnitText unit = products::split_unit(
      is_editing() && !loaded("unit").isNull() ? loaded_text("unit") : QStringLiteral("قطعة|1"));
  unit_name_at_open_ = unit.name;

  QWidget* unit_frame = nullptr;
  QHBoxLayout* row = new_row(unit_tab, &unit_frame);
  row->setContentsMargins(0, 20, 0, 20);
  QLabel* label = row_label(unit_frame, _("pt_unit_of_measure"));
  unit_name_ent = path_entry(unit_frame, unit.name);
  unit_name_ent->setPlaceholderText(_("pt_unit_name_placeholder"));
  unit_count_ent = path_entry(unit_frame, unit.count);
  unit_count_ent->setPlaceholderText(_("pt_count_placeholder"));
  unit_count_ent->setFixedWidth(80);
  apply_text_direction(unit_name_ent);
  pack_from_start(row, {label, unit_name_ent, unit_count_ent});

  can_sell_by_unit_var = new QCheckBox(
      _("pt_can_sell_by_unit", {unit.name.isEmpty() ? _("pt_the_mentioned_unit") : unit.name}),
      unit_tab);
  can_sell_by_unit_var->setFont(cairo_font(14, true));
  can_sell_by_unit_var->setStyleSheet(kCheckStyle);
  can_sell_by_unit_var->setChecked(loaded_flag("can_sell_carton", false));
  QWidget* check_frame = nullptr;
  QHBoxLayout* check_row = new_row(unit_tab, &check_frame);
  check_row->setContentsMargins(30, 20, 30, 10);
  pack_from_start(check_row, {can_sell_by_unit_var});

  unit_details_frame = new QWidget(unit_tab);
  auto* details = new QVBoxLayout(unit_details_frame);
  details->setContentsMargins(5, 10, 5, 10);
  details->setSpacing(0);
  const auto carton_row = [&](const char* key, const char* column) {
    return create_input(unit_details_frame, _(key, {unit.name}),
                        is_editing() ? loaded_amount(column) : QStringLiteral("0.0"));
  };
  unit_cost_ent = carton_row("pt_unit_cost", "carton_cost");
  unit_special_price_ent = carton_row("pt_unit_special_price", "carton_price_special");
  unit_wholesale_price_ent = carton_row("pt_unit_wholesale_price", "carton_price_wholesale");
  unit_semi_wholesale_price_ent =
      carton_row("pt_unit_semi_wholesale_price", "carton_price_semi_wholesale");
  unit_retail_price_ent = carton_row("pt_unit_retail_price", "carton_price");
  unit_stock_ent = carton_row("pt_unit_available_qty", "carton_stock");
  unit_min_stock_ent = carton_row("pt_unit_min_qty", "carton_min_stock");

  QWidget* img_frame = nullptr;
  QHBoxLayout* img_row = new_row(unit_details_frame, &img_frame);
  QLabel* img_label = row_label(img_frame, _("pt_carton_image"));
  unit_image_path_var = path_entry(img_frame, loaded_text("carton_image"));
  QPushButton* pick = choose_button(img_frame);
  connect(pick, &QPushButton::clicked, this, [this] {
    const QString path = pick_image_path();
    if (!path.isEmpty()) unit_image_path_var->setText(path);
  });
  pack_from_start(img_row, {img_label, unit_image_path_var, pick});

  unit_layout_->addWidget(unit_details_frame);
  connect(can_sell_by_unit_var, &QCheckBox::toggled, this,
          [this] { toggle_unit_details_visibility(); });
  toggle_unit_details_visibility();
}

void ProductEditorDialog::toggle_unit_details_visibility() {
  // Hidden carton fields keep their texts and are saved as they are.
  unit_details_frame->setVisible(can_sell_by_unit_var->isChecked());
}

void ProductEditorDialog::update_carton_quantities() {
  const auto q =
      products::carton_quantities(stock_ent->text(), min_stock_ent->text(), unit_count_ent->text());
  if (!q) return;
  unit_stock_ent->setText(q->first);
  unit_min_stock_ent->setText(q->second);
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
  QHBoxLayout* cat_row = new_row(prices_tab, &cat_frame);
  QLabel* cat_label = row_label(cat_frame, _("pt_category"));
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
  pack_from_start(cat_row, widgets);

  QWidget* img_frame = nullptr;
  QHBoxLayout* img_row = new_row(prices_tab, &img_frame);
  QLabel* img_label = row_label(img_frame, _("pt_product_image"));
  const QString image = is_editing()                ? loaded_text("image_path")
                        : args_.prefill.has_value() ? args_.prefill->value("image_path").toString()
                                                    : QString();
  image_path_var = path_entry(img_frame, image);
  QPushButton* pick = choose_button(img_frame);
  connect(pick, &QPushButton::clicked, this, [this] {
    const QString path = pick_image_path();
    if (!path.isEmpty()) image_path_var->setText(path);
  });
  pack_from_start(img_row, {img_label, image_path_var, pick});

  location_ent = create_input(prices_tab, _("pt_location"), loaded_text("location"));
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

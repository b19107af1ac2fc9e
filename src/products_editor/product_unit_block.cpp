/*
 * Shows a product's larger selling unit: a name and piece count, a check box, and a frame of
 * prices, quantities and a picture that the box shows or hides. The stored unit text is split once
 * at opening, and the name is kept both as stored and as displayed, so that `fill` can tell an
 * untouched field from a changed one. `update_quantities` takes the piece quantities from the
 * caller and the pieces per unit from its own field, and `count_edited` tells the caller when that
 * number is typed.
 */
#include "products_editor/product_unit_block.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/product_names.h"
#include "core/translator.h"
#include "products_editor/logic/product_form_logic.h"
#include "products_editor/picture_chooser.h"
#include "products_editor/product_form_rows.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

namespace {

const QString kCheckStyle = QStringLiteral(
    "QCheckBox::indicator { border: 2px solid #1ebbd7; border-radius: 5px; width: 18px; "
    "height: 18px; }"
    "QCheckBox::indicator:checked { background: #1ebbd7; }"
    "QCheckBox::indicator:hover { border-color: #17a2b8; }");

}  // namespace

ProductUnitBlock::ProductUnitBlock(QWidget* parent, const FormRows& rows, const Values& values,
                                   std::function<QString()> pick)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Needs a non-null parent. When the parent has no layout, or one that is not a box layout, the
  // block becomes its child but gets no place in a layout.
  if (auto* parent_layout = qobject_cast<QBoxLayout*>(parent->layout()))
    parent_layout->addWidget(this);
  const products::UnitText unit = products::split_unit(values.unit_text);
  name_at_open_ = unit.name;
  // This text feeds the name field, the check box caption and the carton labels, so it has to be
  // set before they are built.
  shown_at_open_ =
      shown_unit(unit.name, unit_names(values.unit_text, values.unit_en, values.unit_fr));

  QWidget* unit_frame = nullptr;
  QHBoxLayout* row = rows.new_row(this, &unit_frame);
  row->setContentsMargins(0, 20, 0, 20);
  QLabel* label = rows.row_label(unit_frame, _("pt_unit_of_measure"));
  unit_name_ent = FormRows::path_entry(unit_frame, shown_at_open_);
  unit_name_ent->setPlaceholderText(_("pt_unit_name_placeholder"));
  unit_count_ent = FormRows::path_entry(unit_frame, unit.count);
  unit_count_ent->setPlaceholderText(_("pt_count_placeholder"));
  FormRows::fit_placeholder(unit_count_ent, 80);
  apply_text_direction(unit_name_ent);
  rows.pack_from_start(row, {label, unit_name_ent, unit_count_ent});
  // Connected to typing only, so a count set from code is not announced.
  connect(unit_count_ent, &QLineEdit::textEdited, this, &ProductUnitBlock::count_edited);

  // An empty unit name would leave a gap in the sentence, so a general wording takes its place.
  can_sell_by_unit_var = new QCheckBox(
      ui::caption(_("pt_can_sell_by_unit",
                    {shown_at_open_.isEmpty() ? _("pt_the_mentioned_unit") : shown_at_open_})),
      this);
  can_sell_by_unit_var->setFont(cairo_font(14, true));
  can_sell_by_unit_var->setStyleSheet(kCheckStyle);
  can_sell_by_unit_var->setChecked(values.can_sell);
  QHBoxLayout* check_row = rows.new_row(this);
  check_row->setContentsMargins(30, 20, 30, 10);
  rows.pack_from_start(check_row, {can_sell_by_unit_var});

  unit_details_frame = new QWidget(this);
  // Needed before the rows below: `create_input` places a row in its parent's box layout.
  auto* details = new QVBoxLayout(unit_details_frame);
  details->setContentsMargins(5, 10, 5, 10);
  details->setSpacing(0);
  // The unit's name goes into the label once, at opening; typing another name later does not
  // change these labels.
  const auto carton_row = [&](const char* key, const QString& value) {
    return rows.create_input(unit_details_frame, _(key, {shown_at_open_}), value);
  };
  unit_cost_ent = carton_row("pt_unit_cost", values.cost);
  unit_special_price_ent = carton_row("pt_unit_special_price", values.price_special);
  unit_wholesale_price_ent = carton_row("pt_unit_wholesale_price", values.price_wholesale);
  unit_semi_wholesale_price_ent =
      carton_row("pt_unit_semi_wholesale_price", values.price_semi_wholesale);
  unit_retail_price_ent = carton_row("pt_unit_retail_price", values.price);
  unit_stock_ent = carton_row("pt_unit_available_qty", values.stock);
  unit_min_stock_ent = carton_row("pt_unit_min_qty", values.min_stock);
  picture_ = new PictureChooser(unit_details_frame, rows, _("pt_carton_image"), values.image,
                                std::move(pick), QStringLiteral("unit_image_path_var"));
  layout->addWidget(unit_details_frame);

  // Named for the form's accessors.
  const std::pair<QWidget*, const char*> parts[] = {
      {unit_name_ent, "unit_name_ent"},
      {unit_count_ent, "unit_count_ent"},
      {can_sell_by_unit_var, "can_sell_by_unit_var"},
      {unit_details_frame, "unit_details_frame"},
      {unit_cost_ent, "unit_cost_ent"},
      {unit_special_price_ent, "unit_special_price_ent"},
      {unit_wholesale_price_ent, "unit_wholesale_price_ent"},
      {unit_semi_wholesale_price_ent, "unit_semi_wholesale_price_ent"},
      {unit_retail_price_ent, "unit_retail_price_ent"},
      {unit_stock_ent, "unit_stock_ent"},
      {unit_min_stock_ent, "unit_min_stock_ent"},
  };
  for (const auto& [widget, name] : parts) widget->setObjectName(QString::fromLatin1(name));
  FormRows::align_label_column(this);

  connect(can_sell_by_unit_var, &QCheckBox::toggled, this, [this] { toggle_details(); });
  // The box got its state before the connection was made, so the frame's first visibility has to
  // be set by a direct call.
  toggle_details();
}

void ProductUnitBlock::toggle_details() {
  // Hidden carton fields keep their texts and are saved as they are.
  unit_details_frame->setVisible(can_sell_by_unit_var->isChecked());
}

void ProductUnitBlock::fill(products::ProductForm& f) const {
  const QString typed = unit_name_ent->text();
  // Comparing with the opening text keeps a translation from overwriting the stored name. If the
  // stored "A" is shown as "B", leaving "B" saves "A", while typing "C" saves "C".
  f.unit_name = typed == shown_at_open_ ? name_at_open_ : typed;
  f.unit_count = unit_count_ent->text();
  f.can_sell_carton = can_sell_by_unit_var->isChecked();
  f.carton_cost = unit_cost_ent->text();
  f.carton_price_special = unit_special_price_ent->text();
  f.carton_price_wholesale = unit_wholesale_price_ent->text();
  f.carton_price_semi_wholesale = unit_semi_wholesale_price_ent->text();
  f.carton_price = unit_retail_price_ent->text();
  f.carton_stock = unit_stock_ent->text();
  f.carton_min_stock = unit_min_stock_ent->text();
  f.carton_image = picture_->path();
}

void ProductUnitBlock::update_quantities(const QString& stock, const QString& min_stock) {
  // Uses the count as it stands in the field now, not the one the block opened with.
  const auto q = products::carton_quantities(stock, min_stock, unit_count_ent->text());
  if (!q) return;
  // Replaces whatever the carton quantities held, typed values included.
  unit_stock_ent->setText(q->first);
  unit_min_stock_ent->setText(q->second);
}

QString ProductUnitBlock::unit_name() const { return unit_name_ent->text(); }

QString ProductUnitBlock::retail_price() const { return unit_retail_price_ent->text(); }

}  // namespace pos

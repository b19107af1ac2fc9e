// The display-and-sync tab: the product's flags, the piece and carton discounts, the expiry
// date, and the shop's choice of which optional price fields the form shows.

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/translator.h"
#include "products_editor/product_editor.h"
#include "products_editor/product_unit_block.h"
#include "ui/fonts.h"
#include "ui/message_box.h"

namespace pos {

namespace {

// Fills the tab from the stored product and keeps its dependent widgets in step. Toggling the
// website box gates the website price flag and both discounts, and toggling a discount shows or
// hides its details together with the price before discount. Those prices are read live from the
// retail price entry and the unit block, so both must exist before a discount can be shown. When
// editing, the unit block is also needed while the tab is built, for the carton caption. Hiding
// optional rows is a separate step that needs the price entries and the expiry rows in place.
const QString kCheckboxStyle = QStringLiteral(
    "QCheckBox::indicator { border: 2px solid #1ebbd7; border-radius: 5px; width: 18px; "
    "height: 18px; }"
    "QCheckBox::indicator:checked { background: #1ebbd7; }"
    "QCheckBox::indicator:hover { border-color: #17a2b8; }");

QCheckBox* styled_check(QWidget* parent, const QString& text, bool checked) {
  auto* box = new QCheckBox(text, parent);
  box->setFont(cairo_font(14, true));
  box->setStyleSheet(kCheckboxStyle);
  box->setChecked(checked);
  return box;
}

QLabel* icon_label(QWidget* parent, const QString& icon_name) {
  const QPixmap icon = _get_product_dialog_icon(icon_name);
  // A missing icon gives null and callers leave it out of the row, so the check box moves up to
  // the start with no gap.
  if (icon.isNull()) return nullptr;
  auto* label = new QLabel(parent);
  label->setPixmap(icon);
  label->setContentsMargins(0, 0, 8, 0);
  return label;
}

}  // namespace

QCheckBox* ProductEditorDialog::checkbox_row(QWidget* parent_widget, const QString& icon_name,
                                             const QString& label_text, QWidget** row_out) {
  // The frame is the row's parent widget, so hiding it hides the icon and the check box together.
  // The box starts unchecked and the caller sets its state.
  QWidget* frame = nullptr;
  QHBoxLayout* row = rows_.new_row(parent_widget, &frame);
  row->setContentsMargins(30, 10, 30, 10);
  QList<QWidget*> widgets;
  if (QLabel* icon = icon_label(frame, icon_name)) widgets << icon;
  auto* box = styled_check(frame, label_text, false);
  widgets << box;
  rows_.pack_from_start(row, widgets);
  if (row_out) *row_out = frame;
  return box;
}

void ProductEditorDialog::build_sync_tab() {
  is_pinned_var = checkbox_row(sync_tab, "pin_dark", _("pt_pin_product"));
  is_pinned_var->setChecked(loaded_flag("is_pinned", false));
  is_raw_material_var = checkbox_row(sync_tab, "raw_material_dark", _("pt_is_raw_material"));
  is_raw_material_var->setChecked(loaded_flag("is_raw_material", false));
  show_on_website_var = checkbox_row(sync_tab, "globe_dark", _("pt_show_on_website"));
  show_on_website_var->setChecked(loaded_flag("show_on_website", true));
  show_price_on_website_var =
      checkbox_row(sync_tab, "price_tag_dark", _("pt_show_price_on_website"));
  show_price_on_website_var->setChecked(loaded_flag("show_price_on_website", true));

  // One discount group: icon, check box, and the details shown while the discount is on.
  const auto discount_group = [this](const QString& icon_name, const QString& text, bool checked,
                                     const QString& price_column, QCheckBox** check,
                                     QLineEdit** price, QLabel** old_label, QWidget** details,
                                     QHBoxLayout** group_row) {
    // The pointer parameters let one body fill the members of both groups, piece and carton. They
    // are written while the lambda runs, so the captured member pointers are usable as soon as the
    // call returns.
    QWidget* frame = nullptr;
    QHBoxLayout* row = rows_.new_row(sync_tab, &frame);
    row->setContentsMargins(30, 5, 30, 5);
    QList<QWidget*> widgets;
    if (QLabel* icon = icon_label(frame, icon_name)) widgets << icon;
    *check = styled_check(frame, text, checked);
    widgets << *check;
    *details = new QWidget(frame);
    // Price, caption and old price sit in one container, so a single setVisible in
    // toggle_discount_uis covers all three. A new product starts with a price of "0".
    auto* d = new QHBoxLayout(*details);
    d->setContentsMargins(0, 5, 0, 0);
    *price =
        new QLineEdit(is_editing() ? loaded_amount(price_column) : QStringLiteral("0"), *details);
    (*price)->setFixedSize(100, 35);
    (*price)->setFont(cairo_font(14));
    (*price)->setAlignment(Qt::AlignCenter);
    auto* caption = new QLabel(_("pt_discounted_price_label"), *details);
    caption->setFont(cairo_font(13));
    caption->setContentsMargins(5, 0, 5, 0);
    *old_label = new QLabel(*details);
    (*old_label)->setFont(cairo_font(13, true));
    (*old_label)->setStyleSheet(QStringLiteral("color: gray;"));
    (*old_label)->setContentsMargins(10, 0, 10, 0);
    // The inner layout is filled by hand, so it needs its own mirroring. From the right, price,
    // caption, old price are added as old price, caption, price, which puts the price entry next
    // to the check box, since pack_from_start reverses the outer row as well.
    const bool from_right = rows_.from_right();
    QList<QWidget*> inner{*price, caption, *old_label};
    if (from_right) std::reverse(inner.begin(), inner.end());
    for (QWidget* w : inner) d->addWidget(w);
    widgets << *details;
    rows_.pack_from_start(row, widgets);
    *group_row = row;
  };
  discount_group("discount_tag_dark", _("pt_enable_discount"), loaded_flag("is_discounted", false),
                 "discounted_price", &is_discounted_var, &discount_price_ent, &old_price_label,
                 &discount_details_frame, &discount_row_);
  // The caption takes the unit's name as it was at opening and is set once, so renaming the unit
  // later does not change it here. A new product gets a fixed word instead.
  discount_group("carton_box_dark",
                 _("pt_enable_discount_on",
                   {is_editing() ? unit_block_->name_at_open() : QStringLiteral("قطعة")}),
                 loaded_flag("carton_is_discounted", false), "carton_discounted_price",
                 &is_carton_discounted_var, &carton_discount_price_ent, &carton_old_price_label,
                 &carton_discount_details_frame, &carton_discount_row_);

  // Both expiry frames are kept as members because apply_field_visibility hides them as a pair.
  QHBoxLayout* expiry = rows_.new_row(sync_tab, &expiry_row);
  expiry->setContentsMargins(30, 10, 30, 5);
  QList<QWidget*> widgets;
  if (QLabel* icon = icon_label(expiry_row, "calendar_dark")) widgets << icon;
  auto* expiry_label = new QLabel(_("pt_expiry_date_label"), expiry_row);
  expiry_label->setFont(cairo_font(14));
  expiry_label->setContentsMargins(0, 0, 10, 0);
  expiry_date_ent = new QLineEdit(loaded_text("expiry_date"), expiry_row);
  expiry_date_ent->setFixedSize(140, 35);
  expiry_date_ent->setFont(cairo_font(13));
  expiry_date_ent->setPlaceholderText(_("pt_expiry_date_placeholder"));
  expiry_date_ent->setAlignment(Qt::AlignCenter);
  widgets << expiry_label << expiry_date_ent;
  rows_.pack_from_start(expiry, widgets);

  QHBoxLayout* show_expiry = rows_.new_row(sync_tab, &show_expiry_row);
  show_expiry->setContentsMargins(30, 0, 30, 10);
  show_expiry_var = styled_check(show_expiry_row, _("pt_show_expiry_on_website"),
                                 loaded_flag("show_expiry_on_website", false));
  show_expiry_var->setContentsMargins(26, 0, 0, 0);
  rows_.pack_from_start(show_expiry, {show_expiry_var});

  // The boxes received their stored states before these connections existed, so no handler has run
  // yet. The direct calls below bring the enabled states and the details in line with what was
  // loaded.
  connect(is_discounted_var, &QCheckBox::toggled, this, [this] { toggle_discount_uis(); });
  connect(is_carton_discounted_var, &QCheckBox::toggled, this, [this] { toggle_discount_uis(); });
  connect(show_on_website_var, &QCheckBox::toggled, this,
          [this] { on_website_visibility_change(); });
  on_website_visibility_change();
  toggle_discount_uis();
}

// Runs at opening as well as on a toggle, so a product stored as off the website opens with its
// website price flag and both discounts unchecked. Switching the website back on enables the boxes
// again but does not restore their earlier checks.
void ProductEditorDialog::on_website_visibility_change() {
  const bool on = show_on_website_var->isChecked();
  if (!on) {
    // Unchecking a discount emits toggled, which already hides its details through
    // toggle_discount_uis; a box that was unchecked emits nothing.
    show_price_on_website_var->setChecked(false);
    is_discounted_var->setChecked(false);
    is_carton_discounted_var->setChecked(false);
  }
  // The pin, raw-material and show-expiry flags do not depend on the web site.
  for (QCheckBox* box : {show_price_on_website_var, is_discounted_var, is_carton_discounted_var})
    box->setEnabled(on);
  toggle_discount_uis();
}

void ProductEditorDialog::toggle_discount_uis() {
  if (is_discounted_var->isChecked()) {
    // The label copies the entry's text at this moment and is rewritten only while the discount is
    // on. An empty entry shows as 0, and the text is not checked to be a number.
    const QString price = price_retail_ent->text();
    old_price_label->setText(
        _("pt_sale_price_label", {price.isEmpty() ? QStringLiteral("0") : price}));
  }
  discount_details_frame->setVisible(is_discounted_var->isChecked());
  if (is_carton_discounted_var->isChecked()) {
    // Each part has its own fallback: with no unit name and a price of "120" the label is built
    // from the translated word for carton and 120.
    const QString name = unit_block_->unit_name();
    const QString price = unit_block_->retail_price();
    carton_old_price_label->setText(
        _("pt_price_of",
          {name.isEmpty() ? _("carton") : name, price.isEmpty() ? QStringLiteral("0") : price}));
  }
  carton_discount_details_frame->setVisible(is_carton_discounted_var->isChecked());
}

void ProductEditorDialog::apply_field_visibility() {
  // Only the exact text "1" shows a field; hidden fields keep their values and are saved.
  const auto hide_unless = [](const char* key, const QList<QWidget*>& rows) {
    // An unset setting falls back to "1", so a row shows until the shop turns it off. This step
    // hides and does not show again: changing a setting back to "1" has no effect on a row already
    // hidden.
    if (get_setting(QString::fromLatin1(key), QStringLiteral("1")) == QLatin1String("1")) return;
    for (QWidget* row : rows) row->hide();
  };
  const auto row_of = [](QLineEdit* e) {
    // FormRows::create_input stores the row's frame in this property. An entry made another way,
    // such as by path_entry, has none and would give a null row here, so the entries below must
    // come from create_input.
    return qobject_cast<QWidget*>(e->property("row").value<QObject*>());
  };
  hide_unless("field_visibility_special_price", {row_of(price_special_ent)});
  hide_unless("field_visibility_wholesale", {row_of(price_wholesale_ent)});
  hide_unless("field_visibility_semi_wholesale", {row_of(price_semi_wholesale_ent)});
  hide_unless("field_visibility_expiry_date", {expiry_row, show_expiry_row});
}

}  // namespace pos

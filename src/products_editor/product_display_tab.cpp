/*
 * Builds one page of check boxes, two discount groups and two expiry rows from a ProductForm, and
 * writes their state back into a form with fill(). The widgets themselves hold the state between
 * those two moments. The web-site check box governs three others: its handler clears and locks
 * them, then has the discount details redrawn. The prices that a discount replaces belong to other
 * pages and are read through the Prices callbacks, which can already run inside the constructor,
 * so whatever they read must exist before this tab is made.
 */
#include "products_editor/product_display_tab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/db.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/logic/nav_icons.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

// The row icons and the space after them.
constexpr int kIconWidth = 18;
// Icon width and gap also give the indent of the discount details, 18 + 8 = 26 px, so changing
// either one moves the details with the check box's text.
constexpr int kIconGap = 8;

const QString kCheckboxStyle = QStringLiteral(
    "QCheckBox::indicator { border: 2px solid #1ebbd7; border-radius: 5px; width: 18px; "
    "height: 18px; }"
    "QCheckBox::indicator:checked { background: #1ebbd7; }"
    "QCheckBox::indicator:hover { border-color: #17a2b8; }");

QCheckBox* styled_check(QWidget* parent, const QString& text, bool checked) {
  auto* box = new QCheckBox(ui::caption(text), parent);
  box->setFont(cairo_font(14, true));
  box->setStyleSheet(kCheckboxStyle);
  box->setChecked(checked);
  return box;
}

// Gives null when the icon can't be read. Callers test for that and build the row without an icon,
// so a missing picture never costs the user a field.
QLabel* icon_label(QWidget* parent, const QString& icon_name) {
  const QPixmap icon = _get_product_dialog_icon(icon_name);
  if (icon.isNull()) return nullptr;
  auto* label = new QLabel(parent);
  label->setPixmap(icon);
  label->setContentsMargins(0, 0, kIconGap, 0);
  return label;
}

// The names are looked up at run time: ProductEditorDialog finds its parts with findChild by these
// strings, so renaming one here breaks its callers without a compile error.
void named(QObject* object, const char* object_name) {
  object->setObjectName(QString::fromLatin1(object_name));
}

}  // namespace

QPixmap _get_product_dialog_icon(const QString& name) {
  // Shared by every editor for the life of the process; failures are remembered too.
  static QHash<QString, QPixmap> _product_dialog_icon_cache;
  // The test is for the key and not for a usable picture, so a null pixmap stored after a failed
  // read counts as a hit and the file is not read again.
  const auto it = _product_dialog_icon_cache.constFind(name);
  if (it != _product_dialog_icon_cache.constEnd()) return *it;
  QPixmap icon;
  const QImage loaded = read_nav_icon(name);
  // The picture is forced into an 18 by 18 square whatever its proportions, so the texts beside
  // the icons line up from row to row.
  if (!loaded.isNull())
    icon = QPixmap::fromImage(
        loaded.scaled(kIconWidth, kIconWidth, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  _product_dialog_icon_cache.insert(name, icon);
  return icon;
}

// The order matters: both discount groups and the web-site boxes must exist before the handlers
// are connected and run, since the handlers use all of them.
ProductDisplayTab::ProductDisplayTab(const FormRows& rows, const products::ProductForm& v,
                                     const QString& carton_unit_name, Prices prices)
    : rows_(rows), prices_(std::move(prices)) {
  named(this, "sync_tab");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  is_pinned_var = checkbox_row("pin_dark", _("pt_pin_product"), v.is_pinned);
  named(is_pinned_var, "is_pinned_var");
  is_raw_material_var =
      checkbox_row("raw_material_dark", _("pt_is_raw_material"), v.is_raw_material);
  named(is_raw_material_var, "is_raw_material_var");
  show_on_website_var = checkbox_row("globe_dark", _("pt_show_on_website"), v.show_on_website);
  named(show_on_website_var, "show_on_website_var");
  show_price_on_website_var =
      checkbox_row("price_tag_dark", _("pt_show_price_on_website"), v.show_price_on_website);
  named(show_price_on_website_var, "show_price_on_website_var");

  // Both groups are built alike and differ only in texts, values and object names. The piece group
  // keeps the plain names and the carton group the ones that begin with "carton" or "is_carton".
  piece_ = discount_group("discount_tag_dark", _("pt_enable_discount"), v.is_discounted,
                          v.discounted_price);
  named(piece_.check, "is_discounted_var");
  named(piece_.price, "discount_price_ent");
  named(piece_.old_price, "old_price_label");
  named(piece_.details, "discount_details_frame");
  carton_ = discount_group("carton_box_dark", _("pt_enable_discount_on", {carton_unit_name}),
                           v.carton_is_discounted, v.carton_discounted_price);
  named(carton_.check, "is_carton_discounted_var");
  named(carton_.price, "carton_discount_price_ent");
  named(carton_.old_price, "carton_old_price_label");
  named(carton_.details, "carton_discount_details_frame");

  build_expiry(v);

  connect(piece_.check, &QCheckBox::toggled, this, [this] { toggle_discount_uis(); });
  connect(carton_.check, &QCheckBox::toggled, this, [this] { toggle_discount_uis(); });
  connect(show_on_website_var, &QCheckBox::toggled, this,
          [this] { on_website_visibility_change(); });
  // Run by hand because setting a check box while building it came before the connections. A
  // product opened with the web site off therefore has its web price and discounts unticked at
  // once, and fill() returns them so.
  on_website_visibility_change();
  toggle_discount_uis();

  // Only the exact text "1" shows the expiry rows.
  if (get_setting(QStringLiteral("field_visibility_expiry_date"), QStringLiteral("1")) !=
      QLatin1String("1")) {
    // Hiding the rows leaves their values alone: fill() still reads both fields, so a stored
    // expiry date survives an edit made while the rows are out of sight.
    expiry_row->hide();
    show_expiry_row->hide();
  }
  layout->addStretch(1);
}

QCheckBox* ProductDisplayTab::checkbox_row(const QString& icon_name, const QString& text,
                                           bool checked) {
  QWidget* frame = nullptr;
  QHBoxLayout* row = rows_.new_row(this, &frame);
  row->setContentsMargins(30, 10, 30, 10);
  QList<QWidget*> widgets;
  if (QLabel* icon = icon_label(frame, icon_name)) widgets << icon;
  auto* box = styled_check(frame, text, checked);
  widgets << box;
  rows_.pack_from_start(row, widgets);
  return box;
}

// Icon, check box, and the details shown while the discount is on.
ProductDisplayTab::DiscountGroup ProductDisplayTab::discount_group(const QString& icon_name,
                                                                   const QString& text,
                                                                   bool checked,
                                                                   const QString& price) {
  DiscountGroup g;
  auto* frame = new QWidget(this);
  // Uses the page's own vertical layout, so the constructor must have set it before the first
  // group is built.
  layout()->addWidget(frame);
  auto* lines = new QVBoxLayout(frame);
  lines->setContentsMargins(30, 5, 30, 5);
  lines->setSpacing(0);
  auto* row = new QHBoxLayout;
  lines->addLayout(row);
  QList<QWidget*> widgets;
  if (QLabel* icon = icon_label(frame, icon_name)) widgets << icon;
  g.check = styled_check(frame, text, checked);
  widgets << g.check;
  rows_.pack_from_start(row, widgets);
  // The details go on a line of their own under the check box's text, so a long translation
  // or price never makes the form wider than the dialog.
  auto* details_row = new QHBoxLayout;
  lines->addLayout(details_row);
  g.details = new QWidget(frame);
  auto* d = new QHBoxLayout(g.details);
  const int indent = kIconWidth + kIconGap;
  // The indent goes on the side the row starts from: 26 px on the right when reading from the
  // right, otherwise 26 px on the left. It is the same whether or not the icon was found.
  d->setContentsMargins(rows_.from_right() ? 0 : indent, 5, rows_.from_right() ? indent : 0, 0);
  g.price = new QLineEdit(price, g.details);
  g.price->setFont(cairo_font(14));
  // A carton's price runs into the tens of millions.
  g.price->setFixedWidth(figure_width(g.price->font(), 99999999.99, 16, 100));
  ui_style::hold_height(g.price, 35);
  g.price->setAlignment(Qt::AlignCenter);
  auto* caption = new QLabel(_("pt_discounted_price_label"), g.details);
  caption->setFont(cairo_font(13));
  caption->setContentsMargins(5, 0, 5, 0);
  g.old_price = new QLabel(g.details);
  g.old_price->setFont(cairo_font(13, true));
  g.old_price->setStyleSheet(QStringLiteral("color: gray;"));
  g.old_price->setContentsMargins(10, 0, 10, 0);
  QList<QWidget*> inner{g.price, caption, g.old_price};
  // These widgets are added straight to the layout and not through pack_from_start, so the order
  // for a right-hand start is made here: old price, caption, price.
  if (rows_.from_right()) std::reverse(inner.begin(), inner.end());
  for (QWidget* w : inner) d->addWidget(w);
  rows_.pack_from_start(details_row, {g.details});
  return g;
}

// Creates the date row and the web-site row under it. Both frames are kept as members because the
// constructor hides them together when the setting asks for it.
void ProductDisplayTab::build_expiry(const products::ProductForm& v) {
  QHBoxLayout* expiry = rows_.new_row(this, &expiry_row);
  named(expiry_row, "expiry_row");
  expiry->setContentsMargins(30, 10, 30, 5);
  QList<QWidget*> widgets;
  if (QLabel* icon = icon_label(expiry_row, "calendar_dark")) widgets << icon;
  auto* expiry_label = new QLabel(_("pt_expiry_date_label"), expiry_row);
  expiry_label->setFont(cairo_font(14));
  expiry_label->setContentsMargins(0, 0, 10, 0);
  expiry_date_ent = new QLineEdit(v.expiry_date, expiry_row);
  named(expiry_date_ent, "expiry_date_ent");
  expiry_date_ent->setFont(cairo_font(13));
  ui_style::hold_height(expiry_date_ent, 35);
  expiry_date_ent->setPlaceholderText(isolated_dates(_("pt_expiry_date_placeholder")));
  FormRows::fit_placeholder(expiry_date_ent, 140);
  expiry_date_ent->setAlignment(Qt::AlignCenter);
  widgets << expiry_label << expiry_date_ent;
  rows_.pack_from_start(expiry, widgets);

  QHBoxLayout* show_expiry = rows_.new_row(this, &show_expiry_row);
  named(show_expiry_row, "show_expiry_row");
  show_expiry->setContentsMargins(30, 0, 30, 10);
  show_expiry_var =
      styled_check(show_expiry_row, _("pt_show_expiry_on_website"), v.show_expiry_on_website);
  named(show_expiry_var, "show_expiry_var");
  // This row has no icon, so it gets the width of one and its gap, 18 + 8 = 26.
  show_expiry_var->setContentsMargins(26, 0, 0, 0);
  rows_.pack_from_start(show_expiry, {show_expiry_var});
}

// Switching the web site off clears the three dependent boxes, and switching it on again only
// unlocks them: earlier ticks don't come back. The typed discount prices are left in their fields
// throughout.
void ProductDisplayTab::on_website_visibility_change() {
  const bool on = show_on_website_var->isChecked();
  if (!on) {
    show_price_on_website_var->setChecked(false);
    piece_.check->setChecked(false);
    carton_.check->setChecked(false);
  }
  // The pin, raw-material and show-expiry flags do not depend on the web site.
  for (QCheckBox* box : {show_price_on_website_var, piece_.check, carton_.check})
    box->setEnabled(on);
  // A box emits toggled only when its state changes, so this call covers the case where none of
  // the discounts was ticked and no signal came.
  toggle_discount_uis();
}

// Shows each group's details exactly while its box is ticked. The old price is fetched at this
// moment, and only for a ticked group. An empty price is shown as 0, so a blank retail field gives
// the sale-price text with "0" in it.
void ProductDisplayTab::toggle_discount_uis() {
  if (piece_.check->isChecked()) {
    const QString price = prices_.retail();
    piece_.old_price->setText(
        _("pt_sale_price_label", {price.isEmpty() ? QStringLiteral("0") : price}));
  }
  piece_.details->setVisible(piece_.check->isChecked());
  // A carton unit that has no name yet is called by the translated word for a carton.
  if (carton_.check->isChecked()) {
    const QString name = prices_.unit_name();
    const QString price = prices_.unit_retail();
    carton_.old_price->setText(_("pt_price_of", {name.isEmpty() ? _("carton") : name,
                                                 price.isEmpty() ? QStringLiteral("0") : price}));
  }
  carton_.details->setVisible(carton_.check->isChecked());
}

// Touches only this tab's fields and leaves the rest of the form as it was, so the tabs can fill
// one form in turn. Texts are passed on as typed, without parsing, and a discount price is written
// even when its box is off.
void ProductDisplayTab::fill(products::ProductForm& f) const {
  f.is_pinned = is_pinned_var->isChecked();
  f.is_raw_material = is_raw_material_var->isChecked();
  f.show_on_website = show_on_website_var->isChecked();
  f.show_price_on_website = show_price_on_website_var->isChecked();
  f.is_discounted = piece_.check->isChecked();
  f.discounted_price = piece_.price->text();
  f.carton_is_discounted = carton_.check->isChecked();
  f.carton_discounted_price = carton_.price->text();
  f.expiry_date = expiry_date_ent->text();
  f.show_expiry_on_website = show_expiry_var->isChecked();
}

}  // namespace pos

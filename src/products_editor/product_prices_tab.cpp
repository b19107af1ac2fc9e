/*
 * Lays out the product's main fields as rows, opens them with a form's texts and copies them back
 * on `fill`. The constructor builds the rows from top to bottom, then hides the optional prices
 * the settings switch off and lines the labels up. Typing a quantity, leaving the barcode and
 * clicking the add button go out as signals, so the owner decides what follows. The category stays
 * apart: it is set and read as text through its own methods, and `fill` does not write it.
 */
#include "products_editor/product_prices_tab.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db.h"
#include "core/translator.h"
#include "products_editor/picture_chooser.h"
#include "ui/caption.h"
#include "ui/fonts.h"
#include "ui/message_box.h"
#include "ui/themed_style.h"
#include "ui/widget_style.h"

namespace pos {

namespace {

const ColorPair kFieldFill("#ffffff", "#2b2b2b");
const ColorPair kFieldText("#2c3e50", "#ecf0f1");
const ColorPair kFieldBorder("#ced4da", "#5a5a5a");

}  // namespace

ProductPricesTab::ProductPricesTab(const FormRows& rows, const products::ProductForm& v,
                                   bool with_add_category, std::function<QString()> pick)
    : rows_(rows) {
  setObjectName(QStringLiteral("prices_tab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Sets the object name as well as the label, so an entry can be found by name from outside. The
  // order of the calls below is the order of the rows on the tab.
  const auto input = [this](const char* name, const char* label, const QString& text) {
    QLineEdit* e = rows_.create_input(this, _(label), text);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  barcode_ent = input("barcode_ent", "pt_barcode", v.barcode);
  name_ent = input("name_ent", "inv_col_product_name", v.name);
  FormRows::show_name(name_ent);
  cost_ent = input("cost_ent", "pt_product_cost", v.cost);
  price_special_ent = input("price_special_ent", "pt_special_price", v.price_special);
  price_wholesale_ent = input("price_wholesale_ent", "pt_wholesale_price", v.price_wholesale);
  price_semi_wholesale_ent =
      input("price_semi_wholesale_ent", "pt_semi_wholesale_price", v.price_semi_wholesale);
  price_retail_ent = input("price_retail_ent", "pt_retail_price", v.price);
  stock_ent = input("stock_ent", "pt_available_qty", v.stock);
  min_stock_ent = input("min_stock_ent", "pt_min_qty", v.min_stock);
  // `textEdited` fires on typing but not on `setText`, so filling these fields from code sends no
  // signal.
  for (QLineEdit* e : {stock_ent, min_stock_ent})
    connect(e, &QLineEdit::textEdited, this, [this] { emit quantities_edited(); });
  barcode_ent->installEventFilter(this);

  build_category_row(with_add_category);
  picture_ = new PictureChooser(this, rows_, _("pt_product_image"), v.image_path, std::move(pick),
                                QStringLiteral("image_path_var"));
  location_ent = input("location_ent", "pt_location", v.location);
  // Has to follow the creation of the three optional price entries, whose pointers it uses.
  apply_field_visibility();
  FormRows::align_label_column(this);
  layout->addStretch(1);
}

void ProductPricesTab::build_category_row(bool with_add_category) {
  QWidget* cat_frame = nullptr;
  QHBoxLayout* cat_row = rows_.new_row(this, &cat_frame);
  QLabel* cat_label = rows_.row_label(cat_frame, _("pt_category"));
  cat_combo = new QComboBox(cat_frame);
  cat_combo->setObjectName(QStringLiteral("cat_combo"));
  cat_combo->setEditable(true);
  cat_combo->setInsertPolicy(QComboBox::NoInsert);
  cat_combo->setFont(cairo_font(14));
  cat_combo->view()->setFont(cairo_font(13));
  cat_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The form makes every child see-through, which leaves a drop-down without its box (an arrow
  // apart from a bare text, lost on the dark card): it keeps a field's box in both modes.
  set_themed_style(cat_combo,
                   QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; "
                                  "border-radius: 6px; padding: 0 6px; } "
                                  "QComboBox:focus { border-color: #720eec; } "
                                  "QComboBox QLineEdit { background: transparent; color: %2; }"),
                   {kFieldFill, kFieldText, kFieldBorder});
  ui_style::hold_height(cat_combo, 38);
  // The line edit exists only once the combo box is editable, so this depends on
  // `setEditable(true)` above.
  apply_text_direction(cat_combo->lineEdit());
  QList<QWidget*> widgets{cat_label, cat_combo};
  if (with_add_category) {
    // The translation may bring its own plus sign: leading pluses and spaces are stripped, then
    // one is put back. For example "+ + New" becomes "New" and then "+ New".
    QString text = _("inv_add_category_btn");
    while (text.startsWith('+') || text.startsWith(' ')) text.remove(0, 1);
    add_category_btn =
        new QPushButton(ui::caption(QStringLiteral("+ ") + text.trimmed()), cat_frame);
    add_category_btn->setObjectName(QStringLiteral("add_category_btn"));
    // 100 px is the least: the translated text never gets cut.
    add_category_btn->setMinimumWidth(100);
    add_category_btn->setFont(cairo_font(13, true));
    add_category_btn->setStyleSheet(
        QStringLiteral("QPushButton { background: #2ecc71; color: white; border-radius: 6px; "
                       "padding: 0 12px; }"
                       "QPushButton:hover { background: #27ae60; }"));
    ui_style::hold_height(add_category_btn, 38);
    connect(add_category_btn, &QPushButton::clicked, this, [this] { emit add_category_clicked(); });
    widgets << add_category_btn;
  }
  rows_.pack_from_start(cat_row, widgets);
}

void ProductPricesTab::apply_field_visibility() {
  // Only the exact text "1" shows a field.
  const auto hide_unless = [](const char* key, QLineEdit* e) {
    // A setting that was never stored falls back to "1", so the row stays visible by default.
    if (get_setting(QString::fromLatin1(key), QStringLiteral("1")) == QLatin1String("1")) return;
    // The whole row is hidden, not just the entry, or its label would remain alone. An entry
    // without a row property is left as it is.
    if (auto* row = qobject_cast<QWidget*>(e->property("row").value<QObject*>())) row->hide();
  };
  hide_unless("field_visibility_special_price", price_special_ent);
  hide_unless("field_visibility_wholesale", price_wholesale_ent);
  hide_unless("field_visibility_semi_wholesale", price_semi_wholesale_ent);
}

bool ProductPricesTab::eventFilter(QObject* watched, QEvent* event) {
  // Only announces the loss of focus; the event then goes on to the base class, so the field still
  // handles it as usual.
  if (watched == barcode_ent && event->type() == QEvent::FocusOut) emit barcode_left();
  return QWidget::eventFilter(watched, event);
}

void ProductPricesTab::fill(products::ProductForm& f) const {
  f.barcode = barcode_ent->text();
  f.name = name_ent->text();
  f.cost = cost_ent->text();
  f.price_special = price_special_ent->text();
  f.price_wholesale = price_wholesale_ent->text();
  f.price_semi_wholesale = price_semi_wholesale_ent->text();
  f.price = price_retail_ent->text();
  f.stock = stock_ent->text();
  f.min_stock = min_stock_ent->text();
  f.image_path = picture_->path();
  f.location = location_ent->text();
}

QString ProductPricesTab::barcode() const { return barcode_ent->text(); }
QString ProductPricesTab::name() const { return name_ent->text(); }
void ProductPricesTab::set_name(const QString& name) {
  name_ent->setText(name);
  // `setText` leaves the cursor at the end, which would show a long name's tail, so the start is
  // brought back into view.
  FormRows::show_name(name_ent);
}
QString ProductPricesTab::picture_path() const { return picture_->path(); }
void ProductPricesTab::set_picture_path(const QString& path) { picture_->set_path(path); }
QString ProductPricesTab::retail_price() const { return price_retail_ent->text(); }
QString ProductPricesTab::stock() const { return stock_ent->text(); }
QString ProductPricesTab::min_stock() const { return min_stock_ent->text(); }

void ProductPricesTab::show_categories(const QStringList& names, const QString& text) {
  cat_combo->clear();
  cat_combo->addItems(names.isEmpty() ? QStringList{_("pt_general_category")} : names);
  // `addItems` on an emptied combo box selects the first item, and with it its text, so the wanted
  // text has to be set afterwards.
  set_category_text(text);
}

void ProductPricesTab::set_category_text(const QString& text) {
  // In an editable combo box this sets the text without choosing a list item, so a category
  // outside the list can be shown too.
  cat_combo->setCurrentText(text);
  cat_combo->setEditText(text);
}

// For an editable combo box this is the text in the field, typed or chosen, and it need not match
// a listed category.
QString ProductPricesTab::category_text() const { return cat_combo->currentText(); }

}  // namespace pos

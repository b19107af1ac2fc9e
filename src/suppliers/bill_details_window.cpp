/*
 * Builds a window that shows one ledger row from top to bottom: header, purchase lines or a
 * notice, buttons, summary boxes. Everything is built once in the constructor from the row handed
 * in, and the window keeps only the widgets it needs later. Edit and Delete change nothing here;
 * they emit signals for the owner to act on, and only Close acts on the window itself. The is_ltr
 * flag is passed to each builder, which mirrors its own layout or column order.
 */
#include "suppliers/bill_details_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/product_names.h"
#include "core/translator.h"
#include "ui/caption.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/text_direction.h"
#include "ui/widget_style.h"

namespace pos::suppliers {

namespace {

QLabel* label(QWidget* parent, const QString& text, int size, bool bold) {
  auto* l = new QLabel(text, parent);
  l->setFont(cairo_font(size, bold));
  apply_text_direction(l);
  return l;
}

}  // namespace

BillDetailsWindow::BillDetailsWindow(QWidget* parent, const LedgerDisplayRow& row, bool is_ltr)
    : ModalWindow(parent, _(QStringLiteral("suppliers_transaction_details_title")), 700, 750) {
  setObjectName(QStringLiteral("bill_details_window"));
  QVBoxLayout* body = content_layout();
  body->addWidget(build_header(row, is_ltr));
  // Must run before the next lines, which add whatever it created. A purchase with lines yields
  // the table, a purchase without lines the notice, and any other row neither. Without a table, a
  // stretch takes the spare height so that the buttons and summary stay at the bottom.
  build_lines(row.row, is_ltr);
  if (lines_) body->addWidget(lines_, 1);
  if (no_items_lbl_) body->addWidget(no_items_lbl_);
  if (!lines_) body->addStretch(1);

  auto* buttons = new QWidget(this);
  auto* button_row = new QHBoxLayout(buttons);
  // The buttons are added in reading order, Edit, Delete, Close; the direction alone puts the
  // first of them at the left or at the right.
  button_row->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  button_row->setContentsMargins(0, 15, 0, 0);
  button_row->setSpacing(10);
  button_row->addStretch(1);
  const auto button = [&](const QString& text, const char* name, const char* fill,
                          const char* hover) {
    auto* b = new QPushButton(ui::caption(text), buttons);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(cairo_font(14, true));
    b->setMinimumWidth(110);
    // Keeps a dialog from making the button its default for the Enter key.
    b->setAutoDefault(false);
    ui_style::style_button(b, ColorPair(fill), ColorPair(hover), "white", 8);
    ui_style::hold_height(b, 36);
    button_row->addWidget(b);
    return b;
  };
  edit_btn_ = button(_(QStringLiteral("crm_edit_btn")), "bill_edit_btn", "#e67e22", "#d35400");
  connect(edit_btn_, &QPushButton::clicked, this, [this] { emit edit_requested(); });
  // For other rows delete_btn_ stays null, so users of delete_button() have to test it.
  if (is_purchase_type(row.row.type)) {
    delete_btn_ = button(_(QStringLiteral("suppliers_delete_invoice_btn")), "bill_delete_btn",
                         "#e74c3c", "#c0392b");
    connect(delete_btn_, &QPushButton::clicked, this, [this] { emit delete_requested(); });
  }
  close_btn_ = button(_(QStringLiteral("close")), "bill_close_btn", "#7f8c8d", "#6c7a7b");
  connect(close_btn_, &QPushButton::clicked, this, [this] { close_modal(); });
  button_row->addStretch(1);
  body->addWidget(buttons);
  body->addWidget(build_summary(row.row, is_ltr));
  // Focus starts on the button that changes nothing, so a stray press of the space bar closes the
  // window instead of starting an edit or a deletion.
  close_btn_->setFocus();
}

QWidget* BillDetailsWindow::build_header(const LedgerDisplayRow& row, bool is_ltr) {
  // The title on its own line, the operation and the date under it.
  auto* header = new QWidget(this);
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(20, 20, 20, 10);
  column->setSpacing(6);
  auto* line = new QHBoxLayout();
  line->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  line->setSpacing(10);
  const QString type_label = transaction_type_label(row.row.type);
  // Without a supplier name the operation type moves into the title, next to the general window
  // title. The purchase number, when there is one, follows either form: supplier "Atlas" with
  // number 12 gives "Atlas", a space and the translated suffix holding 12.
  QString title =
      row.supplier_name.isEmpty()
          ? colon_line(_(QStringLiteral("suppliers_transaction_details_title")), type_label)
          : row.supplier_name;
  if (row.purchase_number) {
    title += QLatin1Char(' ') + _(QStringLiteral("suppliers_invoice_number_suffix"),
                                  {QString::number(*row.purchase_number)});
  }
  title_lbl_ = label(header, title, 20, true);
  title_lbl_->setObjectName(QStringLiteral("bill_title"));
  ui_style::set_text_color(title_lbl_, kAccentText);
  title_lbl_->setWordWrap(true);
  title_lbl_->setAlignment(is_ltr ? Qt::AlignLeft : Qt::AlignRight);
  column->addWidget(title_lbl_);
  column->addLayout(line);
  // Left out when the supplier is unknown, since the title then names the operation already.
  if (!row.supplier_name.isEmpty()) {
    line->addWidget(
        label(header, _(QStringLiteral("suppliers_operation_label"), {type_label}), 14, false));
  }
  line->addWidget(
      label(header, _(QStringLiteral("date"), {isolated_dates(row.row.date)}), 14, false));
  line->addStretch(1);
  return header;
}

// Leaves at most one of lines_ and no_items_lbl_ set, and both null for a row that is not a
// purchase. It only creates the widgets; the constructor places them in the layout.
void BillDetailsWindow::build_lines(const LedgerRow& row, bool is_ltr) {
  if (!is_purchase_type(row.type)) return;
  const std::vector<BillLine> lines = purchase_lines(row);
  if (lines.empty()) {
    no_items_lbl_ = label(this, _(QStringLiteral("suppliers_no_items_registered")), 14, false);
    no_items_lbl_->setAlignment(Qt::AlignCenter);
    no_items_lbl_->setContentsMargins(0, 20, 0, 20);
    ui_style::set_text_color(no_items_lbl_, ColorPair("gray"));
    return;
  }
  const QStringList ids = {"product", "qty", "price", "total"};
  TableOptions options;
  options.font_size = 13;
  options.header_font_size = 14;
  lines_ = new CustomTreeTable(this, ids, options);
  lines_->setObjectName(QStringLiteral("bill_lines"));
  // Translation keys matched to ids by position, so both lists need the same length and order.
  // They are not interchangeable: the column "qty" is captioned by the key "quantity".
  const QStringList headings = {"product", "quantity", "price", "total"};
  for (int i = 0; i < ids.size(); ++i) lines_->heading(ids[i], _(headings[i]));
  // Only the display order is reversed for right-to-left. The values inserted below follow the
  // order of ids in both directions, so a new column has to be added to ids, headings and the
  // insert call at the same position.
  QStringList shown = ids;
  if (!is_ltr) std::reverse(shown.begin(), shown.end());
  lines_->set_option(QStringLiteral("displaycolumns"), shown);
  for (const BillLine& l : lines) {
    const ProductNameTranslations names = get_product_name_translations(l.name);
    lines_->insert({get_localized_product_name(l.name, names.name_en, names.name_fr), l.qty,
                    format_amount(l.cost), format_amount(l.total)});
  }
}

QWidget* BillDetailsWindow::build_summary(const LedgerRow& row, bool is_ltr) {
  auto* band = new QFrame(this);
  band->setObjectName(QStringLiteral("bill_summary"));
  ui_style::style_panel(band, ColorPair("#f8f9fa", "#1a1a1a"), 0);
  band->setMinimumHeight(100);
  auto* boxes = new QHBoxLayout(band);
  boxes->setDirection(is_ltr ? QBoxLayout::LeftToRight : QBoxLayout::RightToLeft);
  boxes->setContentsMargins(20, 10, 20, 10);
  boxes->addStretch(1);
  // The caption is a translation key, looked up when the box is built. The color applies to the
  // amount only.
  struct Box {
    const char* caption;
    double value;
    ColorPair color;
  };
  // Read from the start side: invoice total, amount paid, new debt.
  const Box shown[] = {{"suppliers_invoice_total_label", row.amount, kAccentText},
                       {"suppliers_paid_amount_label", bill_paid_amount(row), "#2ecc71"},
                       {"suppliers_new_debt_label", row.balance_after, "#e74c3c"}};
  for (const Box& b : shown) {
    auto* box = new QFrame(band);
    ui_style::style_panel(box, ColorPair("white", "#242424"), 10);
    box->setMinimumSize(140, 80);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 10, 8, 5);
    QLabel* caption = label(box, _(QString::fromLatin1(b.caption)), 12, false);
    caption->setAlignment(Qt::AlignCenter);
    QLabel* value = label(box, format_amount(b.value), 16, true);
    value->setAlignment(Qt::AlignCenter);
    ui_style::set_text_color(value, b.color);
    column->addWidget(caption);
    column->addWidget(value);
    // The list grows in the order of the array above, which is the order summary_texts() promises.
    // A second call of build_summary would append three more labels.
    summary_values_ << value;
    boxes->addSpacing(10);
    boxes->addWidget(box);
    boxes->addSpacing(10);
  }
  boxes->addStretch(1);
  return band;
}

// Returns the formatted amounts as the labels show them, in the same order whatever the layout
// direction.
QStringList BillDetailsWindow::summary_texts() const {
  QStringList texts;
  for (QLabel* l : summary_values_) texts << l->text();
  return texts;
}

}  // namespace pos::suppliers

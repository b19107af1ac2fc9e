/*
 * Shows one stored sale with its lines and totals, and prints its receipt on request. open() loads
 * the sale before it creates any widget, and the card then keeps the sale in sale_, which both the
 * display and print_invoice() read. Printing goes from sale_ through the database to an invoice,
 * then to a document, then to the printer. Under a right-to-left interface the column keys and the
 * values of each row are both reversed, and the two must stay in step.
 */
#include "customers/customer_sale_popup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "core/format.h"
#include "core/translator.h"
#include "customers/crm_style.h"
#include "platform/print_printers.h"
#include "printing/logic/print_failure.h"
#include "printing/logic/receipt_printer.h"
#include "printing/send_document.h"
#include "ui/arabic_label.h"
#include "ui/custom_tree_table.h"
#include "ui/fonts.h"
#include "ui/logic/bidi_text.h"
#include "ui/message_box.h"
#include "ui/modal_window.h"
#include "ui/widget_style.h"

namespace pos {

// Exceptions from the database are not caught here, so the caller has to handle them.
CustomerSalePopup* CustomerSalePopup::open(QWidget* details, qint64 sale_id, bool is_ltr) {
  std::optional<customers::SalePopup> sale;
  {
    // The inner block lets go of the connection before the card is built.
    auto conn = connect_db();
    sale = customers::sale_popup(conn, sale_id);
  }
  // Tested before plain_cover() is called, so an unknown id leaves no empty cover over the details
  // window.
  if (!sale) return nullptr;
  return new CustomerSalePopup(plain_cover(details, QColor("#222222")), std::move(*sale), is_ltr);
}

// The title reads sale.id while the base class is initialised, before the parameter is moved into
// sale_; everything in the body must read the member.
CustomerSalePopup::CustomerSalePopup(QWidget* cover, customers::SalePopup sale, bool is_ltr)
    : OverlayCard(cover, QSize(600, 750),
                  _("crm_invoice_details_title", {QString::number(sale.id)}), is_ltr),
      sale_(std::move(sale)),
      is_ltr_(is_ltr) {
  setObjectName(QStringLiteral("sale_popup"));
  connect(this, &OverlayCard::close_clicked, this, &OverlayCard::remove);

  auto* date = new QLabel(_("crm_date_label", {isolated_dates(sale_.date)}), this);
  date->setFont(cairo_font(12));
  date->setAlignment(Qt::AlignCenter);
  ui_style::set_text_color(date, ColorPair("#7f8c8d"));
  body()->addWidget(date);

  QStringList cols = {"name", "price", "qty", "total"};
  // Puts the name column at the right edge for right-to-left reading. The headings and widths
  // below are set by key, so this order does not affect them.
  if (!is_ltr_) std::reverse(cols.begin(), cols.end());
  TableOptions options;
  options.row_height = 32;
  table_ = new CustomTreeTable(this, cols, options);
  table_->setObjectName(QStringLiteral("sale_lines"));
  const QString end_anchor = is_ltr_ ? QStringLiteral("e") : QStringLiteral("w");
  table_->heading("name", _("crm_col_product"));
  table_->column("name", 180, end_anchor);
  table_->heading("price", _("crm_col_unit_price"));
  table_->column("price", 90, QStringLiteral("center"));
  table_->heading("qty", _("crm_col_qty"));
  table_->column("qty", 70, QStringLiteral("center"));
  table_->heading("total", _("crm_col_total_amount"));
  table_->column("total", 100, QStringLiteral("center"));
  for (const customers::PopupLine& line : sale_.lines) {
    QVariantList values = {line.name, format_amount(line.unit_price), line.quantity,
                           format_amount(line.line_total)};
    // insert() receives bare values without keys, so they must follow the column order: name,
    // price, qty, total becomes total, qty, price, name. Without this the amounts would stand
    // under the wrong headings.
    if (!is_ltr_) std::reverse(values.begin(), values.end());
    table_->insert(values);
  }
  auto* table_wrap = new QVBoxLayout();
  table_wrap->setContentsMargins(30, 10, 30, 10);
  table_wrap->addWidget(table_);
  // The table takes the spare height, while the summary and the button below keep theirs.
  body()->addLayout(table_wrap, 1);

  auto* box = new QFrame(this);
  box->setObjectName(QStringLiteral("sale_summary"));
  ui_style::style_panel(box, ColorPair("#f8f9fa", "#1a1a1a"), 15);
  // add_sum_row() reaches this layout through box->layout(), so it must be installed before the
  // first row is added.
  auto* box_layout = new QVBoxLayout(box);
  box_layout->setContentsMargins(0, 8, 0, 8);
  box_layout->setSpacing(0);
  add_sum_row(box, _("crm_invoice_total"), sale_.total, {"#2c3e50", "#ecf0f1"}, true);
  add_sum_row(box, _("crm_previous_debt"), sale_.previous_debt, "#7f8c8d", false);
  add_sum_row(box, _("crm_paid_amount"), sale_.paid, "#2ecc71", false);
  add_sum_row(box, _("crm_remaining_debt"), sale_.remaining, "#e74c3c", true);
  // Worked out by the sale object, unlike the four figures above, which are plain fields.
  add_sum_row(box, _("crm_new_total_debt"), sale_.new_total_debt(), "#c0392b", true);
  auto* box_wrap = new QVBoxLayout();
  box_wrap->setContentsMargins(30, 10, 30, 10);
  box_wrap->addWidget(box);
  body()->addLayout(box_wrap);

  print_btn_ = add_bottom_button(ic(_("crm_print_invoice")), "#720eec", "#5a0bb8", 300);
  print_btn_->setObjectName(QStringLiteral("print_invoice"));
  connect(print_btn_, &QPushButton::clicked, this, &CustomerSalePopup::print_invoice);
}

// The amount is added first and the caption after the stretch, so the figure stands at the start
// side of the row and its caption at the far side.
void CustomerSalePopup::add_sum_row(QWidget* box, const QString& label, double val,
                                    const ColorPair& color, bool bold) {
  auto* row = new QWidget(box);
  auto* line = crm_style::start_row(row, is_ltr_);
  line->setContentsMargins(20, 3, 20, 3);
  auto* amount = new ArabicLabel(row, format_currency(val));
  amount->setFont(cairo_font(13, bold));
  ui_style::set_text_color(amount, color);
  auto* caption = new QLabel(label, row);
  caption->setFont(cairo_font(13));
  line->addWidget(amount);
  line->addStretch(1);
  line->addWidget(caption);
  box->layout()->addWidget(row);
}

void CustomerSalePopup::print_invoice() {
  // The receipt is sent when this returns; a failure says so and nothing claims otherwise.
  try {
    printing::InvoiceSale invoice;
    {
      // Scoped so that the connection is not held while the document is built and printed.
      auto conn = connect_db();
      invoice = customers::popup_invoice_sale(conn, sale_);
    }
    const printing::InvoiceDocument doc = printing::build_invoice_document(invoice);
    platform::PrinterSystem& printers = platform::system_printers();
    printing::send_document(window(), printers, {},
                            printing::document_file_name(_("inv_facture_title"), doc.id_text()),
                            [&](const printing::PrintTarget& target) {
                              // Borrows doc and printers by reference, which relies on the receipt
                              // being sent before send_document() returns.
                              printing::print_receipt(doc, printers, target);
                            });
  } catch (const std::exception& e) {
    // Database, layout and printer failures all arrive here and share one message.
    show_error(window(), _("print_error_title"), printing::print_failure_text(e));
  }
}

}  // namespace pos

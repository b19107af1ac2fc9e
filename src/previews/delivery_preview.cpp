/*
 * Builds the delivery note as one column of widgets from the document and sends printing to
 * print_delivery_receipt through a callback. build_content appends each part with stack(), so the
 * order of its calls is the order on screen, top to bottom. The table heading and the items share
 * make_line, which keeps their cells in the same order in either reading direction.
 */
#include "previews/delivery_preview.h"

#include <QLabel>

#include "core/translator.h"
#include "previews/preview_layout.h"
#include "printing/logic/receipt_printer.h"
#include "ui/colors.h"
#include "ui/logic/bidi_text.h"

namespace pos::previews {
namespace {

// Quantity cell at the start side, the product filling the rest from the end side.
QWidget* make_line(const QString& qty, const QString& name, const QFont& font, const Direction& dir,
                   const QString& object_name, int qty_margin_y, const QString& background = {}) {
  QWidget* line = background.isEmpty() ? make_frame() : make_box(object_name, background);
  // make_box keys its style sheet on this name, so a box must keep the name it was built with; a
  // plain frame gets its name only here.
  line->setObjectName(object_name);
  // SideRow creates the layout in its destructor, on leaving this function, so the caller gets a
  // row already laid out.
  SideRow row(line);
  QLabel* qty_cell = make_cell(qty, font, 80);
  qty_cell->setObjectName(QStringLiteral("qty"));
  qty_cell->setAlignment(Qt::AlignCenter);
  row.place(qty_cell, dir.start, margins_xy(5, qty_margin_y));
  QLabel* name_cell = make_name_cell(name, font, 0, dir.text_start);
  name_cell->setObjectName(QStringLiteral("name"));
  row.place(name_cell, dir.end, margins(10), true);
  return line;
}

}  // namespace

DeliveryReceiptPreviewWindow::DeliveryReceiptPreviewWindow(QWidget* parent,
                                                           const printing::InvoiceDocument& doc,
                                                           platform::PrinterSystem& printers)
    : BasePreviewWindow(
          parent,
          _(QStringLiteral("delivery_preview_title")) + QStringLiteral(" #") + doc.id_text(), doc,
          printers, _(QStringLiteral("delivery_receipt_title")), 620, 750,
          [&printers](const printing::InvoiceDocument& data, const printing::PrintTarget& target) {
            // `printers` is captured by reference, so the printer system must outlive the window.
            printing::print_delivery_receipt(data, printers, target);
          }) {
  // Called from this constructor because a virtual call made while the base constructor runs would
  // not reach this class's build_content.
  assemble();
}

void DeliveryReceiptPreviewWindow::build_content(QWidget* parent) {
  const printing::InvoiceDocument& doc = document();
  const Direction dir = current_direction();

  const QString& store_name = doc.store.name;
  if (!store_name.isEmpty())
    stack(parent, make_label(store_name, cairo(18, true)), Fill::Center, margins(0, 10, 5));
  stack(parent,
        make_label(_(QStringLiteral("delivery_receipt_title")), cairo(20, true),
                   QString::fromLatin1(kAccentColor)),
        Fill::Center, margins(0, 5, 15));
  stack(parent, make_label(_(QStringLiteral("date"), {isolated_dates(doc.date)}), cairo(13)),
        dir.anchor_start, margins(25));
  // A long customer name goes on in the next lines rather than widen the slip past its window.
  QLabel* confirm =
      make_wrapped_label(_(QStringLiteral("delivery_confirm_text"), {doc.customer.name}),
                         cairo(15, true), dir.text_start);
  confirm->setObjectName(QStringLiteral("confirm"));
  // Stretch sets no alignment, so the label fills the width inside its 25 px margins and wraps
  // there.
  stack(parent, confirm, Fill::Stretch, margins(25, 5, 15));

  stack(parent,
        make_line(_(QStringLiteral("quantity")), _(QStringLiteral("product")), cairo(13, true), dir,
                  QStringLiteral("table_heading"), 6, resolve_color({"#f0f0f0", "#2b2b2b"})),
        Fill::Stretch, margins(20, 5, 0));
  for (const printing::InvoiceLine& line : doc.lines) {
    stack(parent,
          make_line(line.quantity_text(), line.name, cairo(13), dir, QStringLiteral("item_row"), 0),
          Fill::Stretch, margins_xy(20, 2));
  }

  // An empty label keeps 40 px free above the signature label, however many items there are.
  auto* spacer = make_label(QString(), cairo(13));
  spacer->setFixedHeight(40);
  stack(parent, spacer, Fill::Center);
  stack(parent, make_label(_(QStringLiteral("delivery_signature_label")), cairo(13)),
        dir.anchor_start, margins_xy(25, 10));
}

}  // namespace pos::previews

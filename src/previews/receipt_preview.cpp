/*
 * Draws a sale as a roll receipt in the preview body and prints it through print_receipt. The
 * constructor passes the print callback to the base and then calls assemble(), which comes back to
 * build_content. There the widgets are stacked in reading order: title, store lines, date,
 * customer, item table, totals. The table's cells are all created first, column by column, because
 * the figure widths have to be levelled over every line before the rows are put together.
 */
#include "previews/receipt_preview.h"

#include <QLabel>
#include <vector>

#include "core/colon_label.h"
#include "core/format.h"
#include "core/translator.h"
#include "previews/preview_layout.h"
#include "printing/logic/receipt_printer.h"
#include "ui/arabic_label.h"
#include "ui/colors.h"
#include "ui/logic/bidi_text.h"

namespace pos::previews {
namespace {

// Least widths of name, quantity, price and total, in the order of the table's columns. They add
// up to 340 of the 500 px asked for the dialog, and the name column grows into what is left.
constexpr int kCellWidths[] = {140, 50, 70, 80};

QWidget* make_separator() {
  auto* line = make_box(QStringLiteral("separator"), QStringLiteral("#eee"));
  line->setFixedHeight(1);
  return line;
}

}  // namespace

// The callback gets the document from the base at print time, so it captures only `printers`, by
// reference: that object must outlive the window.
ReceiptPreviewWindow::ReceiptPreviewWindow(QWidget* parent, const printing::InvoiceDocument& doc,
                                           platform::PrinterSystem& printers)
    : BasePreviewWindow(
          parent, _(QStringLiteral("receipt_preview_title")) + QStringLiteral(" #") + doc.id_text(),
          doc, printers, _(QStringLiteral("inv_facture_title")), 500, 700,
          [&printers](const printing::InvoiceDocument& data, const printing::PrintTarget& target) {
            printing::print_receipt(data, printers, target);
          }) {
  // Must stay in this constructor: during the base's constructor the virtual call would not reach
  // this class's build_content.
  assemble();
}

void ReceiptPreviewWindow::build_content(QWidget* parent) {
  const printing::InvoiceDocument& doc = document();
  const Direction dir = current_direction();

  stack(parent,
        make_label(_(QStringLiteral("inv_facture_title")) + QStringLiteral(" #") + doc.id_text(),
                   cairo(22, true), QString::fromLatin1(kAccentColor)),
        Fill::Center, margins(0, 10, 5));
  // An empty store field is skipped, so it leaves no blank line.
  for (const QString& value : {doc.store.name, doc.store.phone, doc.store.address}) {
    if (!value.isEmpty()) stack(parent, make_label(value, cairo(12)), Fill::Center);
  }
  stack(parent, make_separator(), Fill::Stretch, margins_xy(20, 10));
  stack(parent, make_label(_(QStringLiteral("date"), {isolated_dates(doc.date)}), cairo(12)),
        dir.anchor_start, margins(20));
  stack(parent,
        make_wrapped_label(_(QStringLiteral("customer"), {doc.customer.name}), cairo(12),
                           dir.text_start),
        Fill::Stretch, margins(20, 0, 10));

  // Table: every cell from the start side, the heading band over the rows. The name takes what
  // the figures leave and wraps there; each figure column is as wide as its widest figure.
  const char* keys[] = {"product", "quantity", "price", "total"};
  // columns[i][0] is the heading of column i and columns[i][r] its cell for doc.lines[r - 1]; with
  // two lines sold each column holds three cells.
  std::vector<std::vector<QLabel*>> columns(4);
  for (int i = 0; i < 4; ++i) {
    QLabel* cell =
        i == 0 ? make_name_cell(_(QString::fromLatin1(keys[i])), cairo(12, true), kCellWidths[i],
                                Qt::AlignHCenter)
               : make_cell(_(QString::fromLatin1(keys[i])), cairo(12, true), kCellWidths[i]);
    cell->setAlignment(Qt::AlignCenter);
    columns[i].push_back(cell);
  }
  for (const printing::InvoiceLine& line : doc.lines) {
    const QString cells[] = {line.name, line.quantity_text(), line.unit_price_text(),
                             line.line_total_text()};
    for (int i = 0; i < 4; ++i) {
      QLabel* cell = i == 0 ? make_name_cell(cells[i], cairo(12), kCellWidths[i], dir.text_start)
                            : make_cell(cells[i], cairo(12), kCellWidths[i]);
      // Figures are centred under their headings; the name keeps the reading-start alignment it
      // was made with.
      if (i > 0) cell->setAlignment(Qt::AlignCenter);
      columns[i].push_back(cell);
    }
  }
  // The name column is left out, as it expands with the row. The lists are copies, but they hold
  // the same label pointers, so the widths reach the cells placed below.
  align_columns({columns[1], columns[2], columns[3]});

  auto* heading = make_box(QStringLiteral("table_heading"), resolve_color({"#f0f0f0", "#2b2b2b"}));
  {
    // SideRow lays out in its destructor, so this block must close before the band is stacked.
    SideRow row(heading);
    for (int i = 0; i < 4; ++i)
      row.place(columns[i][0], dir.start, i == 0 ? margins_xy(2, 5) : margins(2), i == 0);
  }
  stack(parent, heading, Fill::Stretch, margins(15, 5, 0));

  // Starts at 1 because index 0 is the heading; a sale without lines shows the heading alone. The
  // side margins of 15 and the cell margins of 2 repeat those of the heading, which keeps the
  // columns in line.
  for (size_t r = 1; r <= doc.lines.size(); ++r) {
    auto* row_frame = make_frame();
    row_frame->setObjectName(QStringLiteral("item_row"));
    {
      SideRow row(row_frame);
      for (int i = 0; i < 4; ++i) row.place(columns[i][r], dir.start, margins(2), i == 0);
    }
    stack(parent, row_frame, Fill::Stretch, margins_xy(15, 1));
  }

  stack(parent, make_separator(), Fill::Stretch, margins_xy(20, 10));

  auto* totals = make_frame();
  totals->setObjectName(QStringLiteral("totals"));
  // `key` becomes the object name of the line's frame; an empty `color` leaves the amount in the
  // theme's text colour.
  struct TotalLine {
    QString caption;
    const char* key;
    double amount;
    QString color;
  };
  const printing::InvoiceTotals& t = doc.totals;
  const TotalLine lines[] = {
      {colon_label(_(QStringLiteral("total"))), "total", t.total,
       QString::fromLatin1(kAccentColor)},
      {_(QStringLiteral("paid")), "paid", t.paid, {}},
      {_(QStringLiteral("previous_debt_label")), "previous_debt", t.previous_debt, {}},
      {_(QStringLiteral("new_debt_label")), "remaining", t.remaining, QStringLiteral("#e74c3c")},
  };
  for (const TotalLine& line : lines) {
    auto* line_frame = make_frame();
    line_frame->setObjectName(QString::fromLatin1(line.key));
    {
      SideRow row(line_frame);
      // Caption and amount are placed from opposite edges, so the free width falls between them
      // and the amounts line up at the end side.
      row.place(make_label(line.caption, cairo(14)), dir.start);
      auto* amount = new ArabicLabel(nullptr, format_currency(line.amount));
      style_label(amount, cairo(14, true), line.color);
      row.place(amount, dir.end);
    }
    stack(totals, line_frame, Fill::Stretch, margins_xy(0, 2));
  }
  stack(parent, totals, Fill::Stretch, margins_xy(25, 5));
}

}  // namespace pos::previews

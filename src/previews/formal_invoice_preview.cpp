/*
 * Lays out the formal invoice as a column of widgets and routes printing and PDF export to the
 * printing functions through callbacks. build_content takes the ready wording from
 * formal_invoice_texts and the item figures from the document's lines. The table is built in two
 * passes: all cells are created first, so that align_columns can give each figure column one
 * width, and only then placed into rows. A short table is filled up with a DiagonalCanvas, which
 * recomputes its line on resize and draws it on paint. Side-by-side parts use a SideRow in its own
 * block, because the layout is created when the SideRow is destroyed.
 */
#include "previews/formal_invoice_preview.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/translator.h"
#include "previews/preview_layout.h"
#include "printing/logic/receipt_printer.h"
#include "ui/colors.h"

namespace pos::previews {
namespace {

const ColorPair kBoxBorder{"#e0e0e0", "#3a3a3a"};
const ColorPair kBoxFill{"#fafafa", "#242424"};

// `name` becomes both the object name and the key of the box's style sheet, so renaming the box
// later would drop its fill and border.
QWidget* make_rounded_box(const QString& name) {
  return make_box(name, resolve_color(kBoxFill), 12, 1, resolve_color(kBoxBorder));
}

// The item table's columns from the reading start: index, name, then from the far end total,
// price, unit and quantity, each at least this wide.
struct TableColumn {
  // Used as the object name of the column's cells, not as its heading. The names repeat in each
  // row, so one identifies a column rather than a single label.
  const char* name;
  // Widens the cell's size hint only; 0 leaves the hint as the text gives it.
  int min_width;
};
// Callers pass their values in this order, which differs from the screen: there a row reads index,
// name, quantity, unit, price, total from the reading start.
constexpr TableColumn kTableColumns[] = {{"idx", 30},   {"name", 0},  {"total", 75},
                                         {"price", 75}, {"unit", 55}, {"qty", 50}};
// Must stay the position of "name" above: this column alone wraps, expands and is left out of the
// width alignment.
constexpr int kNameColumn = 1;

// Cells of one row in the order of kTableColumns.
using RowCells = std::vector<QLabel*>;

// `values` needs one entry per column, as it is indexed without a check. `bold` marks the heading
// row and also selects the accent colour.
RowCells make_row_cells(const Direction& dir, const QStringList& values, bool bold) {
  const QFont font = cairo(14, bold);
  const QString text_color = bold ? QString::fromLatin1(kAccentColor) : QString();
  RowCells cells;
  for (int i = 0; i < static_cast<int>(std::size(kTableColumns)); ++i) {
    QLabel* label =
        i == kNameColumn
            ? make_name_cell(values[i], font, kTableColumns[i].min_width, dir.text_start)
            : make_cell(values[i], font, kTableColumns[i].min_width, text_color);
    // make_name_cell takes no colour, so the label is styled again with it. For item rows the
    // colour is empty and the style stays the same.
    if (i == kNameColumn) style_label(label, font, text_color);
    // The name keeps the reading-start alignment make_name_cell gave it.
    if (i != kNameColumn) label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QString::fromLatin1(kTableColumns[i].name));
    cells.push_back(label);
  }
  return cells;
}

// An empty `bg` means an item row, anything else the heading row; the object name follows from
// that.
void build_row(QWidget* parent, const Direction& dir, const RowCells& cells, const QString& bg) {
  QWidget* row = bg.isEmpty() ? make_frame() : make_box(QStringLiteral("heading_row"), bg);
  if (bg.isEmpty()) row->setObjectName(QStringLiteral("item_row"));
  {
    SideRow places(row);
    places.place(cells[0], dir.start, margins_xy(2, 3));
    // Placed from the far edge inward, so total ends up outermost and quantity next to the name.
    for (int i = 2; i < static_cast<int>(cells.size()); ++i)
      places.place(cells[i], dir.end, margins(2));
    // Placed on the start side after the index, and the only expanding cell, so it takes the width
    // the figures leave.
    places.place(cells[kNameColumn], dir.start, margins(8), true);
  }
  stack(parent, row, Fill::Stretch, margins(20));
}

}  // namespace

// Only the height is fixed; the width comes from the layout. There is no line until the first
// resize event.
DiagonalCanvas::DiagonalCanvas(int height, const QString& background, QWidget* parent)
    : QWidget(parent), background_(background) {
  setObjectName(QStringLiteral("filler_canvas"));
  setFixedHeight(height);
}

void DiagonalCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _redraw_diagonal(event->size().width(), event->size().height());
}

// Clearing first keeps exactly one line: a resize from 600 x 120 to 660 x 120 leaves just the one
// from (0, 0) to (660, 120).
void DiagonalCanvas::_redraw_diagonal(int width, int height) {
  lines_.clear();
  lines_.append(QLine(0, 0, width, height));
  update();
}

void DiagonalCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), to_qcolor(background_));
  p.setPen(QPen(QColor(QStringLiteral("#bbbbbb")), 1));
  for (const QLine& line : lines_) p.drawLine(line);
}

FormalInvoicePreviewWindow::FormalInvoicePreviewWindow(QWidget* parent,
                                                       const printing::InvoiceDocument& doc,
                                                       platform::PrinterSystem& printers)
    : BasePreviewWindow(
          parent, _(QStringLiteral("inv_facture_title")) + QLatin1Char(' ') + doc.id_text(), doc,
          printers, _(QStringLiteral("inv_facture_title")), 700, 850,
          [&printers](const printing::InvoiceDocument& data, const printing::PrintTarget& target) {
            // The callbacks hold `printers` by reference, so it must outlive the window.
            printing::print_formal_invoice(data, target.printer, target.output_path, printers);
          },
          [&printers](const printing::InvoiceDocument& data, const QString& path) {
            printing::export_formal_invoice_pdf(data, path, printers);
          },
          [&printers](const printing::InvoiceDocument& data, const QString& path) {
            // The same export as the callback before it, so both give the same PDF and differ only
            // in the path they receive.
            printing::export_formal_invoice_pdf(data, path, printers);
          }) {
  assemble();
}

void FormalInvoicePreviewWindow::build_content(QWidget* parent) {
  const printing::InvoiceDocument& doc = document();
  // The labels keep their own copies of these strings, so the texts need to last only until this
  // function returns.
  const printing::FormalInvoiceTexts texts = printing::formal_invoice_texts(doc);
  const Direction dir = current_direction();

  // Header: logo, then the store name over two columns of identifiers.
  auto* header_row = make_frame();
  header_row->setObjectName(QStringLiteral("header_row"));
  {
    SideRow header(header_row);
    // Without a logo nothing is placed here, and the text column takes the whole header width.
    if (const auto logo_image = _load_logo_ctk_image(85)) {
      auto* logo = new QLabel();
      logo->setObjectName(QStringLiteral("logo"));
      logo->setPixmap(QPixmap::fromImage(*logo_image));
      header.place(logo, dir.start, {0, 18, 0, 0});
    }
    auto* text_col = make_frame();
    text_col->setObjectName(QStringLiteral("header_text_col"));
    const QString& store_name = doc.store.name;
    if (!store_name.isEmpty())
      stack(text_col,
            make_wrapped_label(store_name, cairo(24, true), dir.text_start,
                               QString::fromLatin1(kAccentColor)),
            Fill::Stretch, margins(0, 0, 4));
    auto* grid = make_frame();
    auto* near_col = make_frame();
    near_col->setObjectName(QStringLiteral("near_col"));
    auto* far_col = make_frame();
    far_col->setObjectName(QStringLiteral("far_col"));
    // Pairs each column with the address of its list, so the lists themselves are not copied.
    for (const auto& [column, lines] :
         {std::pair{near_col, &texts.store_near}, std::pair{far_col, &texts.store_far}}) {
      for (const QString& line : *lines)
        stack(column, make_wrapped_label(line, cairo(13), dir.text_start, QStringLiteral("gray")),
              Fill::Stretch, margins_xy(0, 1));
    }
    {
      SideRow columns(grid);
      // Both columns expand with the same stretch; AlignTop keeps the shorter one level with the
      // first line of the other.
      columns.place(near_col, dir.start, {}, true, Qt::AlignTop);
      columns.place(far_col, dir.end, {}, true, Qt::AlignTop);
    }
    stack(text_col, grid, Fill::Stretch);
    header.place(text_col, dir.start, {}, true);
  }
  stack(parent, header_row, Fill::Stretch, margins(20, 12, 4));

  auto* rule = make_box(QStringLiteral("rule"), QStringLiteral("#ccc"));
  rule->setFixedHeight(1);
  stack(parent, rule, Fill::Stretch, margins_xy(20, 6));

  // Title with number and year, the full date opposite.
  auto* title_row = make_frame();
  title_row->setObjectName(QStringLiteral("title_row"));
  {
    // Neither label expands, so SideRow puts the free space between them and the date sits at the
    // far edge.
    SideRow title(title_row);
    QLabel* heading = make_label(texts.title, cairo(21, true), QString::fromLatin1(kAccentColor));
    heading->setObjectName(QStringLiteral("title"));
    title.place(heading, dir.start);
    QLabel* date = make_label(texts.date_line, cairo(14));
    date->setObjectName(QStringLiteral("date"));
    title.place(date, dir.end);
  }
  stack(parent, title_row, Fill::Stretch, margins(20));

  // Customer box. A payment label of no known method shows no payment line at all.
  auto* client_box = make_rounded_box(QStringLiteral("client_box"));
  stack(client_box, make_label(_(QStringLiteral("inv_customer_info")), cairo(15, true)),
        dir.anchor_start, margins(12, 6, 2));
  auto* client_grid = make_frame();
  auto* client_near = make_frame();
  client_near->setObjectName(QStringLiteral("client_near"));
  auto* client_far = make_frame();
  client_far->setObjectName(QStringLiteral("client_far"));
  for (const auto& [column, lines] :
       {std::pair{client_near, &texts.customer_near}, std::pair{client_far, &texts.customer_far}}) {
    for (const QString& line : *lines)
      stack(column, make_wrapped_label(line, cairo(14), dir.text_start), Fill::Stretch,
            margins_xy(0, 1));
  }
  {
    SideRow columns(client_grid);
    columns.place(client_near, dir.start, {}, true, Qt::AlignTop);
    columns.place(client_far, dir.end, {}, true, Qt::AlignTop);
  }
  stack(client_box, client_grid, Fill::Stretch, margins(12, 0, 6));
  stack(parent, client_box, Fill::Stretch, margins(20, 6, 6));

  // Item table: each figure column as wide as its widest figure, the name wrapping in what is
  // left.
  std::vector<RowCells> rows;
  // The heading is row 0 of the same list, so its texts count in the column widths too.
  rows.push_back(
      make_row_cells(dir,
                     {_(QStringLiteral("inv_col_index")), _(QStringLiteral("inv_col_designation")),
                      _(QStringLiteral("inv_col_total")), _(QStringLiteral("inv_col_unit_price")),
                      _(QStringLiteral("inv_col_unit")), _(QStringLiteral("inv_col_qty"))},
                     true));
  int idx = 0;
  for (const printing::InvoiceLine& line : doc.lines) {
    ++idx;
    rows.push_back(make_row_cells(dir,
                                  {QString::number(idx), line.name, line.line_total_text(),
                                   line.unit_price_text(), line.unit_text(), line.quantity_text()},
                                  false));
  }
  std::vector<std::vector<QLabel*>> columns;
  for (int i = 0; i < static_cast<int>(std::size(kTableColumns)); ++i) {
    // The name column stays out: align_columns fixes widths, and a name must be free to shrink and
    // wrap.
    if (i == kNameColumn) continue;
    columns.emplace_back();
    for (const RowCells& cells : rows) columns.back().push_back(cells[i]);
  }
  // Takes the widest size hint per column. If one total needs 92 px, the heading and the other
  // totals become 92 px wide as well; if none needs more than 75, the minimum holds.
  align_columns(columns);
  for (size_t r = 0; r < rows.size(); ++r)
    build_row(parent, dir, rows[r], r == 0 ? QStringLiteral("#EDE7FA") : QString());
  // With 7 items the filler is (11 - 7) * 30 = 120 px high; with 11 or more it is 0 and no canvas
  // is added.
  const int filler_h =
      std::max(0, kInvoiceMinRows - static_cast<int>(doc.lines.size())) * kInvoiceRowHeight;
  if (filler_h > 0)
    stack(parent, new DiagonalCanvas(filler_h, _resolve_bg_color()), Fill::Stretch, margins(20));

  // Tax breakdown beside the amount in words.
  auto* boxes_row = make_frame();
  boxes_row->setObjectName(QStringLiteral("boxes_row"));
  auto* totals_box = make_rounded_box(QStringLiteral("totals_box"));
  auto* words_box = make_rounded_box(QStringLiteral("words_box"));
  // 6 px above the first tax line and below the last, 1 px around the others; the loop below needs
  // three tax lines.
  const Margins totals_margins[] = {margins(10, 6, 1), margins_xy(10, 1), margins(10, 1, 6)};
  for (int i = 0; i < 3; ++i)
    stack(totals_box, make_label(texts.tax_lines[i], cairo(14)), dir.anchor_start,
          totals_margins[i]);
  auto* ttc_row = make_box(QStringLiteral("ttc_row"), QString::fromLatin1(kAccentColor), 10);
  stack(ttc_row, make_label(texts.total_ttc_line, cairo(16, true), QStringLiteral("white")),
        dir.anchor_start, margins_xy(10, 6));
  stack(totals_box, ttc_row, Fill::Stretch, margins(6, 0, 6));

  stack(words_box, make_label(_(QStringLiteral("inv_amount_in_words")), cairo(14, true)),
        dir.anchor_start, margins(10, 6, 2));
  QLabel* words_text = make_label(texts.amount_in_words, cairo(13, false, true));
  words_text->setObjectName(QStringLiteral("words_text"));
  // Wrapping and width are set before the height is measured, and the width measured must equal
  // the fixed one, or the height would not fit the wrapped lines.
  words_text->setWordWrap(true);
  words_text->setFixedWidth(230);
  // A label placed against an edge gets no height-for-width from its layout: give it the lines
  // its text wraps into.
  words_text->setMinimumHeight(words_text->heightForWidth(230));
  words_text->setAlignment(dir.text_start | Qt::AlignTop);
  stack(words_box, words_text, dir.anchor_start, margins(10, 0, 8));
  // Takes up the spare height when the totals box is the taller one, so the words stay at the top.
  column_of(words_box)->addStretch(1);
  {
    // 12 px between the boxes, none at the outer edges.
    SideRow boxes(boxes_row);
    // Each box gives 6 px on its inner side, which swaps with the reading direction. The empty
    // alignment lets both fill the row's height, so their borders end level.
    boxes.place(totals_box, dir.end, dir.ltr ? Margins{6, 0, 0, 0} : Margins{0, 6, 0, 0}, true, {});
    boxes.place(words_box, dir.start, dir.ltr ? Margins{0, 6, 0, 0} : Margins{6, 0, 0, 0}, true,
                {});
  }
  stack(parent, boxes_row, Fill::Stretch, margins(20, 6, 4));

  // Footer: the shop's text, phone and e-mail on one line.
  if (!texts.footer_line.isEmpty()) {
    QLabel* footer = make_label(texts.footer_line, cairo(13), QStringLiteral("#7f8c8d"));
    footer->setObjectName(QStringLiteral("footer"));
    stack(parent, footer, Fill::Center, margins(0, 2, 8));
  }
}

}  // namespace pos::previews

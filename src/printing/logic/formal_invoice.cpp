#include <algorithm>
#include <numeric>
#include <set>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/a4_headers.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/tax_breakdown.h"

namespace pos::printing {

namespace {

struct Column {
  const char* key;
  double width_mm;
};
constexpr Column kColumns[] = {
    {"inv_col_index", 15}, {"inv_col_designation", 60}, {"inv_col_qty", 20},
    {"inv_col_unit", 20},  {"inv_col_unit_price", 30},  {"inv_col_total", 30},
};
constexpr size_t kNameColumn = 1;

// The A4 sheet the invoice is drawn on, its fonts and reading sides, and how far down it is.
struct InvoicePage {
  PrintSurface& dc;
  PrintJob& job;
  int dpi_x;
  int left;
  int right;
  int bottom;
  bool is_rtl;
  // The reading start; the far side is the left in Arabic, the right in English and French,
  // which still read left to right.
  unsigned align_flags;
  unsigned opp_flags;
  Font font_title;
  Font font_bold;
  Font font_normal;
  Font font_small;
  int y = 0;

  int w(double mm) const { return _mm_to_px(mm, dpi_x); }
};

InvoicePage invoice_page(const A4Page& a4, PrintJob& job) {
  const bool is_rtl = document_is_rtl();
  const auto w = [&](double mm) { return _mm_to_px(mm, a4.dpi_x); };
  return {*a4.dc,
          job,
          a4.dpi_x,
          a4.left,
          a4.right,
          a4.bottom,
          is_rtl,
          is_rtl ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT,
          is_rtl ? DT_LEFT : DT_RIGHT,
          {QStringLiteral("Cairo Bold"), w(9.5), 700},
          {QStringLiteral("Cairo Bold"), w(6.2), 700},
          {QStringLiteral("Cairo"), w(6), 400},
          {QStringLiteral("Cairo"), w(4.8), 400}};
}

// Title band: invoice number and year at the reading start, the date opposite.
void draw_title_band(InvoicePage& page, const FormalInvoiceTexts& texts) {
  PrintSurface& dc = page.dc;
  const Rect band{page.left, page.y, page.right, page.y + page.w(9.5)};
  dc.select_font(page.font_title);
  dc.set_text_color(COLOR_HEADER_TEXT);
  _draw_text(dc, texts.title, band, page.align_flags);
  dc.set_text_color(platform::kBlack);
  dc.select_font(page.font_normal);
  _draw_text(dc, texts.date_line, band, page.opp_flags);
  page.y += page.w(11);
}

// The customer's lines at the reading start, her identifiers opposite. A long name goes on in
// its own half: the box grows by the lines it takes.
void draw_customer_box(InvoicePage& page, const FormalInvoiceTexts& texts) {
  PrintSurface& dc = page.dc;
  const auto w = [&](double mm) { return page.w(mm); };
  const int left = page.left;
  const int right = page.right;
  const int line_h = w(6.5);
  const int mid = (left + right) / 2;
  const int near_x0 = page.is_rtl ? mid : left;
  const int near_x1 = page.is_rtl ? right : mid;
  const int far_x0 = page.is_rtl ? left : mid;
  const int far_x1 = page.is_rtl ? mid : right;
  const unsigned wrap_flags = page.align_flags | DT_WORDBREAK;
  dc.select_font(page.font_normal);
  const auto line_counts = [&](const QStringList& lines, int x0, int x1) {
    std::vector<int> counts;
    for (const QString& line : lines)
      counts.push_back(wrapped_line_count(dc, line, {x0 + w(3), 0, x1 - w(3), 0}, wrap_flags));
    return counts;
  };
  const std::vector<int> near_counts = line_counts(texts.customer_near, near_x0, near_x1);
  const std::vector<int> far_counts = line_counts(texts.customer_far, far_x0, far_x1);
  const int rows = std::max(std::accumulate(near_counts.begin(), near_counts.end(), 0),
                            std::accumulate(far_counts.begin(), far_counts.end(), 0));
  const int box_h = line_h * (rows + 1) + w(3);
  _draw_round_box(dc, {left, page.y, right, page.y + box_h});
  int inner_y = page.y + w(3);
  dc.select_font(page.font_bold);
  _draw_text(dc, _(QStringLiteral("inv_customer_info")),
             {left + w(3), inner_y, right - w(3), inner_y + w(6.5)}, page.align_flags);
  inner_y += w(7);
  dc.select_font(page.font_normal);
  const auto draw_column = [&](const QStringList& lines, const std::vector<int>& counts, int x0,
                               int x1) {
    int y_line = inner_y;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const int height = line_h * counts[i];
      _draw_text(dc, lines[i], {x0 + w(3), y_line, x1 - w(3), y_line + height}, wrap_flags);
      y_line += height;
    }
  };
  draw_column(texts.customer_near, near_counts, near_x0, near_x1);
  draw_column(texts.customer_far, far_counts, far_x0, far_x1);
  page.y += box_h + page.w(3);
}

// The store's header, the title band and the customer box.
void draw_header(InvoicePage& page, const InvoiceDocument& doc, const FormalInvoiceTexts& texts) {
  page.y = _draw_formal_header(page.dc, doc.store, texts, page.left, page.right, page.dpi_x,
                               page.is_rtl);
  draw_title_band(page, texts);
  draw_customer_box(page, texts);
}

// The item table: its columns from the reading start, and the part of it on the current page.
class ItemTable {
 public:
  explicit ItemTable(const InvoicePage& page) : header_h_(page.w(8.5)) {
    int cursor = page.is_rtl ? page.right : page.left;
    std::set<int> edges;
    for (const Column& col : kColumns) {
      const int wpx = page.w(col.width_mm);
      const int x0 = page.is_rtl ? cursor - wpx : cursor;
      bounds_.emplace_back(x0, x0 + wpx);
      cursor = page.is_rtl ? x0 : x0 + wpx;
      edges.insert(x0);
      edges.insert(x0 + wpx);
    }
    xs_.assign(edges.begin(), edges.end());
  }

  const std::pair<int, int>& bounds(size_t column) const { return bounds_[column]; }
  int top() const { return top_; }
  // Where the first row of this page's part goes.
  int rows_top() const { return top_ + header_h_; }

  // The heading band of a part that starts at `top`.
  void start_part(InvoicePage& page, int top) {
    top_ = top;
    PrintSurface& dc = page.dc;
    _fill_rect(dc, {page.left, top, page.right, top + header_h_}, COLOR_HEADER_BG);
    dc.select_font(page.font_bold);
    dc.set_text_color(COLOR_HEADER_TEXT);
    for (size_t i = 0; i < bounds_.size(); ++i)
      _draw_text(dc, _(QString::fromLatin1(kColumns[i].key)),
                 {bounds_[i].first, top, bounds_[i].second, top + header_h_},
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.set_text_color(platform::kBlack);
    dc.select_font(page.font_normal);
    // Text is drawn on an opaque background: the rows below stand on the white page.
    dc.set_bk_color(platform::kWhite);
    page.y = rows_top();
  }
  // Column rules down to the last row, and the rule under the heading band.
  void draw_rules(InvoicePage& page, int rows_bottom) const {
    PrintSurface& dc = page.dc;
    const Pen old = dc.select_pen({Pen::Style::Solid, 1, COLOR_BORDER});
    for (int x : xs_) {
      dc.move_to(x, top_);
      dc.line_to(x, rows_bottom);
    }
    dc.move_to(page.left, top_ + header_h_);
    dc.line_to(page.right, top_ + header_h_);
    dc.select_pen(old);
  }
  // A page the table leaves: its part of the table is closed at its last row.
  void close_part(InvoicePage& page, int rows_bottom) const {
    _draw_box_border(page.dc, {page.left, top_, page.right, rows_bottom});
    draw_rules(page, rows_bottom);
  }

 private:
  std::vector<std::pair<int, int>> bounds_;
  std::vector<int> xs_;  // every column edge, left to right
  int header_h_;
  int top_ = 0;
};

// One row per line, on as many pages as they take; the name wraps within its column and the
// row is as tall as its lines. Leaves page.y under the last row.
ItemTable draw_lines(InvoicePage& page, const std::vector<InvoiceLine>& lines) {
  ItemTable table(page);
  table.start_part(page, page.y);
  const int row_h = page.w(7.8);
  int index = 0;
  for (const InvoiceLine& line : lines) {
    ++index;
    const QString& name = line.name;
    const Rect name_column{table.bounds(kNameColumn).first, 0, table.bounds(kNameColumn).second, 0};
    const int height = row_h * wrapped_line_count(page.dc, name, name_column, page.align_flags);
    if (page.y + height > page.bottom && page.y > table.rows_top()) {
      table.close_part(page, page.y);
      page.job.new_page();
      table.start_part(page, page.w(15));
    }
    const QString values[] = {QString::number(index), name,
                              line.quantity_text(),   line.unit_text(),
                              line.unit_price_text(), line.line_total_text()};
    for (size_t i = 0; i < std::size(kColumns); ++i) {
      const unsigned flags = i == kNameColumn ? (page.align_flags | DT_WORDBREAK | DT_NOCLIP)
                                              : (DT_CENTER | DT_NOCLIP);
      _draw_text(page.dc, values[i],
                 {table.bounds(i).first, page.y, table.bounds(i).second, page.y + height}, flags);
    }
    page.y += height;
  }
  return table;
}

// The block under the table: the totals box beside the amount in words, then the footer line.
struct BottomBlock {
  int totals_h;
  int height;  // the taller of the two boxes
  int footer_h;
  int totals_x0, totals_x1;
  int words_x0, words_x1;
  int y = 0;  // its top, once placed
  // What the bottom of the last page must hold.
  int reserved(const InvoicePage& page) const { return height + page.w(4) + footer_h + page.w(3); }
};

// The amount in words may wrap to more lines than the totals box holds: the block grows instead
// of cutting them off, and everything below moves down with it.
BottomBlock measure_bottom(InvoicePage& page, const FormalInvoiceTexts& texts) {
  const auto w = [&](double mm) { return page.w(mm); };
  BottomBlock block;
  block.totals_h = w(6.5) * 3 + w(8.5);
  block.footer_h = texts.footer_line.isEmpty() ? 0 : w(7);
  const int box_w = w(80);
  block.totals_x0 = page.is_rtl ? page.left : page.right - box_w;
  block.totals_x1 = page.is_rtl ? page.left + box_w : page.right;
  block.words_x0 = page.is_rtl ? page.left + box_w + w(5) : page.left;
  block.words_x1 = page.is_rtl ? page.right : page.right - box_w - w(5);
  page.dc.select_font(page.font_small);
  const Rect words_probe{block.words_x0 + w(3), 0, block.words_x1 - w(3), 0};
  const int words_need = w(8.5) +
                         page.dc.measure_text_height(texts.amount_in_words, words_probe,
                                                     page.align_flags | DT_WORDBREAK) +
                         w(1);
  block.height = std::max(block.totals_h, words_need);
  return block;
}

// Closes the table and places the block at the foot of the page; when no room is left under the
// rows, this page's table ends at its last row and the block stands on the next page.
void place_bottom(InvoicePage& page, const ItemTable& table, BottomBlock& block) {
  const int rows_bottom = page.y;
  const int reserved = block.reserved(page);
  block.y = std::max(rows_bottom + page.w(3), page.bottom - reserved);
  if (block.y + reserved > page.bottom && rows_bottom > table.rows_top()) {
    table.close_part(page, rows_bottom);
    page.job.new_page();
    block.y = std::max(page.w(15), page.bottom - reserved);
    return;
  }
  // The table's frame reaches down to the block, the empty part crossed out.
  const int table_bottom = block.y - page.w(3);
  _draw_box_border(page.dc, {page.left, table.top(), page.right, table_bottom});
  table.draw_rules(page, rows_bottom);
  if (table_bottom - rows_bottom > page.w(3)) {
    const Pen old = page.dc.select_pen({Pen::Style::Solid, 3, COLOR_BORDER});
    page.dc.move_to(page.left, rows_bottom);
    page.dc.line_to(page.right, table_bottom);
    page.dc.select_pen(old);
  }
}

// The tax lines, then the total with taxes on the accent band.
void draw_totals(InvoicePage& page, const FormalInvoiceTexts& texts, const BottomBlock& block) {
  PrintSurface& dc = page.dc;
  const auto w = [&](double mm) { return page.w(mm); };
  const int x0 = block.totals_x0;
  const int x1 = block.totals_x1;
  const int bottom = block.y + block.totals_h;
  _draw_round_box(dc, {x0, block.y, x1, bottom});
  int ty = block.y + w(1.5);
  dc.select_font(page.font_normal);
  for (const QString& line : texts.tax_lines) {
    _draw_text(dc, line, {x0 + w(2), ty, x1 - w(2), ty + w(6.5)}, page.align_flags);
    ty += w(6.5);
  }
  _fill_round_rect(dc, {x0 + w(1), ty, x1 - w(1), bottom - w(1)}, COLOR_TOTAL_BG);
  dc.set_text_color(COLOR_TOTAL_TEXT);
  dc.set_bk_color(COLOR_TOTAL_BG);
  dc.select_font(page.font_bold);
  _draw_text(dc, texts.total_ttc_line, {x0 + w(2), ty, x1 - w(2), bottom - w(1)},
             DT_VCENTER | DT_SINGLELINE | (page.is_rtl ? DT_RIGHT : DT_LEFT));
  dc.set_text_color(platform::kBlack);
  dc.set_bk_color(platform::kWhite);
}

// The amount in words beside the totals, as tall as the block.
void draw_words(InvoicePage& page, const FormalInvoiceTexts& texts, const BottomBlock& block) {
  PrintSurface& dc = page.dc;
  const auto w = [&](double mm) { return page.w(mm); };
  const int x0 = block.words_x0;
  const int x1 = block.words_x1;
  _draw_round_box(dc, {x0, block.y, x1, block.y + block.height});
  dc.select_font(page.font_bold);
  _draw_text(dc, _(QStringLiteral("inv_amount_in_words")),
             {x0 + w(3), block.y + w(1.5), x1 - w(3), block.y + w(8)}, page.align_flags);
  dc.select_font(page.font_small);
  _draw_text(dc, texts.amount_in_words,
             {x0 + w(3), block.y + w(8.5), x1 - w(3), block.y + block.height - w(1)},
             page.align_flags | DT_WORDBREAK);
}

// The footer text, phone and e-mail centred under the block, when the shop has any.
void draw_footer(InvoicePage& page, const FormalInvoiceTexts& texts, const BottomBlock& block) {
  if (texts.footer_line.isEmpty()) return;
  const int fy = block.y + block.height + page.w(4);
  page.dc.select_font(page.font_normal);
  const unsigned flags = page.is_rtl ? (DT_CENTER | DT_RTLREADING) : DT_CENTER;
  _draw_text(page.dc, texts.footer_line, {page.left, fy, page.right, fy + page.w(7)}, flags);
}

}  // namespace

void print_formal_invoice(const InvoiceDocument& doc, const QString& printer_name,
                          const QString& output_path, PrinterSystem& printers) {
  const QString printer = target_printer(printers, {printer_name, output_path});
  const A4Page a4 = _create_a4_dc(printers, printer);
  const FormalInvoiceTexts texts = formal_invoice_texts(doc);
  PrintJob job(*a4.dc);
  job.start(_(QStringLiteral("inv_facture_title")) + QStringLiteral(" #") + doc.id_text(),
            output_path);
  InvoicePage page = invoice_page(a4, job);
  draw_header(page, doc, texts);
  const ItemTable table = draw_lines(page, doc.lines);
  BottomBlock bottom = measure_bottom(page, texts);
  place_bottom(page, table, bottom);
  draw_totals(page, texts, bottom);
  draw_words(page, texts, bottom);
  draw_footer(page, texts, bottom);
  job.finish();
}

}  // namespace pos::printing

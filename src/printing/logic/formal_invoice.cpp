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

}  // namespace

void print_formal_invoice(const InvoiceDocument& doc, const QString& printer_name,
                          const QString& output_path, PrinterSystem& printers) {
  const QString printer = target_printer(printers, {printer_name, output_path});
  const bool is_rtl = document_is_rtl();
  A4Page a4 = _create_a4_dc(printers, printer);
  PrintSurface& dc = *a4.dc;
  const int dpi_x = a4.dpi_x;
  const int left = a4.left;
  const int right = a4.right;
  const int page_bottom = a4.bottom;
  const auto w = [dpi_x](double mm) { return _mm_to_px(mm, dpi_x); };

  const FormalInvoiceTexts texts = formal_invoice_texts(doc);
  PrintJob job(dc);
  job.start(_(QStringLiteral("inv_facture_title")) + QStringLiteral(" #") + doc.id_text(),
            output_path);

  const unsigned align_flags = is_rtl ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT;
  // The far side: left in Arabic, right in English and French, which still read left to right.
  const unsigned opp_flags = is_rtl ? DT_LEFT : DT_RIGHT;
  const Font font_title{QStringLiteral("Cairo Bold"), w(9.5), 700};
  const Font font_bold{QStringLiteral("Cairo Bold"), w(6.2), 700};
  const Font font_normal{QStringLiteral("Cairo"), w(6), 400};
  const Font font_small{QStringLiteral("Cairo"), w(4.8), 400};

  int y = _draw_formal_header(dc, doc.store, texts, left, right, dpi_x, is_rtl);

  // Title band: invoice number and year at the reading start, the date opposite.
  dc.select_font(font_title);
  dc.set_text_color(COLOR_HEADER_TEXT);
  _draw_text(dc, texts.title, {left, y, right, y + w(9.5)}, align_flags);
  dc.set_text_color(platform::kBlack);
  dc.select_font(font_normal);
  _draw_text(dc, texts.date_line, {left, y, right, y + w(9.5)}, opp_flags);
  y += w(11);

  // Customer box.
  const int line_h = w(6.5);
  const QStringList& near_lines = texts.customer_near;
  const QStringList& far_lines = texts.customer_far;

  const int mid = (left + right) / 2;
  const int near_x0 = is_rtl ? mid : left;
  const int near_x1 = is_rtl ? right : mid;
  const int far_x0 = is_rtl ? left : mid;
  const int far_x1 = is_rtl ? mid : right;
  // A long name goes on in its own half: the box grows by the lines it takes.
  const unsigned wrap_flags = align_flags | DT_WORDBREAK;
  dc.select_font(font_normal);
  const auto line_counts = [&](const QStringList& lines, int x0, int x1) {
    std::vector<int> counts;
    for (const QString& line : lines)
      counts.push_back(wrapped_line_count(dc, line, {x0 + w(3), 0, x1 - w(3), 0}, wrap_flags));
    return counts;
  };
  const std::vector<int> near_counts = line_counts(near_lines, near_x0, near_x1);
  const std::vector<int> far_counts = line_counts(far_lines, far_x0, far_x1);
  const int rows = std::max(std::accumulate(near_counts.begin(), near_counts.end(), 0),
                            std::accumulate(far_counts.begin(), far_counts.end(), 0));
  const int box_h = line_h * (rows + 1) + w(3);
  _draw_round_box(dc, {left, y, right, y + box_h});
  int inner_y = y + w(3);
  dc.select_font(font_bold);
  _draw_text(dc, _(QStringLiteral("inv_customer_info")),
             {left + w(3), inner_y, right - w(3), inner_y + w(6.5)}, align_flags);
  inner_y += w(7);
  dc.select_font(font_normal);
  const auto draw_column = [&](const QStringList& lines, const std::vector<int>& counts, int x0,
                               int x1) {
    int y_line = inner_y;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const int height = line_h * counts[i];
      _draw_text(dc, lines[i], {x0 + w(3), y_line, x1 - w(3), y_line + height}, wrap_flags);
      y_line += height;
    }
  };
  draw_column(near_lines, near_counts, near_x0, near_x1);
  draw_column(far_lines, far_counts, far_x0, far_x1);
  y += box_h + w(3);

  // Column bounds from the reading start.
  std::vector<std::pair<int, int>> bounds;
  int cursor = is_rtl ? right : left;
  for (const Column& col : kColumns) {
    const int wpx = w(col.width_mm);
    if (is_rtl) {
      bounds.emplace_back(cursor - wpx, cursor);
      cursor -= wpx;
    } else {
      bounds.emplace_back(cursor, cursor + wpx);
      cursor += wpx;
    }
  }
  std::set<int> xs_set;
  for (const auto& [x0, x1] : bounds) {
    xs_set.insert(x0);
    xs_set.insert(x1);
  }
  const std::vector<int> xs(xs_set.begin(), xs_set.end());
  const int header_h = w(8.5);

  const auto draw_table_header = [&](int top) {
    _fill_rect(dc, {left, top, right, top + header_h}, COLOR_HEADER_BG);
    dc.select_font(font_bold);
    dc.set_text_color(COLOR_HEADER_TEXT);
    for (size_t i = 0; i < bounds.size(); ++i)
      _draw_text(dc, _(QString::fromLatin1(kColumns[i].key)),
                 {bounds[i].first, top, bounds[i].second, top + header_h},
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.set_text_color(platform::kBlack);
    dc.select_font(font_normal);
    // Text is drawn on an opaque background: the rows below stand on the white page.
    dc.set_bk_color(platform::kWhite);
  };
  // Column rules down to the last row, and the rule under the header band.
  const auto draw_table_rules = [&](int top, int rows_bottom) {
    const Pen old = dc.select_pen({Pen::Style::Solid, 1, COLOR_BORDER});
    for (int x : xs) {
      dc.move_to(x, top);
      dc.line_to(x, rows_bottom);
    }
    dc.move_to(left, top + header_h);
    dc.line_to(right, top + header_h);
    dc.select_pen(old);
  };
  // A page the table leaves: its part of the table is closed at its last row.
  const auto close_table_part = [&](int top, int rows_bottom) {
    _draw_box_border(dc, {left, top, right, rows_bottom});
    draw_table_rules(top, rows_bottom);
  };

  int table_top = y;
  draw_table_header(table_top);
  y = table_top + header_h;

  const int row_h = w(7.8);
  int index = 0;
  for (const InvoiceLine& line : doc.lines) {
    ++index;
    const QString& name = line.name;
    // The name wraps within its column; the row is as tall as its lines.
    const Rect name_column{bounds[1].first, 0, bounds[1].second, 0};
    const int height = row_h * wrapped_line_count(dc, name, name_column, align_flags);
    if (y + height > page_bottom && y > table_top + header_h) {
      close_table_part(table_top, y);
      job.new_page();
      table_top = w(15);
      draw_table_header(table_top);
      y = table_top + header_h;
    }
    const QString values[] = {QString::number(index), name,
                              line.quantity_text(),   line.unit_text(),
                              line.unit_price_text(), line.line_total_text()};
    for (size_t i = 0; i < bounds.size(); ++i) {
      const unsigned flags =
          i == 1 ? (align_flags | DT_WORDBREAK | DT_NOCLIP) : (DT_CENTER | DT_NOCLIP);
      _draw_text(dc, values[i], {bounds[i].first, y, bounds[i].second, y + height}, flags);
    }
    y += height;
  }
  const int table_bottom_actual = y;

  // Totals figures and what the bottom of the last page must hold.
  const int totals_h = w(6.5) * 3 + w(8.5);
  const bool has_footer = !texts.footer_line.isEmpty();
  const int footer_h = has_footer ? w(7) : 0;

  const int box_w = w(80);
  const int totals_x0 = is_rtl ? left : right - box_w;
  const int totals_x1 = is_rtl ? left + box_w : right;
  const int words_x0 = is_rtl ? left + box_w + w(5) : left;
  const int words_x1 = is_rtl ? right : right - box_w - w(5);

  // The amount in words may wrap to more lines than the box holds: the box grows instead of
  // cutting them off, and everything below moves down with it.
  const QString& words_text = texts.amount_in_words;
  dc.select_font(font_small);
  const Rect words_probe{words_x0 + w(3), 0, words_x1 - w(3), 0};
  const int words_need =
      w(8.5) + dc.measure_text_height(words_text, words_probe, align_flags | DT_WORDBREAK) + w(1);
  const int words_h = std::max(totals_h, words_need);
  const int block_h = words_h;

  const int reserved_bottom = block_h + w(4) + footer_h + w(3);
  int totals_y = std::max(table_bottom_actual + w(3), page_bottom - reserved_bottom);
  if (totals_y + reserved_bottom > page_bottom && table_bottom_actual > table_top + header_h) {
    // No room left under the rows: this page's table ends at its last row and the totals,
    // the amount in words and the footer stand together on the next page.
    close_table_part(table_top, table_bottom_actual);
    job.new_page();
    totals_y = std::max(w(15), page_bottom - reserved_bottom);
  } else {
    const int table_bottom = totals_y - w(3);
    _draw_box_border(dc, {left, table_top, right, table_bottom});
    draw_table_rules(table_top, table_bottom_actual);
    if (table_bottom - table_bottom_actual > w(3)) {
      const Pen old = dc.select_pen({Pen::Style::Solid, 3, COLOR_BORDER});
      dc.move_to(left, table_bottom_actual);
      dc.line_to(right, table_bottom);
      dc.select_pen(old);
    }
  }

  // Totals box.
  _draw_round_box(dc, {totals_x0, totals_y, totals_x1, totals_y + totals_h});
  int ty = totals_y + w(1.5);
  dc.select_font(font_normal);
  for (const QString& line : texts.tax_lines) {
    _draw_text(dc, line, {totals_x0 + w(2), ty, totals_x1 - w(2), ty + w(6.5)}, align_flags);
    ty += w(6.5);
  }
  _fill_round_rect(dc, {totals_x0 + w(1), ty, totals_x1 - w(1), totals_y + totals_h - w(1)},
                   COLOR_TOTAL_BG);
  dc.set_text_color(COLOR_TOTAL_TEXT);
  dc.set_bk_color(COLOR_TOTAL_BG);
  dc.select_font(font_bold);
  _draw_text(dc, texts.total_ttc_line,
             {totals_x0 + w(2), ty, totals_x1 - w(2), totals_y + totals_h - w(1)},
             DT_VCENTER | DT_SINGLELINE | (is_rtl ? DT_RIGHT : DT_LEFT));
  dc.set_text_color(platform::kBlack);
  dc.set_bk_color(platform::kWhite);

  // Amount in words.
  _draw_round_box(dc, {words_x0, totals_y, words_x1, totals_y + words_h});
  dc.select_font(font_bold);
  _draw_text(dc, _(QStringLiteral("inv_amount_in_words")),
             {words_x0 + w(3), totals_y + w(1.5), words_x1 - w(3), totals_y + w(8)}, align_flags);
  dc.select_font(font_small);
  _draw_text(dc, words_text,
             {words_x0 + w(3), totals_y + w(8.5), words_x1 - w(3), totals_y + words_h - w(1)},
             align_flags | DT_WORDBREAK);

  // Footer.
  if (has_footer) {
    const int fy = totals_y + block_h + w(4);
    dc.select_font(font_normal);
    const unsigned rtl_center_flags = is_rtl ? (DT_CENTER | DT_RTLREADING) : DT_CENTER;
    _draw_text(dc, texts.footer_line, {left, fy, right, fy + w(7)}, rtl_center_flags);
  }
  job.finish();
}

}  // namespace pos::printing

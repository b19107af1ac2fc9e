/*
 * Prints a customer statement on a roll or on A4 sheets from one list of styled lines.
 * statement_lines decides the text, order, weight and height of every line, and both printing
 * paths only walk that list, so a change there reaches both. print_customer_statement asks whether
 * the target printer uses sheets and takes the matching path. Line heights are in millimetres: the
 * roll takes them as they are, the sheet enlarges them by kSheetScale.
 */
#include <algorithm>

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

namespace {

// Keeps an empty amount visible in its place in the row's line.
QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

// The font of a line of `style` among a page's four; a separator draws no text.
const Font& font_of(StatementLine::Style style, const Font& title, const Font& bold,
                    const Font& normal, const Font& small) {
  // The result refers to one of the caller's fonts, so these must outlive its use. All four
  // parameters have the same type: callers must pass them in the order title, bold, normal, small,
  // as a swap would still compile.
  switch (style) {
    case StatementLine::Style::Title:
      return title;
    case StatementLine::Style::Bold:
      return bold;
    case StatementLine::Style::Small:
      return small;
    case StatementLine::Style::Normal:
    case StatementLine::Style::Separator:
      break;
  }
  return normal;
}

// On a sheet the roll's type sizes and line heights grow by this much, so the page reads at the
// size of the other A4 documents.
constexpr double kSheetScale = 1.3;

// The statement's lines as an A4 document: across the sheet within its margins, going on to the
// next sheet at the foot.
void print_on_a4(const std::vector<StatementLine>& lines, PrinterSystem& printers,
                 const QString& printer, const QString& output_path) {
  A4Page a4 = _create_a4_dc(printers, printer);
  PrintSurface& dc = *a4.dc;
  const auto mm = [&](double v) { return _mm_to_px(v, a4.dpi_x); };
  // Applies kSheetScale by itself, while mm does not: margins stay true millimetres, and line
  // heights are multiplied where they are used.
  const auto pt = [&](double v) { return _pt_to_px(v * kSheetScale, a4.dpi_x); };
  PrintJob job(dc);
  job.start(_(QStringLiteral("crm_statement_print_title")), output_path);
  const Font font_title{QStringLiteral("Arial"), pt(12), 700};
  const Font font_bold{QStringLiteral("Arial"), pt(9.2), 700};
  const Font font_normal{QStringLiteral("Arial"), pt(8.5), 400};
  const Font font_small{QStringLiteral("Arial"), pt(7), 400};
  const unsigned start_flags =
      (document_is_rtl() ? (DT_RTLREADING | DT_RIGHT) : DT_LEFT) | DT_NOCLIP | DT_WORDBREAK;
  const unsigned center_flags = DT_CENTER | DT_NOCLIP | DT_WORDBREAK;
  const int top = mm(15);
  int y = top;
  // Breaks the page when the next height does not fit, but never while y is still at the top: a
  // line taller than the page is drawn there instead of leaving an empty sheet before it.
  const auto make_room = [&](int height) {
    if (y + height <= a4.bottom || y <= top) return;
    job.new_page();
    y = top;
  };
  for (const StatementLine& line : lines) {
    // A 5 mm line of the roll takes 6.5 mm here.
    const int line_h = mm(line.height_mm * kSheetScale);
    if (line.style == StatementLine::Style::Separator) {
      make_room(line_h);
      // The rule runs through the middle of its line height and is at least one pixel thick at low
      // resolutions.
      _draw_hline(dc, y + line_h / 2, a4.left, a4.right, COLOR_BORDER, std::max(1, mm(0.25)));
      y += line_h;
      continue;
    }
    // The font must be set before the count, which decides both the room asked for and how far y
    // moves.
    dc.select_font(font_of(line.style, font_title, font_bold, font_normal, font_small));
    const unsigned flags = line.centered ? center_flags : start_flags;
    const int count = wrapped_line_count(dc, line.text, {a4.left, y, a4.right, y}, flags);
    // Asks for the whole wrapped text at once, so it is not split between two sheets.
    make_room(line_h * count);
    _draw_text(dc, line.text, {a4.left, y, a4.right, y + (count + 2) * line_h}, flags);
    y += line_h * count;
  }
  job.finish();
}

}  // namespace

// Builds the list from top to bottom, with labels in the document's language and the store name
// read from the settings. Each row gives two lines, or three when it is not counted. With a store
// name, a phone and two rows, one of them not counted, the list has 6 + 2 + 3 + 3 = 14 lines.
std::vector<StatementLine> statement_lines(const CustomerStatement& statement) {
  using Style = StatementLine::Style;
  // The fields are text, style, centred and height in millimetres; a separator has no text but
  // still takes its 5 mm.
  const StatementLine separator{{}, Style::Separator, true, 5};
  std::vector<StatementLine> lines;
  const QString store_name = get_setting(QStringLiteral("store_name"));
  if (!store_name.isEmpty()) lines.push_back({store_name, Style::Title, true, 7});
  lines.push_back(separator);
  lines.push_back({_(QStringLiteral("crm_statement_print_title")), Style::Bold, true, 6});
  lines.push_back(
      {_(QStringLiteral("crm_statement_customer_line"), {isolated(statement.customer_name)}),
       Style::Normal, false, 5});
  if (!statement.customer_phone.isEmpty())
    lines.push_back({_(QStringLiteral("crm_statement_phone_line"), {statement.customer_phone}),
                     Style::Normal, false, 5});
  lines.push_back(separator);
  for (const StatementRow& row : statement.rows) {
    // The same label as the details window's table, in the document's language.
    const QString when = row.opening_debt ? _(QStringLiteral("crm_opening_debt_row")) : row.date;
    lines.push_back(
        {_(QStringLiteral("crm_statement_row_date_line"), {when}), Style::Small, false, 4});
    lines.push_back(
        {_(QStringLiteral("crm_statement_row_amounts_line"),
           {figure(or_dash(row.total)), figure(or_dash(row.paid)), figure(or_dash(row.remaining))}),
         Style::Normal, false, 5});
    if (row.not_counted)
      lines.push_back(
          {_(QStringLiteral("crm_statement_payment_not_counted")), Style::Small, false, 4});
  }
  lines.push_back(separator);
  lines.push_back(
      {_(QStringLiteral("crm_statement_total_debt_line"), {money(statement.total_debt)}),
       Style::Bold, false, 6});
  lines.push_back(separator);
  return lines;
}

void print_customer_statement(const CustomerStatement& statement, PrinterSystem& printers,
                              const PrintTarget& target) {
  const std::vector<StatementLine> lines = statement_lines(statement);
  // A sheet printer gets the statement as an A4 document, not the roll's strip in a corner.
  if (const QString printer = target_printer(printers, target); printers.prints_on_sheets(printer))
    return print_on_a4(lines, printers, printer, target.output_path);
  // The roll needs a paper width besides the printer's name, and both come from this choice.
  const RollPrinterChoice choice = choose_roll_printer(printers, target.printer);
  RollPage page(printers, choice.printer_name, choice.paper_width_mm,
                _(QStringLiteral("crm_statement_print_title")), target.output_path);
  for (const StatementLine& line : lines) {
    if (line.style == StatementLine::Style::Separator) {
      // Handled before draw_line, since a separator has no text or font of its own.
      page.draw_separator();
      continue;
    }
    page.draw_line(line.text,
                   font_of(line.style, page.font_title, page.font_bold, page.font_normal,
                           page.font_small),
                   line.centered ? page.center_flags : page.rtl_flags, line.height_mm);
  }
  page.finish();
}

// Wraps the loose values in a CustomerStatement and leaves the print target at its default.
void print_customer_statement(const QString& customer_name, const QString& customer_phone,
                              double total_debt, const std::vector<StatementRow>& rows,
                              PrinterSystem& printers) {
  print_customer_statement(CustomerStatement{customer_name, customer_phone, total_debt, rows},
                           printers);
}

}  // namespace pos::printing

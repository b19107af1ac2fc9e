#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

namespace {

QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

}  // namespace

std::vector<StatementLine> statement_lines(const CustomerStatement& statement) {
  using Style = StatementLine::Style;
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
  const RollPrinterChoice choice = choose_roll_printer(printers, target.printer);
  RollPage page(printers, choice.printer_name, choice.paper_width_mm,
                _(QStringLiteral("crm_statement_print_title")), target.output_path);
  for (const StatementLine& line : lines) {
    const Font* font = &page.font_normal;
    switch (line.style) {
      case StatementLine::Style::Separator:
        page.draw_separator();
        continue;
      case StatementLine::Style::Title:
        font = &page.font_title;
        break;
      case StatementLine::Style::Bold:
        font = &page.font_bold;
        break;
      case StatementLine::Style::Small:
        font = &page.font_small;
        break;
      case StatementLine::Style::Normal:
        break;
    }
    page.draw_line(line.text, *font, line.centered ? page.center_flags : page.rtl_flags,
                   line.height_mm);
  }
  page.finish();
}

void print_customer_statement(const QString& customer_name, const QString& customer_phone,
                              double total_debt, const std::vector<StatementRow>& rows,
                              PrinterSystem& printers) {
  print_customer_statement(CustomerStatement{customer_name, customer_phone, total_debt, rows},
                           printers);
}

}  // namespace pos::printing

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

namespace {

QString or_dash(const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; }

}  // namespace

void print_customer_statement(const QString& customer_name, const QString& customer_phone,
                              double total_debt, const std::vector<StatementRow>& rows,
                              PrinterSystem& printers) {
  const RollPrinterChoice choice = choose_roll_printer(printers);
  const QString store_name = get_setting(QStringLiteral("store_name"));
  RollPage page(printers, choice.printer_name, choice.paper_width_mm,
                _(QStringLiteral("crm_statement_print_title")));

  if (!store_name.isEmpty()) page.draw_line(store_name, page.font_title, page.center_flags, 7);
  page.draw_separator();
  page.draw_line(_(QStringLiteral("crm_statement_print_title")), page.font_bold, page.center_flags,
                 6);
  page.draw_line(_(QStringLiteral("crm_statement_customer_line"), {customer_name}),
                 page.font_normal, page.rtl_flags, 5);
  if (!customer_phone.isEmpty())
    page.draw_line(_(QStringLiteral("crm_statement_phone_line"), {customer_phone}),
                   page.font_normal, page.rtl_flags, 5);
  page.draw_separator();

  for (const StatementRow& row : rows) {
    page.draw_line(_(QStringLiteral("crm_statement_row_date_line"), {row.date}), page.font_small,
                   page.rtl_flags, 4);
    page.draw_line(_(QStringLiteral("crm_statement_row_amounts_line"),
                     {or_dash(row.total), or_dash(row.paid), or_dash(row.remaining)}),
                   page.font_normal, page.rtl_flags, 5);
  }
  page.draw_separator();
  page.draw_line(_(QStringLiteral("crm_statement_total_debt_line"), {format_currency(total_debt)}),
                 page.font_bold, page.rtl_flags, 6);
  page.draw_separator();
  page.finish();
}

}  // namespace pos::printing

#include "core/db.h"
#include "core/format.h"
#include "core/translator.h"
#include "printing/logic/receipt_printer.h"
#include "printing/logic/roll_page.h"

namespace pos::printing {

namespace {

// The history table shows nothing for an empty or zero amount; the statement shows "-".
QString amount_or_dash(const QVariantMap& row, const char* key) {
  const QVariant v = row.value(QString::fromLatin1(key));
  if (!v.isValid() || v.isNull()) return QStringLiteral("-");
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString();
    return s.isEmpty() ? QStringLiteral("-") : s;
  }
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (ok && d == 0.0) return QStringLiteral("-");
  return plain_text(v);
}

QVariantMap as_mapping(const QVariant& v) {
  if (v.typeId() != QMetaType::QVariantMap) throw PrintError("a statement row is not a mapping");
  return v.toMap();
}

}  // namespace

void print_customer_statement(const QString& customer_name, const QString& customer_phone,
                              double total_debt, const QVariantList& rows,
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

  for (const QVariant& row_value : rows) {
    const QVariantMap row = as_mapping(row_value);
    const QVariant date = row.value(QStringLiteral("date"));
    const QString date_text = date.isNull() ? QString() : plain_text(date);
    page.draw_line(_(QStringLiteral("crm_statement_row_date_line"), {date_text}), page.font_small,
                   page.rtl_flags, 4);
    page.draw_line(_(QStringLiteral("crm_statement_row_amounts_line"),
                     {amount_or_dash(row, "total"), amount_or_dash(row, "paid"),
                      amount_or_dash(row, "remaining")}),
                   page.font_normal, page.rtl_flags, 5);
  }
  page.draw_separator();
  page.draw_line(_(QStringLiteral("crm_statement_total_debt_line"), {format_currency(total_debt)}),
                 page.font_bold, page.rtl_flags, 6);
  page.draw_separator();
  page.finish();
}

}  // namespace pos::printing

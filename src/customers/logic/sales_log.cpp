#include "customers/logic/sales_log.h"

#include "core/display_translation.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translator.h"

namespace pos::customers {

Statement sales_log_query(const SalesLogFilter& filter, const std::optional<SalesLogCursor>& after,
                          int limit) {
  Statement st;
  st.sql = QStringLiteral(
      "SELECT id, date, customer_name, total_amount, paid_amount, customer_debt_after, "
      "device_type, created_by_name FROM sales_transactions WHERE 1=1");
  const QString from = filter.from_date.trimmed();
  const QString to = filter.to_date.trimmed();
  const QString customer = filter.customer.trimmed();
  const QString product = filter.product.trimmed();
  if (!from.isEmpty() && !to.isEmpty()) {
    st.sql += QStringLiteral(" AND date BETWEEN ? AND ?");
    // A later batch starts its walk of the date index where the last one stopped, not at the
    // period's end.
    st.params << from + QStringLiteral(" 00:00:00")
              << (after ? after->date : to + QStringLiteral(" 23:59:59"));
  }
  if (!customer.isEmpty()) {
    st.sql += QStringLiteral(" AND customer_name LIKE ?");
    st.params << QLatin1Char('%') + customer + QLatin1Char('%');
  }
  if (!product.isEmpty()) {
    st.sql += QStringLiteral(" AND items_detail LIKE ?");
    st.params << QLatin1Char('%') + product + QLatin1Char('%');
  }
  if (after) {
    // Row values walk the date index backwards from where the last batch stopped.
    st.sql += QStringLiteral(" AND (date, id) < (?, ?)");
    st.params << after->date << after->id;
  }
  st.sql += QStringLiteral(" ORDER BY date DESC, id DESC");
  if (limit > 0) {
    st.sql += QStringLiteral(" LIMIT ?");
    st.params << limit;
  }
  return st;
}

namespace {

// The device words, translated once per load rather than once per row.
struct DeviceLabels {
  QString computer = _(QStringLiteral("suppliers_device_computer"));
  QString phone = _(QStringLiteral("suppliers_device_phone"));

  QString of(const QString& device_type) const {
    if (device_type == QLatin1String("computer")) return computer;
    if (device_type == QLatin1String("phone")) return phone;
    return QStringLiteral("-");
  }
  QString user_cell(const QString& device_type, const QString& created_by_name) const {
    const QString label = of(device_type);
    if (label == QLatin1String("-") || created_by_name.isEmpty()) return label;
    // A default account's stored Arabic name is shown in the interface language.
    const QString name = translate_employee_name(created_by_name);
    QString text;
    text.reserve(label.size() + name.size() + 3);
    return text.append(label).append(QLatin1String("\n(")).append(name).append(QLatin1Char(')'));
  }
};

QString text_of(const db::RowCursor& r, int i) {
  const std::string_view v = r.utf8(i);
  return utf8_text(v);
}

}  // namespace

QString device_label(const QString& device_type) { return DeviceLabels().of(device_type); }

QString user_cell_text(const QString& device_type, const QString& created_by_name) {
  return DeviceLabels().user_cell(device_type, created_by_name);
}

std::vector<SalesLogRow> load_sales_log_rows(db::Connection& conn, const SalesLogFilter& filter,
                                             const std::optional<SalesLogCursor>& after,
                                             int limit) {
  const Statement st = sales_log_query(filter, after, limit);
  const DeviceLabels labels;
  // A log holds few devices and sellers: their texts and the user cell made from them are shared
  // down the batch.
  db::RepeatedTexts devices;
  db::RepeatedTexts sellers;
  QString last_device;
  QString last_seller;
  QString last_user;
  std::vector<SalesLogRow> out;
  if (limit > 0) out.reserve(static_cast<size_t>(limit));
  // Read straight from the statement: a row of variants per sale would cost more than the
  // reading itself.
  conn.each_row(st.sql, st.params, [&](const db::RowCursor& r) {
    SalesLogRow& s = out.emplace_back();
    s.id = r.integer(0);
    s.date = text_of(r, 1);
    s.customer_name = text_of(r, 2);
    s.total_amount = r.real(3);
    s.paid_amount = r.real(4);
    s.customer_debt_after = r.real(5);
    s.device_type = devices.text(r, 6);
    s.created_by_name = sellers.text(r, 7);
    if (out.size() == 1 || !s.device_type.isSharedWith(last_device) ||
        !s.created_by_name.isSharedWith(last_seller)) {
      last_device = s.device_type;
      last_seller = s.created_by_name;
      last_user = labels.user_cell(s.device_type, s.created_by_name);
    }
    s.user_text = last_user;
  });
  return out;
}

QString sales_log_cell(const SalesLogRow& row, const QString& key) {
  if (key == QLatin1String("user")) return row.user_text;
  if (key == QLatin1String("remaining")) return format_amount(row.customer_debt_after);
  if (key == QLatin1String("paid")) return format_amount(row.paid_amount);
  if (key == QLatin1String("total")) return format_amount(row.total_amount);
  // A customer stored under a name a built-in one shows is marked, apart from the walk-in sales.
  if (key == QLatin1String("customer")) return shown_customer_name(row.customer_name);
  if (key == QLatin1String("invoice_no")) return QLatin1Char('#') + QString::number(row.id);
  if (key == QLatin1String("datetime")) return row.date;
  return {};
}

bool remaining_is_red(const SalesLogRow& row) { return row.customer_debt_after > 0; }

SalesLogCells sales_log_cells(const SalesLogRow& row) {
  auto cell = [&row](const char* key) { return sales_log_cell(row, QString::fromLatin1(key)); };
  return {cell("user"),     cell("remaining"),  cell("paid"),     cell("total"),
          cell("customer"), cell("invoice_no"), cell("datetime"), remaining_is_red(row)};
}

}  // namespace pos::customers

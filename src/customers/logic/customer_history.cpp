/*
 * Rebuilds a customer's account as a dated list with a running balance, and prepares a single
 * stored sale for the pop-up and the printer. customer_history merges sales and payments into one
 * order and stamps each entry with the balance after it; statement() then only formats those
 * entries. sale_popup reads one sale, and popup_invoice_sale turns its result into an invoice. The
 * SQL written here only reads.
 */
#include "customers/logic/customer_history.h"

#include <algorithm>

#include "catalog/logic/product_catalog.h"
#include "core/display_translation.h"
#include "core/format.h"
#include "core/text.h"
#include "customers/accounts/logic/customer_debt.h"
#include "sales/logic/sale_details.h"
#include "sales/logic/sold_lines.h"

namespace pos::customers {

namespace {

// The word becomes the first part of an entry's key. There is no default case, so a compiler that
// checks switches can point out a kind added later.
QString kind_word(EntryKind kind) {
  switch (kind) {
    case EntryKind::Opening:
      return QStringLiteral("opening");
    case EntryKind::Sale:
      return QStringLiteral("sale");
    case EntryKind::Payment:
      break;
  }
  return QStringLiteral("payment");
}

// An absent amount prints as an empty cell, while a real 0 is still formatted as an amount.
QString amount_cell(const std::optional<double>& v) { return v ? format_amount(*v) : QString(); }

}  // namespace

// The last entry carries the closing balance, so this holds only while entries stay in the order
// customer_history gave them.
double CustomerHistory::balance() const { return entries.empty() ? 0.0 : entries.back().balance; }

printing::CustomerStatement CustomerHistory::statement() const {
  return {translate_customer_name(customer.name), customer.phone, balance(), statement_rows()};
}

std::vector<printing::StatementRow> CustomerHistory::statement_rows() const {
  std::vector<printing::StatementRow> rows;
  rows.reserve(entries.size());
  for (const HistoryEntry& e : entries) {
    // The last two values are flags: the opening row, and a row that does not count. The second is
    // the reverse of counted.
    rows.push_back({e.date, amount_cell(e.total), amount_cell(e.paid), format_amount(e.balance),
                    e.kind == EntryKind::Opening, !e.counted});
  }
  return rows;
}

// Gives nullopt when the customer does not load; a customer without any movements gets a history
// with no entries and a balance of 0.
std::optional<CustomerHistory> customer_history(db::Connection& conn, qint64 customer_id) {
  auto customer = load_customer(conn, customer_id);
  if (!customer) return std::nullopt;
  CustomerHistory h;
  h.customer = std::move(*customer);
  const double opening_debt = h.customer.opening_debt;

  struct Pending {
    HistoryEntry entry;
    double remaining = 0;  // what a sale adds
  };
  std::vector<Pending> pending;
  // Sales first, then payments: entries of equal stamps keep this order in the stable sort.
  for (const db::Row& s : conn.execute(
           QStringLiteral("SELECT id, date, total_amount, paid_amount, remaining_debt FROM "
                          "sales_transactions WHERE customer_name=? ORDER BY date ASC, id ASC"),
           {h.customer.name})) {
    Pending p;
    p.entry.id = s.integer(0);
    p.entry.sale_id = p.entry.id;
    p.entry.date = s.text(1);
    const double total = s.real(2);
    p.entry.paid = s.real(3);
    p.remaining = sale_adds_to_account(total, s.real(3), s.real(4));
    // A sales row with a total of 0 is money received without goods, so it is listed as a payment.
    // Its total stays unset, its remaining is ignored, and the balance loop treats it by its paid
    // amount. It keeps sale_id, unlike a row from customer_payments.
    if (total == 0) {
      p.entry.kind = EntryKind::Payment;
    } else {
      p.entry.kind = EntryKind::Sale;
      p.entry.total = total;
    }
    pending.push_back(std::move(p));
  }
  for (const db::Row& r : conn.execute(
           QStringLiteral("SELECT id, amount, date, %1 FROM customer_payments WHERE customer_id=? "
                          "ORDER BY date DESC, id DESC")
               .arg(QLatin1String(kCountedPayment)),
           {customer_id})) {
    Pending p;
    p.entry.kind = EntryKind::Payment;
    p.entry.id = r.integer(0);
    p.entry.paid = r.real(1);
    p.entry.date = r.text(2);
    // A payment that does not count is still listed, but leaves the balance as it was.
    p.entry.counted = r.integer(3) != 0;
    pending.push_back(std::move(p));
  }
  // Dates are compared as the stored text, so stamps have to be written in a form that sorts by
  // time. The sort must stay stable to keep equal stamps in the order they were added.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.entry.date < b.entry.date; });

  double balance = 0;
  int n = 0;
  // The opening debt has no sale behind it; it opens the account so the balance ends where a
  // recalculation would.
  if (opening_debt != 0) {
    HistoryEntry opening;
    opening.kind = EntryKind::Opening;
    opening.total = opening_debt;
    balance = opening_debt;
    opening.balance = balance;
    opening.key = QStringLiteral("opening_0_%1").arg(++n);
    h.entries.push_back(opening);
  }
  // An opening debt of 100, a sale adding 40 and a payment of 60 give balances of 100, 140 and 80;
  // an uncounted payment of 30 after them shows 80 again.
  for (Pending& p : pending) {
    if (p.entry.kind == EntryKind::Sale) {
      balance += p.remaining;
    } else if (p.entry.counted) {
      balance -= p.entry.paid.value_or(0);
    }
    p.entry.balance = balance;
    // The counter keeps keys unique: a zero-total sale and a payment can both be "payment_7", and
    // the running number tells them apart. After an opening entry, "opening_0_1", sale 12 becomes
    // "sale_12_2".
    p.entry.key = QStringLiteral("%1_%2_%3").arg(kind_word(p.entry.kind)).arg(p.entry.id).arg(++n);
    h.entries.push_back(std::move(p.entry));
  }
  return h;
}

std::optional<SalePopup> sale_popup(db::Connection& conn, qint64 sale_id) {
  const auto row = conn.fetch_one(
      QStringLiteral("SELECT id, items_detail, total_amount, paid_amount, remaining_debt, date, "
                     "customer_name, payment_method FROM sales_transactions WHERE id=?"),
      {sale_id});
  if (!row) return std::nullopt;
  SalePopup p;
  p.id = row->integer(0);
  p.total = row->real(2);
  p.paid = row->real(3);
  p.remaining = row->real(4);
  p.date = row->text(5);
  p.customer_name = row->text(6);
  p.payment_method = row->text(7);
  std::vector<catalog::LineKey> keys;
  for (const sales::SoldLine& line : sales::sold_lines(row->text(1))) {
    // A line with fewer than four fields is passed over, while one whose price or total is missing
    // ends the reading, so the lines before it are the ones shown.
    if (line.fields < 4) continue;
    if (!line.price || !line.total) break;
    p.lines.push_back({line.name, line.qty_text, *line.price, *line.total});
    keys.push_back({line.name, line.barcode});
  }
  // Shown and printed as the sales page's details show them.
  const QStringList shown = catalog::shown_line_names(conn, keys);
  // Relies on lines and keys having been filled together: the name at index i belongs to line i.
  for (size_t i = 0; i < p.lines.size(); ++i) p.lines[i].name = shown[static_cast<qsizetype>(i)];
  // Adds up what is left on sales of the same customer name with a strictly earlier date, so the
  // sale itself is not in it. COALESCE turns the sum over no rows into 0.
  p.previous_debt = conn.scalar(QStringLiteral("SELECT COALESCE(SUM(remaining_debt), 0) FROM "
                                               "sales_transactions WHERE customer_name=? AND "
                                               "date < ?"),
                                {p.customer_name, p.date})
                        .toDouble();
  return p;
}

printing::InvoiceSale popup_invoice_sale(db::Connection& conn, const SalePopup& sale) {
  printing::InvoiceSale out;
  out.id = QString::number(sale.id);
  out.date = sale.date;
  out.customer = printing::stored_invoice_customer(conn, sale.customer_name, sale.customer_name);
  const QVariant credit = conn.scalar(
      QStringLiteral("SELECT allow_credit FROM customers WHERE name=?"), {sale.customer_name});
  // Credit is refused only by a stored 0. A name with no customer row and a null setting both
  // count as allowed.
  const bool allow_credit = !credit.isValid() || credit.isNull() || credit.toInt() != 0;
  for (const PopupLine& line : sale.lines) {
    // A quantity that does not read as a number goes out as 0; the unit price and line total are
    // passed on unchanged, not worked out from it.
    out.lines.push_back({line.name, parse_number(line.quantity).value_or(0), line.unit_price,
                         line.line_total, QString()});
  }
  // Printed with the debts of the day the sale was made, as the till printed it; only a row that
  // cannot tell them falls back on the pop-up's own figures.
  const auto made = sales::load_sale_details(conn, sale.id);
  // Empty both when the sale's details do not load and when they load without usable totals, so
  // one fallback serves both. In that fallback the last figure, the new total debt, is 0 for a
  // customer without credit.
  const auto as_made = made ? made->totals_as_made() : std::nullopt;
  out.totals = as_made.value_or(printing::InvoiceTotals{
      sale.total, sale.paid, sale.previous_debt, allow_credit ? sale.new_total_debt() : 0.0});
  out.payment_label = sale.payment_method;
  return out;
}

}  // namespace pos::customers

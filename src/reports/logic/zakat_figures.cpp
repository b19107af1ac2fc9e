/*
 * Adds up the shop's wealth from database sums and works out the zakat due on it.
 * fetch_zakat_figures runs the queries one after another on the caller's connection, turns the
 * nisab setting into a number, and passes the lot to zakat_rule, which touches no database.
 */
#include "reports/logic/zakat_figures.h"

#include <stdexcept>

#include "core/text.h"

namespace pos::reports {

ZakatResult zakat_rule(double iv, double cd, double sd, double ca, double nisab) {
  ZakatResult r;
  r.hawl = ((iv + cd) - sd) + ca;
  // A hawl of exactly 2295000 against the default nisab gives 57375; anything lower gives 0.
  r.due = r.hawl >= nisab ? r.hawl * kZakatRate : 0.0;
  return r;
}

double nisab_from_setting(const QString& stored) {
  const QString text = stored.isEmpty() ? QString::fromLatin1(kDefaultNisab) : stored;
  const auto value = parse_number(text);
  if (!value) {
    throw std::runtime_error("could not convert zakat_nisab to a number: '" + text.toStdString() +
                             "'");
  }
  return *value;
}

ZakatFigures fetch_zakat_figures(db::Connection& conn) {
  ZakatFigures f;
  // SUM over no matching rows yields one row holding NULL, so an empty table is a normal case and
  // 0.0 is the default here.
  auto sum = [&](const QString& sql, const db::Params& params = {}) {
    const auto row = conn.fetch_one(sql, params);
    return row ? row->real(0, 0.0) : 0.0;
  };
  f.iv = sum(QStringLiteral("SELECT SUM(stock * price) FROM products"));
  // In SQL a NULL status compared with <> is not true, so without the IS NULL test customers with
  // no status would drop out of the sum.
  const auto customers =
      conn.fetch_one(QStringLiteral("SELECT SUM(debt), COUNT(*) FROM customers WHERE debt > 0 AND "
                                    "(debt_status IS NULL OR debt_status <> ?)"),
                     {QString::fromUtf8(kWrittenOffDebt)});
  if (customers) {
    f.cd = customers->real(0, 0.0);
    f.cwd = customers->integer(1, 0);
  }
  f.sd = sum(QStringLiteral("SELECT SUM(debt) FROM suppliers WHERE debt > 0"));
  db::Params cash;
  // The query below has five placeholders, one for each entry, so a new label needs a new mark
  // there.
  for (const char* v : kCashPaymentValues) cash << QString::fromUtf8(v);
  f.ca = sum(QStringLiteral("SELECT SUM(paid_amount) FROM sales_transactions "
                            "WHERE payment_method IN (?, ?, ?, ?, ?)"),
             cash);
  f.an = nisab_from_setting(
      get_setting(QStringLiteral("zakat_nisab"), QString::fromLatin1(kDefaultNisab)));
  const ZakatResult r = zakat_rule(f.iv, f.cd, f.sd, f.ca, f.an);
  f.ah = r.hawl;
  f.zd = r.due;
  return f;
}

std::optional<double> typed_cash(const QString& text) {
  if (text.isEmpty()) return 0.0;
  return parse_number(text);
}

}  // namespace pos::reports

/*
 * Splits a tax-included total into net amount, VAT and stamp duty by dividing both rates out of
 * it, with the rates read from the settings on each call.
 */
#include "printing/logic/tax_breakdown.h"

#include <QRegularExpression>
#include <cstdio>

#include "core/db.h"

namespace pos::printing {

namespace {

// Sign, digits with an optional point, optional exponent; blanks around it allowed.
double percent_fraction(const QString& key) {
  const QString text = get_setting(key, QStringLiteral("0")).trimmed();
  static const QRegularExpression number(
      QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
  // The whole text must be a number: "19%" and "19,5" both count as 0.
  if (text.isEmpty() || !number.match(text).hasMatch()) return 0.0;
  bool ok = false;
  const double v = text.toDouble(&ok);
  return ok ? v / 100.0 : 0.0;
}

}  // namespace

TaxBreakdown compute_tax_breakdown(const QVariant& total_ttc) {
  const double v = percent_fraction(QStringLiteral("vat_percentage"));
  const double s = percent_fraction(QStringLiteral("stamp_duty_percentage"));
  double t = 0.0;
  // A null total, or one that does not convert to a number, is worked as 0.
  if (total_ttc.isValid() && !total_ttc.isNull()) {
    bool ok = false;
    t = total_ttc.toDouble(&ok);
    if (!ok) t = 0.0;
  }
  // With 19 and 1 percent the divisor is 1.19 * 1.01 = 1.2019, so 1201.90 gives 1000 net, 190 VAT
  // and 11.90 stamp duty.
  const double divisor = (1 + v) * (1 + s);
  TaxBreakdown out;
  out.total_ht = divisor == 0.0 ? t : t / divisor;
  out.vat_amount = out.total_ht * v;
  out.timbre_amount = (out.total_ht + out.vat_amount) * s;
  out.vat_rate = v * 100;
  out.stamp_rate = s * 100;
  out.total_ttc = t;
  return out;
}

QString format_rate(double rate) {
  // printf rounds the exact binary value, ties to even.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", rate);
  return QString::fromLatin1(buf);
}

}  // namespace pos::printing

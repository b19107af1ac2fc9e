#pragma once
// The figures of a formal invoice, worked backwards from the paid total (taxes included).

#include <QVariant>

namespace pos::printing {

struct TaxBreakdown {
  double total_ht = 0;
  double vat_rate = 0;  // percent
  double vat_amount = 0;
  double stamp_rate = 0;  // percent
  double timbre_amount = 0;
  double total_ttc = 0;
};

// Rates from the settings vat_percentage and stamp_duty_percentage (a text that is not a plain
// decimal number counts as 0); stamp duty is charged on the amount including VAT. Unrounded.
TaxBreakdown compute_tax_breakdown(const QVariant& total_ttc);

// A percentage rate with no decimals, halves to the even neighbour ("18" for 18.5).
QString format_rate(double rate);

}  // namespace pos::printing

#pragma once
// The zakat figures of the whole shop, all time: stock at sale price, what customers owe (live
// debts only), what the shop owes its suppliers, the cash taken in cash sales, and the hawl and
// the zakat due against the nisab setting. Only reads; safe on a worker thread.

#include <QString>
#include <array>
#include <optional>

#include "core/db.h"

namespace pos::reports {

// The stored payment labels of a cash sale in every interface language.
inline constexpr std::array<const char*, 5> kCashPaymentValues = {"نقد", "نقدي", "Cash", "cash",
                                                                  "Espèces"};
// A customer debt the shop wrote off; it is not zakatable wealth.
inline constexpr const char* kWrittenOffDebt = "دين ميت";
inline constexpr const char* kDefaultNisab = "2295000";
inline constexpr double kZakatRate = 0.025;

struct ZakatFigures {
  double iv = 0;   // stock value at sale price
  double cd = 0;   // customer debts
  double sd = 0;   // supplier debts
  double ca = 0;   // cash of cash sales
  qint64 cwd = 0;  // customers with a debt
  double ah = 0;   // hawl
  double an = 0;   // nisab
  double zd = 0;   // zakat due
};

struct ZakatResult {
  double hawl = 0;
  double due = 0;
};
// hawl = ((stock + customers) - suppliers) + cash; due = hawl x 2.5 % once hawl reaches the
// nisab (equal counts), else 0.
ZakatResult zakat_rule(double iv, double cd, double sd, double ca, double nisab);

// The nisab setting as a number; an empty or missing setting gives the default. Throws
// std::runtime_error for a text that is not a number.
double nisab_from_setting(const QString& stored);

// Reads the four sums and the nisab. Throws on a failed read or a nisab that is not a number.
ZakatFigures fetch_zakat_figures(db::Connection& conn);

// The cash typed on the zakat page: empty is 0; otherwise a number by parse_number (Arabic-Indic
// digits, "." only); nullopt for anything else (a comma, letters, blanks only).
std::optional<double> typed_cash(const QString& text);

}  // namespace pos::reports

#include "sales/logic/sale_figures.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/text.h"
#include "sales/logic/remote_sales.h"

namespace pos::sales {

namespace {

// An amount as its column holds it: a number, or a text that reads as one; nullopt for anything
// else.
std::optional<double> amount_of(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
      return v.toDouble();
    case QMetaType::QString: {
      bool ok = false;
      const double d = v.toString().trimmed().toDouble(&ok);
      if (ok) return d;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<FiguresFault> amount_fault(const QVariant& v) {
  const std::optional<double> d = amount_of(v);
  if (!d || std::isnan(*d)) return FiguresFault::not_a_number;
  if (!amount_in_range(*d)) return FiguresFault::out_of_range;
  if (*d < 0) return FiguresFault::negative;
  return std::nullopt;
}

// The amount the sale would hold: the one given, else the stored one when it is a number.
std::optional<double> known(const std::optional<QVariant>& given, const QVariant& stored) {
  if (given) return amount_of(*given);
  const std::optional<double> d = amount_of(stored);
  return d && amount_in_range(*d) ? d : std::nullopt;
}

// Whether the remaining debt is the total less the paid amount, and 0 for an overpayment, in
// cents as a statement prints them (40.006 prints 40.01 beside a total of 40.00); false when
// one of them is not known.
bool adds_up(std::optional<double> total, std::optional<double> paid,
             std::optional<double> remaining) {
  // Adding 0 makes a -0 debt 0, which prints so.
  return total && paid && remaining &&
         format_fixed(*remaining + 0.0, 2) == format_fixed(std::max(0.0, *total - *paid), 2);
}

}  // namespace

std::optional<FiguresFault> figures_fault(const SaleFigures& figures, const StoredAmounts& stored) {
  const std::optional<QVariant>* amounts[] = {&figures.total_amount, &figures.paid_amount,
                                              &figures.remaining_debt};
  bool any = false;
  for (const std::optional<QVariant>* given : amounts) {
    if (!*given) continue;
    any = true;
    if (const auto fault = amount_fault(**given)) return fault;
  }
  if (!any) return std::nullopt;
  const bool whole = figures.total_amount && figures.paid_amount && figures.remaining_debt;
  // A sale kept from before that does not add up itself is no measure for a part of its
  // figures.
  if (!whole && !adds_up(known({}, stored.total_amount), known({}, stored.paid_amount),
                         known({}, stored.remaining_debt)))
    return std::nullopt;
  if (!adds_up(known(figures.total_amount, stored.total_amount),
               known(figures.paid_amount, stored.paid_amount),
               known(figures.remaining_debt, stored.remaining_debt)))
    return FiguresFault::do_not_add_up;
  return std::nullopt;
}

bool write_sale_figures(db::Connection& conn, qint64 id, const SaleFigures& figures,
                        FiguresFrom from) {
  StoredAmounts stored;
  if (!figures.total_amount || !figures.paid_amount || !figures.remaining_debt) {
    // Only what the figures leave out is read: a correction gives all three.
    if (const auto row = conn.fetch_one(QStringLiteral("SELECT total_amount, paid_amount, "
                                                       "remaining_debt FROM sales_transactions "
                                                       "WHERE id = ?"),
                                        {id}))
      stored = {(*row)[0], (*row)[1], (*row)[2]};
  }
  if (figures_fault(figures, stored)) return false;
  QStringList sets, differs;
  db::Params params, differs_params;
  const std::pair<const char*, const std::optional<QVariant>*> columns[] = {
      {"total_amount", &figures.total_amount},     {"paid_amount", &figures.paid_amount},
      {"remaining_debt", &figures.remaining_debt}, {"items_detail", &figures.items_detail},
      {"payment_method", &figures.payment_method}, {"due_date", &figures.due_date}};
  for (const auto& [column, value] : columns) {
    if (!*value) continue;
    sets << QLatin1String(column) + QStringLiteral(" = ?");
    params << **value;
    differs << QLatin1String(column) + QStringLiteral(" IS NOT ?");
    differs_params << **value;
  }
  if (sets.isEmpty()) return false;
  if (figures.remaining_debt) {
    // The right-hand side reads the row as it was.
    sets << QStringLiteral(
        "customer_debt_after = CASE WHEN customer_debt_after IS NULL THEN NULL ELSE "
        "customer_debt_after + (COALESCE(?, 0) - COALESCE(remaining_debt, 0)) END");
    params << *figures.remaining_debt;
  }
  QString where = QStringLiteral(" WHERE id = ?");
  params << id;
  if (from == FiguresFrom::correction) {
    sets << QStringLiteral("is_synced = 0");
  } else {
    where += QStringLiteral(" AND ") + kSyncedSale + QStringLiteral(" AND (") +
             differs.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    params << differs_params;
  }
  conn.execute(
      QStringLiteral("UPDATE sales_transactions SET ") + sets.join(QStringLiteral(", ")) + where,
      params);
  return conn.changes() > 0;
}

}  // namespace pos::sales

#pragma once
// The dashboard's figures for one period: sales, their payments and lines, the best employee,
// returns, the supplier ledger and expenses. Only reads; safe on a worker thread with a
// connection of its own.

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/db.h"
#include "reports/logic/report_period.h"

namespace pos::reports {

using ConnectionFactory = std::function<db::Connection()>;
// Steps done out of all steps; called on the worker thread.
using ProgressFn = std::function<void(int done, int total)>;

// The name shown when the best employee's row no longer exists.
inline constexpr const char* kMissingEmployeeName = "موظف";

struct ProductSales {
  QString name;
  double quantity = 0;
  double revenue = 0;
  bool operator==(const ProductSales&) const = default;
};

// The dashboard record; the short keys are those the screen has always used.
struct DashboardData {
  double total_sales = 0;         // ts
  qint64 total_bills = 0;         // tb
  double total_sold_items = 0;    // tsi
  double cash_sales = 0;          // cs
  double card_sales = 0;          // cds
  double credit_sales = 0;        // crs: remaining debt of every sale
  std::vector<ProductSales> top;  // top: at most five, highest revenue first
  QString employee_name = "-";    // en
  double employee_sales = 0;      // es
  double total_returns = 0;       // tr
  double total_purchases = 0;     // tp
  qint64 purchase_bills = 0;      // pb
  double purchased_items = 0;     // pi
  double purchase_returns = 0;    // pr
  double purchase_cash = 0;       // pc
  double purchase_card = 0;       // pcd
  double purchase_credit = 0;     // pcr = tp - pc - pcd - ps, may be negative
  double purchase_split = 0;      // ps: always 0
  double total_expenses = 0;      // te
  QDateTime now;                  // now: when the period was read
  // The database error that cut the gathering short; the figures before it are kept.
  std::optional<QString> error;

  // Sales net of returns, less purchases net of returned purchases, less expenses.
  double net_profit() const;
};

// Gathers every figure of `period` on one connection from `connect`. Never throws: a database
// error ends the gathering where it happened, prints "Dashboard Data Error: " and the error on
// the console and is kept in `error`. `progress`, when given, hears each finished step.
DashboardData fetch_dashboard_data(const ConnectionFactory& connect, const ReportPeriod& period,
                                   const ProgressFn& progress = {});

}  // namespace pos::reports

// A sale's amounts are checked once, before any is written: numbers from 0 to the amount cap,
// the remaining debt the total less what was paid (0 for an overpayment), in cents as printed.
#include "sales/logic/sale_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos::sales {
namespace {

using Fault = std::optional<FiguresFault>;
using Given = std::optional<QVariant>;

struct FiguresCase {
  const char* what;
  Given total, paid, remaining;
  StoredAmounts stored;
  Fault fault;
};

const StoredAmounts kSound{40.0, 0.0, 40.0};

TEST(SaleFiguresCheck, AmountsAreNumbersInRangeThatAddUp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const FiguresCase cases[] = {
      {"a credit sale", 40.0, 0.0, 40.0, {}, {}},
      {"part paid", 40.0, 10.1, 29.9, {}, {}},
      {"paid above the total", 40.0, 50.0, 0.0, {}, {}},
      {"within a cent", 0.3, 0.1, 0.2, {}, {}},
      {"a text that reads as a number", QString(" 40 "), 0.0, 40.0, {}, {}},
      {"NaN", nan, 0.0, 40.0, {}, FiguresFault::not_a_number},
      {"no value", 40.0, QVariant(), 40.0, {}, FiguresFault::not_a_number},
      {"a text", QString("forty"), 0.0, 40.0, {}, FiguresFault::not_a_number},
      {"infinite", inf, 0.0, 40.0, {}, FiguresFault::out_of_range},
      {"1e308", 1e308, 0.0, 1e308, {}, FiguresFault::out_of_range},
      {"a negative total", -1000.0, 0.0, 0.0, {}, FiguresFault::negative},
      {"a negative payment", 40.0, -5.0, 45.0, {}, FiguresFault::negative},
      {"a debt larger than the sale", 40.0, 0.0, 4000.0, {}, FiguresFault::do_not_add_up},
      {"a debt left by an overpayment", 40.0, 50.0, 10.0, {}, FiguresFault::do_not_add_up},
      {"two cents off", 40.0, 0.0, 40.02, {}, FiguresFault::do_not_add_up},
      // As a statement prints them, in cents: 40.004 prints 40.00, 40.006 prints 40.01.
      {"mills that print as the total", 40.0, 0.0, 40.004, {}, {}},
      {"mills that print a cent over", 40.0, 0.0, 40.006, {}, FiguresFault::do_not_add_up},
      {"mills that print a cent under", 40.0, 0.0, 39.994, {}, FiguresFault::do_not_add_up},
      {"a debt of -0 after a whole payment", 40.0, 40.0, -0.0, {}, {}},
      // Some left out: over what the sale holds.
      {"the debt alone", {}, {}, 4000.0, kSound, FiguresFault::do_not_add_up},
      {"the total alone", 400.0, {}, {}, kSound, FiguresFault::do_not_add_up},
      {"the total and debt", 30.0, {}, 30.0, kSound, {}},
      {"over a sale that never added up", 100.0, {}, {}, {100.0, 0.0, 0.0}, {}},
      {"over a sale without a debt stored", 30.0, {}, {}, {40.0, 0.0, {}}, {}},
      {"a negative one alone", {}, -5.0, {}, kSound, FiguresFault::negative},
      {"none given", {}, {}, {}, {-1.0, 0.0, 7.0}, {}},
  };
  for (const FiguresCase& c : cases)
    EXPECT_EQ(figures_fault({c.total, c.paid, c.remaining, {}, {}, {}}, c.stored), c.fault)
        << c.what;
}

// Whoever writes them, figures that do not stand leave the sale as it was: its amounts, its
// record of the debt after it and its sync mark.
TEST(SaleFiguresWrite, FiguresThatDoNotStandAreNeverWritten) {
  test::TempProgramDir dir;
  auto conn = connect_db();
  conn.execute(
      "INSERT INTO sales_transactions (id, customer_name, total_amount, paid_amount, "
      "remaining_debt, customer_debt_after, is_synced) VALUES (1, 'Karim', 40, 0, 40, 140, 1)");
  const auto row = [&] {
    return conn
        .fetch_one(
            "SELECT total_amount, paid_amount, remaining_debt, customer_debt_after, "
            "is_synced FROM sales_transactions WHERE id = 1")
        ->values();
  };
  const QVariantList before = row();
  const SaleFigures odd[] = {{40.0, 0.0, 4000.0, {}, {}, {}},
                             {-1000.0, 0.0, 0.0, {}, {}, {}},
                             {{}, {}, 4000.0, {}, {}, {}}};
  for (const FiguresFrom from : {FiguresFrom::service, FiguresFrom::correction})
    for (const SaleFigures& figures : odd) {
      EXPECT_FALSE(write_sale_figures(conn, 1, figures, from));
      EXPECT_EQ(row(), before);
    }
  EXPECT_TRUE(write_sale_figures(conn, 1, {40.0, 10.0, 30.0, {}, {}, {}}, FiguresFrom::service));
  EXPECT_EQ(row(), (QVariantList{40.0, 10.0, 30.0, 130.0, 1}));
}

}  // namespace
}  // namespace pos::sales

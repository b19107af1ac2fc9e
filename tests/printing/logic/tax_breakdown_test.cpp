// The tax split worked backwards from a paid total.
#include "printing/logic/tax_breakdown.h"

#include "printing_fixture.h"

namespace pos::test {
namespace {

using printing::compute_tax_breakdown;
using printing::format_rate;

class TaxBreakdownTest : public PrintingTest {};

TEST_F(TaxBreakdownTest, WorkedExamples) {
  struct Case {
    const char* vat;
    const char* stamp;
    QVariant total;
    double ht, vat_amount, timbre, vat_rate, stamp_rate, ttc;
  };
  const Case cases[] = {
      {"19", "1", 120.19, 100.00, 19.00, 1.19, 19.0, 1.0, 120.19},
      {"19", "0", 119.0, 100.00, 19.00, 0.00, 19.0, 0.0, 119.0},
      {"0", "0", 500.0, 500.00, 0.00, 0.00, 0.0, 0.0, 500.0},
      {"19", "1", 100.0, 83.20, 15.81, 0.99, 19.0, 1.0, 100.0},
      // Missing total: zero amounts, the rates still reported.
      {"19", "1", QVariant(), 0, 0, 0, 19.0, 1.0, 0},
      // Decimal comma and a percent sign are not numbers; blanks around a number are fine.
      {"19,5", " 1 ", 101.0, 100.0, 0, 1.0, 0.0, 1.0, 101.0},
      {" 19.5 ", "abc", 119.5, 100.0, 19.5, 0, 19.5, 0.0, 119.5},
      {"19%", "", 50.0, 50.0, 0, 0, 0.0, 0.0, 50.0},
      // -100 % makes the divisor zero: the total is kept as the net amount.
      {"-100", "1", 80.0, 80.0, -80.0, 0, -100.0, 1.0, 80.0},
      {"19", "0", -119.0, -100.0, -19.0, 0, 19.0, 0.0, -119.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.vat) + " / " + c.stamp + " / " + c.total.toString().toStdString());
    set_setting("vat_percentage", c.vat);
    set_setting("stamp_duty_percentage", c.stamp);
    const auto t = compute_tax_breakdown(c.total);
    EXPECT_NEAR(t.total_ht, c.ht, 0.005);
    EXPECT_NEAR(t.vat_amount, c.vat_amount, 0.005);
    EXPECT_NEAR(t.timbre_amount, c.timbre, 0.005);
    EXPECT_DOUBLE_EQ(t.vat_rate, c.vat_rate);
    EXPECT_DOUBLE_EQ(t.stamp_rate, c.stamp_rate);
    EXPECT_DOUBLE_EQ(t.total_ttc, c.ttc);
    if (c.vat_rate != -100.0) {
      EXPECT_NEAR(t.total_ht + t.vat_amount + t.timbre_amount, c.ttc, 1e-9);
    }
  }
}

TEST_F(TaxBreakdownTest, SettingsDefaultToNoTax) {
  const auto t = compute_tax_breakdown(250.0);
  EXPECT_DOUBLE_EQ(t.total_ht, 250.0);
  EXPECT_DOUBLE_EQ(t.vat_amount, 0.0);
  EXPECT_DOUBLE_EQ(t.timbre_amount, 0.0);
  EXPECT_DOUBLE_EQ(t.vat_rate, 0.0);
}

TEST(TaxRateText, RoundsHalvesToEven) {
  const std::pair<double, const char*> cases[] = {
      {19.0, "19"}, {18.5, "18"},  {19.5, "20"},  {0.5, "0"}, {1.5, "2"},
      {2.5, "2"},   {18.49, "18"}, {18.51, "19"}, {0.0, "0"}, {100.0, "100"}};
  for (const auto& [rate, text] : cases) EXPECT_EQ(format_rate(rate), text) << rate;
}

}  // namespace
}  // namespace pos::test

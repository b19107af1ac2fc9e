// The cart as data: merging by barcode, the total and the paid field that follows it, the unit
// a line name carries, the pieces a line moves, and the stored line text.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "core/text.h"
#include "sales/logic/cart.h"

namespace pos::sales {
namespace {

const QString kCarton = QStringLiteral("كرتون");

// Money texts are written from the exact value of a double, rounded half to even: the same
// characters as the exact printer for hundredths and the values around them, halves of a
// hundredth, both signs, zero, and the largest amounts.
TEST(CartLinesTest, TwoDecimalsWritesTheExactValueRounded) {
  const auto exact = [](double v) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return QString::fromLatin1(buf, res.ptr - buf);
  };
  std::vector<double> values = {0.0,   -0.0,  0.001,  -0.001, 0.004999, 0.005,
                                0.015, 0.025, 0.125,  -0.125, 2.675,    1.005,
                                12.5,  19.99, 0.1,    0.29,   1e12,     9999999999999.99,
                                1e13,  -1e13, 1.5e15, 1e300,  5e-324,   123456789.125};
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> cents(-1'000'000'000'000'000LL, 1'000'000'000'000'000LL);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  for (int i = 0; i < 20000; ++i) {
    const double v = double(cents(random) % 100'000'000) / 100.0;
    values.insert(values.end(), {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300), v + 0.005,
                                 double(cents(random)) / 100.0, any(random)});
  }
  for (double v : values) EXPECT_EQ(two_decimals(v), exact(v)) << v;
}

TEST(CartLinesTest, MergesOnlyIntoTheRowWithTheSameBarcode) {
  const QList<CartLine> rows = {
      cart_line("Soda", 1.0, 100.00, "111"),
      cart_line("Bread", 2.0, 20.00, "222"),
      cart_line("Loose", 1.0, 5.00, ""),
  };
  struct Case {
    QString name;
    double qty;
    double price;
    QString barcode;
    int row;
    CartLine line;
  };
  const Case cases[] = {
      // The new name and price win for the whole merged quantity.
      {"Soda 2", 2.0, 90.0, "111", 0, cart_line("Soda 2", 3.0, 90.00, "111")},
      {"Soda (" + kCarton + ")", 1.0, 1000.0, "111", 0,
       cart_line("Soda (" + kCarton + ")", 2.0, 1000.00, "111")},
      {"Milk", 1.5, 10.5, "333", -1, cart_line("Milk", 1.5, 10.50, "333")},
      // Two lines without a barcode are the same line.
      {"Other", 1.0, 7.0, "", 2, cart_line("Other", 2.0, 7.00, "")},
      {"Price 1200", 1.0, 1200.0, "444", -1, cart_line("Price 1200", 1.0, 1200.00, "444")},
  };
  for (const Case& c : cases) {
    const CartPlacement placed =
        place_cart_line(rows, cart_line(c.name, c.qty, c.price, c.barcode));
    EXPECT_EQ(placed.row, c.row) << c.name.toStdString();
    EXPECT_EQ(placed.line, c.line) << c.name.toStdString();
    EXPECT_EQ(placed.line.total_text(), two_decimals(c.line.quantity * c.price));
  }
}

TEST(CartLinesTest, TotalIsTheSumOfTheShownLineTotals) {
  EXPECT_DOUBLE_EQ(cart_total({}), 0.0);
  // 0.335 shows as 0.34 on each line: the total is 0.68, not the exact sum 0.67.
  EXPECT_DOUBLE_EQ(cart_total({cart_line("a", 1.0, 0.335, "1"), cart_line("b", 1.0, 0.335, "2")}),
                   0.68);
}

TEST(CartLinesTest, PaidFieldFollowsTheTotalUntilTheCashierTypesAnAmount) {
  struct Case {
    QString paid;
    std::optional<double> last_total;
    double total;
    std::optional<QString> expected;
  };
  const Case cases[] = {
      {"", std::nullopt, 100, "100.00"},  {"0", 100.0, 120, "120.00"},
      {"100.00", 100.0, 120, "120.00"},   {"abc", 100.0, 120, "120.00"},
      {" 50 ", 100.0, 120, std::nullopt}, {"50", std::nullopt, 120, std::nullopt},
      {"١٠٠", 100.0, 120, "120.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(followed_paid_text(c.paid, c.last_total, c.total), c.expected)
        << c.paid.toStdString();
  }
}

TEST(CartLinesTest, LineNameCarriesItsUnit) {
  struct Case {
    QString raw;
    QString product;
    QString unit;
  };
  const Case cases[] = {
      {"Soda", "Soda", "قطعة"},     {"Soda (" + kCarton + ")", "Soda", kCarton},
      {"A (b) (c)", "A", "b) (c"},  {"Soda (box) extra", "Soda (box) extra", "قطعة"},
      {"  Soda  ", "Soda", "قطعة"},
  };
  for (const Case& c : cases) {
    const LineUnit split = split_line_name(c.raw);
    EXPECT_EQ(split.product_name, c.product) << c.raw.toStdString();
    EXPECT_EQ(split.unit, c.unit) << c.raw.toStdString();
  }
  EXPECT_EQ(line_name("Soda", "قطعة"), "Soda");
  EXPECT_EQ(line_name("Soda", kCarton), "Soda (" + kCarton + ")");
}

TEST(CartLinesTest, LineKeepsItsShownNameExactly) {
  struct Case {
    QString shown;
    QString name;
    QString unit;
  };
  const Case cases[] = {
      {"Soda (" + kCarton + ")", "Soda", kCarton},
      {"Juice (1L)", "Juice", "1L"},
      // Names the split would not give back stay whole, as piece lines.
      {"Soda (قطعة)", "Soda (قطعة)", "قطعة"},
      {"Soda  (" + kCarton + ")", "Soda  (" + kCarton + ")", "قطعة"},
      {" Soda", " Soda", "قطعة"},
  };
  for (const Case& c : cases) {
    const CartLine line = cart_line(c.shown, 1.0, 1.0, "1");
    EXPECT_EQ(line.name, c.name) << c.shown.toStdString();
    EXPECT_EQ(line.unit, c.unit) << c.shown.toStdString();
    EXPECT_EQ(line.line_name(), c.shown);
  }
}

TEST(CartLinesTest, StepsChargeTheShownPriceAndStopAtZero) {
  const CartLine line = cart_line("Soda", 2.0, 90.005, "111");
  EXPECT_EQ(line.total_text(), "180.01");
  const auto up = stepped_cart_line(line, 1);
  ASSERT_TRUE(up);
  EXPECT_DOUBLE_EQ(up->quantity, 3.0);
  EXPECT_EQ(up->price_text(), "90.00");
  EXPECT_EQ(up->total_text(), "270.00");
  EXPECT_EQ(up->barcode, "111");
  ASSERT_TRUE(stepped_cart_line(cart_line("Soda", 1.5, 1.0, "1"), -1));
  EXPECT_FALSE(stepped_cart_line(cart_line("Soda", 1.0, 1.0, "1"), -1));
}

TEST(CartLinesTest, StockFactorConvertsCartonLinesToPieces) {
  struct Case {
    QString line;
    QStringList names;
    QString unit;
    double factor;
  };
  const Case cases[] = {
      {"Soda", {"Soda"}, kCarton + "|12", 1},
      {"Soda (" + kCarton + ")", {"Soda"}, kCarton + "|12", 12},
      {"Soda (pack)", {"Soda"}, "pack|6", 6},
      // A name that itself ends in parentheses is a piece line.
      {"Juice (1L)", {"Juice (1L)"}, kCarton + "|6", 1},
      {"Soda (" + kCarton + ")", {"Soda"}, "قطعة|1", 1},
      {"Soda (" + kCarton + ")", {"Soda"}, "قطعة", 1},
      {"Soda (" + kCarton + ")", {"Soda"}, kCarton + "|abc", 1},
      {"Soda (" + kCarton + ")", {"Soda"}, kCarton + "|0", 1},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(stock_factor(c.line, c.names, c.unit), c.factor) << c.line.toStdString();
  }
}

TEST(CartLinesTest, ItemsDetailAlwaysSplitsBack) {
  const QList<CartLine> rows = {
      cart_line("Soda (" + kCarton + ")", 2.0, 90.00, "111"),
      cart_line("Flexy 0555", 1.0, 100.00, "FLEXY-0555-20260101120000"),
      cart_line("A#1 | B", 0.25, 4.00, "333"),
      cart_line("Loose", 1.5, 2.00, ""),
  };
  const QString text = items_detail_text(rows);
  // A top-up line keeps its whole quantity "1"; the others write theirs as stored numbers.
  EXPECT_TRUE(text.startsWith("Soda (" + kCarton + ")#2.0#90.00#180.00#111 | Flexy 0555#1#"));
  EXPECT_TRUE(text.endsWith(" | A\\#1 \\| B#0.25#4.00#1.00#333 | Loose#1.5#2.00#3.00#"));
  const QList<QStringList> records = split_line_records(text);
  ASSERT_EQ(records.size(), 4);
  EXPECT_EQ(records[2], (QStringList{"A#1 | B", "0.25", "4.00", "1.00", "333"}));
  EXPECT_EQ(records[3], (QStringList{"Loose", "1.5", "2.00", "3.00", ""}));
}

// The text is written field by field: it must be exactly the line records of each line's
// name, quantity, price, total and barcode.
TEST(CartLinesTest, ItemsDetailIsTheLineRecordsOfEachLinesFields) {
  const double inf = std::numeric_limits<double>::infinity();
  const QList<CartLine> rows = {
      {"Soda", kCarton, 2.0, 90.0, "111"},     {"A#1 | B\\", "pack|#\\", 0.25, 4.005, "3#3|\\"},
      {"Tea", "قطعة", 1e-3, 1e13 + 0.125, ""}, {"Flexy 0555", "قطعة", 3.0, 100.0, "FLEXY-0555"},
      {"Odd", "قطعة", 2.5, inf, "9"},          {"Void", "", -1.0, -0.004, "x"},
  };
  QList<QStringList> fields;
  for (const CartLine& line : rows) {
    const QString qty = line.barcode.startsWith("FLEXY-") ? QString::number(qint64(line.quantity))
                                                          : number_text(line.quantity);
    fields << QStringList{line.line_name(), qty, line.price_text(), line.total_text(),
                          line.barcode};
  }
  EXPECT_EQ(items_detail_text(rows), join_line_records(fields));
  EXPECT_EQ(items_detail_text({}), "");
}

}  // namespace
}  // namespace pos::sales

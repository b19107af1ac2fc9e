// The cart as data: merging by barcode, the total and the paid field that follows it, the unit
// a line name carries, the pieces a line moves, and the stored line text.
#include <gtest/gtest.h>

#include "sales/cart.h"
#include "sales_fixture.h"

namespace pos::sales {
namespace {

// The stored name of the carton. A line name carries it in parentheses, and a product's unit text
// puts it before the piece count, as in "كرتون|12".
const QString kCarton = QStringLiteral("كرتون");

TEST(CartLinesTest, MergesOnlyIntoTheRowWithTheSameBarcode) {
  const QList<CartRow> rows = {
      {"Soda", 1.0, "100.00", "100.00", "111"},
      {"Bread", 2.0, "20.00", "40.00", "222"},
      {"Loose", 1.0, "5.00", "5.00", ""},
  };
  // A row of -1 means that no row matches and a new one is needed; values is then the new row,
  // otherwise the full replacement for the matching one.
  struct Case {
    QString name;
    double qty;
    double price;
    QString barcode;
    int row;
    CartRow values;
  };
  // First case: 1 + 2 = 3 at the new price of 90.00 gives 270.00, and the old 100.00 is dropped.
  // The second case shows that the barcode alone decides: a carton line merges with the piece line
  // and takes over its name.
  const Case cases[] = {
      // The new name and price win for the whole merged quantity.
      {"Soda 2", 2.0, 90.0, "111", 0, {"Soda 2", 3.0, "90.00", "270.00", "111"}},
      {"Soda (" + kCarton + ")",
       1.0,
       1000.0,
       "111",
       0,
       {"Soda (" + kCarton + ")", 2.0, "1000.00", "2000.00", "111"}},
      {"Milk", 1.5, 10.5, "333", -1, {"Milk", 1.5, "10.50", "15.75", "333"}},
      // Two lines without a barcode are the same line.
      {"Other", 1.0, 7.0, "", 2, {"Other", 2.0, "7.00", "14.00", ""}},
      {"Price 1200", 1.0, 1200.0, "444", -1, {"Price 1200", 1.0, "1200.00", "1200.00", "444"}},
  };
  for (const Case& c : cases) {
    const CartPlacement placed = place_cart_line(rows, c.name, c.qty, c.price, c.barcode);
    EXPECT_EQ(placed.row, c.row) << c.name.toStdString();
    EXPECT_EQ(placed.values, c.values) << c.name.toStdString();
  }
}

TEST(CartLinesTest, TotalIsTheSumOfTheShownLineTotals) {
  EXPECT_DOUBLE_EQ(cart_total({}), 0.0);
  // The second line shows 0.67 for 2 × 0.33, and 0.33 + 0.67 = 1.00. Multiplying the prices again
  // would give 0.99, which differs from what the rows show.
  EXPECT_DOUBLE_EQ(cart_total({{"a", 1.0, "0.33", "0.33", "1"}, {"b", 2.0, "0.33", "0.67", "2"}}),
                   1.0);
}

TEST(CartLinesTest, PaidFieldFollowsTheTotalUntilTheCashierTypesAnAmount) {
  // No last_total means that no earlier total is known. No expected text means that the field is
  // left alone.
  struct Case {
    QString paid;
    std::optional<double> last_total;
    double total;
    std::optional<QString> expected;
  };
  // An empty, zero or unreadable field follows the total, and so does one still equal to the last
  // total: 100.00 becomes 120.00. A typed 50 differs from that total and stays, with blanks around
  // it or without a last total.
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
  // The unit runs from the first " (" to a closing parenthesis at the very end, so "A (b) (c)"
  // yields "b) (c". Text after the parenthesis makes the whole string the product, sold by the
  // piece.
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
  // The way back: a piece line gets no suffix, any other unit is added in parentheses.
  EXPECT_EQ(line_name("Soda", "قطعة"), "Soda");
  EXPECT_EQ(line_name("Soda", kCarton), "Soda (" + kCarton + ")");
}

TEST(CartLinesTest, StockFactorConvertsCartonLinesToPieces) {
  struct Case {
    QString line;
    QStringList names;
    QString unit;
    double factor;
  };
  // The count after the bar applies only if the line's unit is the product's own. A missing,
  // unreadable or zero count gives 1, so a line never moves 0 pieces.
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
  // The quantity keeps its number type: 2.0 is written "2.0" and the integer 1 is written "1".
  const QList<CartRow> rows = {
      {"Soda (" + kCarton + ")", 2.0, "90.00", "180.00", "111"},
      {"Flexy 0555", 1, "100.00", "100.00", "FLEXY-0555-20260101120000"},
      {"A#1 | B", 0.25, "4.00", "1.00", "333"},
      {"Loose", 1.5, "2.00", "3.00", QVariant()},
  };
  const QString text = items_detail_text(rows);
  EXPECT_TRUE(text.startsWith("Soda (" + kCarton + ")#2.0#90.00#180.00#111 | Flexy 0555#1#"));
  const QStringList records = text.split(" | ");
  // The third name contains " | " itself; left as it is, it would make five records out of four
  // rows.
  ASSERT_EQ(records.size(), 4);
  // Both separators inside a name are stored as their full-width forms, so splitting on the plain
  // ones stays exact.
  EXPECT_EQ(records[2], QString::fromUtf8("A＃1 ｜ B#0.25#4.00#1.00#333"));
  // A missing barcode still leaves its "#", which keeps the fields at five.
  EXPECT_EQ(records[3], "Loose#1.5#2.00#3.00#");
  for (const QString& r : records) EXPECT_EQ(r.split('#').size(), 5) << r.toStdString();
}

}  // namespace
}  // namespace pos::sales

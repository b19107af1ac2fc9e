/*
 * Pins down how recognized text becomes invoice items and how word boxes become rows of text. Two
 * tables feed parameterized tests, with one line or one set of words per case, and separate tests
 * cover whole texts and malformed input. The expected values are exact, so a change to a parsing
 * or grouping rule shows up as a named failing case.
 */
#include "inventory/ocr/logic/ocr_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pos::inventory::ocr {
namespace {

// The unit handed to the parser as its default. An item gets it when the line names no unit of its
// own.
const QString kUnit = QStringLiteral("Unit");

// With `item` false the remaining fields are ignored, so such cases leave them at their defaults.
struct LineCase {
  const char* line;
  bool item;
  const char* name = "";
  double quantity = 0;
  const char* unit = "Unit";
  double unit_price = 0;
  double total = 0;
};

class ParseLineCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(ParseLineCases, ReadsNameQuantityUnitPriceAndTotal) {
  const LineCase& c = GetParam();
  const auto item = parse_ocr_line(QString::fromUtf8(c.line), kUnit);
  // Has to stop the test on a mismatch, since the code below dereferences the item.
  ASSERT_EQ(item.has_value(), c.item) << c.line;
  if (!item) return;
  EXPECT_EQ(*item, (OcrItem{QString::fromUtf8(c.name), c.quantity, QString::fromUtf8(c.unit),
                            c.unit_price, c.total}))
      << c.line << " -> " << item->name.toStdString() << " " << item->quantity << " "
      << item->unit.toStdString() << " " << item->unit_price << " " << item->total;
}

// The last two numbers are unit price and total, and the one before them is the quantity: "Sugar 5
// 1 2 150 300" gives 2, 150 and 300. With two numbers only, the quantity is 1. The printed total
// is kept even when it disagrees, as with 999 for 2 times 150. A comma is read as the decimal
// sign, so "1,250" is 1.25. A line that starts with a number or has a quantity of 0 is no item.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseLineCases,
    ::testing::Values(LineCase{"Sugar 2 150 300", true, "Sugar", 2, "Unit", 150, 300},
                      LineCase{"Sugar 150 300", true, "Sugar", 1, "Unit", 150, 300},
                      LineCase{"Sugar 5 1 2 150 300", true, "Sugar", 2, "Unit", 150, 300},
                      LineCase{"Sugar 2 150 999", true, "Sugar", 2, "Unit", 150, 999},
                      LineCase{"1 Sugar 2 150 300", false},
                      LineCase{"Sugar kg 2 150 300", true, "Sugar", 2, "kg", 150, 300},
                      LineCase{"Sugar KG 2 150 300", true, "Sugar", 2, "kg", 150, 300},
                      LineCase{"Farine sac 2 100 200", true, "Farine", 2, "sac", 100, 200},
                      LineCase{"kg 2 100 200", true, "", 2, "kg", 100, 200},
                      LineCase{"Oil 2 100 200", true, "Oi", 2, "l", 100, 200},
                      LineCase{"Sugar 0 150 300", false}, LineCase{"Sugar 300", false},
                      LineCase{"Total", false}, LineCase{"", false},
                      LineCase{"Tea: - 2 150 300", true, "Tea", 2, "Unit", 150, 300},
                      LineCase{"Sugar 2 12,5 25", true, "Sugar", 2, "Unit", 12.5, 25},
                      LineCase{"Sugar 2 1,250 2,500", true, "Sugar", 2, "Unit", 1.25, 2.5},
                      LineCase{"Sugar 2 1,250.00 2,500.00", false},
                      LineCase{"Sugar 2 12, 25", true, "Sugar", 2, "Unit", 12, 25},
                      LineCase{"Milk 1L 2 150 300", true, "Milk", 2, "Unit", 150, 300},
                      LineCase{"سكر ٢ ١٥٠ ٣٠٠", true, "سكر", 2, "Unit", 150, 300},
                      LineCase{"سكر كرتون 3 1200 3600", true, "سكر", 3, "كرتون", 1200, 3600},
                      LineCase{"Lait boîte 4 60 240", true, "Lait", 4, "boîte", 60, 240},
                      LineCase{"| 12 Sugar 2 150 300", false}));

TEST(ParseOcrText, EveryKindOfLineBreakAndOnlyItemLinesKept) {
  // Mixes CRLF, CR, LF and the Unicode line separator. "Total" has no numbers, and the final break
  // adds no item.
  const QString text =
      QStringLiteral("INVOICE 2026\r\nSugar 2 150 300\rTea 1 80 80\nTotal\u2028Oil 2 100 200\r\n");
  const QList<OcrItem> items = parse_ocr_text(text, kUnit);
  // "INVOICE 2026" has one number only.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0].name, QStringLiteral("Sugar"));
  EXPECT_EQ(items[1].name, QStringLiteral("Tea"));
  EXPECT_EQ(items[2].name, QStringLiteral("Oi"));
  EXPECT_TRUE(parse_ocr_text(QString(), kUnit).isEmpty());
}

TEST(ParseOcrText, NameColumnRightOfTheNumbersGivesNothing) {
  // Both lines start with a number, so no name stands before the figures and neither becomes an
  // item.
  EXPECT_TRUE(parse_ocr_text(QStringLiteral("300 150 2 سكر\n200 100 2 زيت"), kUnit).isEmpty());
}

// Words by text, confidence, left, top, height (width 40).
struct W {
  const char* text;
  // Held as text so that a case can carry a value that is no number, such as "abc".
  const char* conf;
  int left;
  int top;
  int height;
};

// Fills the six columns in step, so that index i means the same word in each of them.
WordTable table(std::initializer_list<W> words) {
  WordTable t;
  for (const W& w : words) {
    t.text.push_back(QString::fromUtf8(w.text));
    t.conf.push_back(QString::fromUtf8(w.conf));
    t.left.push_back(w.left);
    t.top.push_back(w.top);
    t.width.push_back(40);
    t.height.push_back(w.height);
  }
  return t;
}

// `name` only labels a failure; `rows` is the expected text from top to bottom.
struct GroupCase {
  const char* name;
  WordTable words;
  QStringList rows;
};

class GroupCases : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupCases, RebuildsRows) {
  EXPECT_EQ(group_words_into_rows(GetParam().words), GetParam().rows) << GetParam().name;
}

// A word's center is its top plus half its height. It joins a row when it lies within the
// tolerance of the mean of the centers already there. The tolerance is 0.6 of the height, 12 for
// 20 px, with a floor of 5. Boxes with blank text, a negative confidence or one that is no number
// are dropped first. In the reading order case the centers 110, 111 and 109 form one row, sorted
// by left edge: 20, 300, 600.
INSTANTIATE_TEST_SUITE_P(
    Table, GroupCases,
    ::testing::Values(
        GroupCase{"no words", WordTable{}, {}},
        GroupCase{"only boxes that are no words",
                  table({{"", "95", 0, 0, 20}, {"x", "-1", 50, 0, 20}, {"  ", "90", 90, 0, 20}}),
                  {}},
        GroupCase{"confidence 0 kept, abc dropped",
                  table({{"a", "0", 0, 0, 20}, {"b", "abc", 50, 0, 20}, {"c", "12.5", 90, 0, 20}}),
                  {"a c"}},
        // Height 8: tolerance 5 (4.8 is below the floor); centers 4 and 9 differ by exactly 5.
        GroupCase{"8 px: difference of 5 stays",
                  table({{"a", "90", 0, 0, 8}, {"b", "90", 50, 5, 8}}),
                  {"a b"}},
        GroupCase{"8 px: difference above 5 opens a row",
                  table({{"a", "90", 0, 0, 8}, {"b", "90", 50, 6, 8}}), QStringList{"a", "b"}},
        // Height 20: tolerance 12.
        GroupCase{"20 px: difference of 12 stays",
                  table({{"a", "90", 0, 0, 20}, {"b", "90", 50, 12, 20}}),
                  {"a b"}},
        GroupCase{"20 px: difference above 12 opens a row",
                  table({{"a", "90", 0, 0, 20}, {"b", "90", 50, 13, 20}}), QStringList{"a", "b"}},
        // Centers 10, 20, 26: the third is 6 from the mean 15 (kept) though 16 from the first.
        GroupCase{"running mean of the row",
                  table({{"a", "90", 0, 0, 20}, {"b", "90", 50, 10, 20}, {"c", "90", 90, 16, 20}}),
                  {"a b c"}},
        // Centers 10, 22, 29: the third is 7 from the last word but 13 from the mean 16.
        GroupCase{"mean, not the last word",
                  table({{"a", "90", 0, 0, 20}, {"b", "90", 50, 12, 20}, {"c", "90", 90, 19, 20}}),
                  QStringList{"a b", "c"}},
        GroupCase{"left to right whatever the reading order",
                  table({{"300", "90", 600, 100, 20},
                         {"سكر", "90", 20, 101, 20},
                         {"2", "90", 300, 99, 20},
                         {"Title", "90", 10, 10, 20}}),
                  QStringList{"Title", "سكر 2 300"}},
        GroupCase{"equal tops keep the engine's order",
                  table({{"b", "90", 10, 40, 20}, {"a", "90", 10, 40, 20}}),
                  {"b a"}},
        GroupCase{"text trimmed",
                  table({{" Sugar ", "91", 0, 0, 20}, {"2\t", "88", 80, 0, 20}}),
                  {"Sugar 2"}}));

TEST(GroupWords, ShortColumnIsAnError) {
  WordTable t = table({{"a", "90", 0, 0, 20}, {"b", "90", 50, 0, 20}});
  // Leaves two words but one height. The lengths have to be checked before indexing, or the second
  // word would read past the end of the column.
  t.height.pop_back();
  EXPECT_THROW(group_words_into_rows(t), std::invalid_argument);
}

}  // namespace
}  // namespace pos::inventory::ocr

// The one reader of a sale's stored lines: where each way of cutting a text puts the records,
// which numbers read and which do not, the fields a record holds, escapes and blanks.
#include "sales/logic/sold_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pos::sales {
namespace {

// A read line as "name|qty text|qty|price|total|barcode|fields", "-" for a number that did not
// read.
std::string shown(const SoldLine& l) {
  const auto number = [](const std::optional<double>& v) {
    return v ? QString::number(*v).toStdString() : std::string("-");
  };
  return l.name.toStdString() + "|" + l.qty_text.toStdString() + "|" + number(l.qty) + "|" +
         number(l.price) + "|" + number(l.total) + "|" + l.barcode.toStdString() + "|" +
         std::to_string(l.fields);
}

struct Case {
  const char* stored;
  LineBars bars;
  std::vector<std::string> lines;
};

class SoldLinesCases : public ::testing::TestWithParam<Case> {};

TEST_P(SoldLinesCases, ReadAsStored) {
  const Case& c = GetParam();
  std::vector<std::string> got;
  for (const SoldLine& l : sold_lines(utf8_text(c.stored), c.bars)) got.push_back(shown(l));
  EXPECT_EQ(got, c.lines) << c.stored;

  // The byte reader sees the same lines the owned ones were made from.
  std::vector<std::string> names;
  each_sold_line(
      c.stored, [&](const SoldLineView& l) { names.emplace_back(l.name); }, c.bars);
  ASSERT_EQ(names.size(), c.lines.size());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, SoldLinesCases, ::testing::Values(
    Case{"", LineBars::spaced, {}},
    // As a sale is written: five fields, records at " | ".
    Case{"Tea#2.0#150#300#A1 | Sugar#1.5#100#150", LineBars::spaced,
         {"Tea|2.0|2|150|300|A1|5", "Sugar|1.5|1.5|100|150||4"}},
    // Numbers that do not read, and missing fields, leave their value empty; the text stays.
    Case{"Tea#two#x | Milk | Soda#1#2#3#B#old", LineBars::spaced,
         {"Tea|two|-|-|-||3", "Milk||-|-|-||1", "Soda|1|1|2|3|B|6"}},
    // Arabic-Indic digits read as numbers.
    Case{"شاي#٢#١٥٠#٣٠٠", LineBars::spaced, {"شاي|٢|2|150|300||4"}},
    // A bare "|" is a separator only in the older form and in loose reading.
    Case{"Tea#1#2#2|Milk#1#3#3", LineBars::spaced, {"Tea|1|1|2|-|1|7"}},
    Case{"Tea#1#2#2|Milk#1#3#3", LineBars::spaced_else_bare,
         {"Tea|1|1|2|2||4", "Milk|1|1|3|3||4"}},
    Case{"Tea#1#2#2 | Milk#1#3#3|x", LineBars::spaced_else_bare,
         {"Tea|1|1|2|2||4", "Milk|1|1|3|-||4"}},
    // Loose reading drops the blanks around records and names, not inside other fields.
    Case{"  Tea #2#5#10#  77 \r\n|   Milk # 1 # 5 # 5 ", LineBars::any_trimmed,
         {"Tea|2|2|5|10|  77|5", "Milk| 1 |1|5|5||4"}},
    Case{" Tea #2#5#10", LineBars::spaced, {" Tea |2|2|5|10||4"}},
    // Escaped marks read back as written.
    Case{"A\\|B#1#2#3 | C\\\\#1#1#1#\\#9", LineBars::spaced,
         {"A|B|1|1|2|3||4", "C\\|1|1|1|1|#9|5"}},
    Case{"A\\|B#1#2#3|C#1#1#1", LineBars::any_trimmed,
         {"A|B|1|1|2|3||4", "C|1|1|1|1||4"}},
    // A leading U+FEFF of any field is a character of it, not a mark to drop.
    Case{"\xEF\xBB\xBF" "Tea#1#2#2#\xEF\xBB\xBF" "A1 | \xEF\xBB\xBF\xEF\xBB\xBF" "Milk#1#3#3",
         LineBars::spaced,
         {"\xEF\xBB\xBF" "Tea|1|1|2|2|\xEF\xBB\xBF" "A1|5",
          "\xEF\xBB\xBF\xEF\xBB\xBF" "Milk|1|1|3|3||4"}}));
// clang-format on

}  // namespace
}  // namespace pos::sales

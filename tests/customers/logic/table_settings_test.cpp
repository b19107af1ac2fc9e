/*
 * Checks the table settings: column order per reading direction, the hidden columns and the font
 * step of each table. The first test needs no storage; the others write settings in a temporary
 * program directory and read them back, both through the table functions and as raw text. The raw
 * values matter because a stored text may be unreadable, and loading must still give a usable
 * table.
 */
#include "customers/logic/table_settings.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "support/temp_program_dir.h"
#include "support/widget_test_util.h"

namespace pos::customers {
namespace {

QStringList keys_of(const std::vector<ColumnDef>& defs) {
  QStringList keys;
  for (const auto& d : defs) keys << d.key;
  return keys;
}

// For right to left the position is count - 1 - index, so 0 of 11 becomes 10 and 10 becomes 0.
TEST(ColPos, MirrorsTheDefinitionsPerDirection) {
  EXPECT_EQ(col_pos(0, 11, true), 10);
  EXPECT_EQ(col_pos(0, 11, false), 0);
  EXPECT_EQ(col_pos(10, 11, true), 0);
  EXPECT_EQ(col_pos(10, 11, false), 10);
  const std::vector<ColumnDef> two = {{"actions", "", 1}, {"name", "", 1}};
  EXPECT_EQ(left_to_right_keys(two, true), (QStringList{"name", "actions"}));
  EXPECT_EQ(left_to_right_keys(two, false), (QStringList{"actions", "name"}));
  EXPECT_EQ(left_to_right_keys(sales_log_column_defs(), true).front(), "datetime");
  EXPECT_EQ(left_to_right_keys(sales_log_column_defs(), false).front(), "actions");
}

class TableSettingsTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, and the font test relies on starting with no
  // step stored.
  test::TempProgramDir dir_;
};

// The input order is dropped along with the unknown "nosuch" and the fixed name and actions, so
// the same choice is stored as the same text.
TEST_F(TableSettingsTest, HiddenColumnsAreStoredInDefinitionOrderWithoutTheFixedOnes) {
  EXPECT_EQ(hidden_columns_text({"phone", "name", "invoices", "actions", "nosuch", "debt"}),
            R"(["invoices", "debt", "phone"])");
  save_hidden_columns({"limit", "sales"});
  EXPECT_EQ(get_setting(kHiddenColumnsKey), R"(["sales", "limit"])");
  EXPECT_EQ(load_hidden_columns(), (QSet<QString>{"sales", "limit"}));
  EXPECT_EQ(keys_of(visible_customer_columns()),
            (QStringList{"actions", "invoices", "new_debt", "price_type", "status", "term", "debt",
                         "phone", "name"}));
}

// Unreadable or unknown values hide nothing; a list naming all eleven columns still leaves the two
// fixed ones.
TEST_F(TableSettingsTest, StoredValuesThatCannotHideTheFixedColumnsOrBeRead) {
  const struct {
    const char* stored;
    int visible;
  } cases[] = {
      {"", 11},
      {"not json", 11},
      {"42", 11},
      {R"(["name", "actions"])", 11},
      {R"(["nosuch"])", 11},
      {R"(["invoices", "sales", "new_debt", "price_type", "status", "term", "debt", "limit",
           "phone", "name", "actions"])",
       2},
  };
  for (const auto& c : cases) {
    set_setting(kHiddenColumnsKey, QString::fromUtf8(c.stored));
    EXPECT_EQ(static_cast<int>(visible_customer_columns().size()), c.visible) << c.stored;
  }
  // Reads the value left by the last case above, so that case must stay last.
  EXPECT_EQ(keys_of(visible_customer_columns()), (QStringList{"actions", "name"}));
}

TEST_F(TableSettingsTest, FontStepStaysInRangeAndEachTableKeepsItsOwn) {
  EXPECT_EQ(load_font_delta(kCustomersFontDeltaKey), 0);
  int delta = 0;
  for (int i = 0; i < 6; ++i) delta = step_font_delta(kCustomersFontDeltaKey, delta, +1);
  EXPECT_EQ(delta, 6);
  set_setting(kCustomersFontDeltaKey, "x");
  // The step starts from the delta passed in, not from the stored "x": 6 + 1 is cut back to 6 and
  // written over it.
  delta = step_font_delta(kCustomersFontDeltaKey, delta, +1);
  EXPECT_EQ(delta, 6);
  EXPECT_EQ(get_setting(kCustomersFontDeltaKey), "6") << "a seventh press still writes";
  EXPECT_EQ(get_setting(kSalesLogFontDeltaKey, "unset"), "unset");

  // Four presses down stop at the lower bound: -1, -2, -3, -3.
  for (int i = 0, d = 0; i < 4; ++i) d = step_font_delta(kSalesLogFontDeltaKey, d, -1);
  EXPECT_EQ(get_setting(kSalesLogFontDeltaKey), "-3");
  EXPECT_EQ(load_font_delta(kSalesLogFontDeltaKey), -3);
  EXPECT_EQ(load_font_delta(kCustomersFontDeltaKey), 6);

  set_setting(kCustomersFontDeltaKey, "10");
  EXPECT_EQ(load_font_delta(kCustomersFontDeltaKey), 10) << "loading does not clamp";
  // The bound applies after the step: 10 - 1 is 9, cut to 6.
  EXPECT_EQ(step_font_delta(kCustomersFontDeltaKey, 10, -1), 6);
}

// Surrounding spaces are accepted, a fraction is not rounded, and 99999999999 does not fit a
// 32-bit int, so it loads as 0.
TEST_F(TableSettingsTest, StoredStepsThatAreNoWholeNumberLoadAsZero) {
  const struct {
    const char* stored;
    int delta;
  } cases[] = {{"abc", 0}, {"1.5", 0}, {" 4 ", 4}, {"-2", -2}, {"", 0}, {"99999999999", 0}};
  for (const auto& c : cases) {
    set_setting(kSalesLogFontDeltaKey, QString::fromUtf8(c.stored));
    EXPECT_EQ(load_font_delta(kSalesLogFontDeltaKey), c.delta) << c.stored;
  }
}

}  // namespace
}  // namespace pos::customers

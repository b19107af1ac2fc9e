// A name reads as a built-in or walk-in customer's when a screen draws it alike: letters of
// another script that look the same, the Persian forms of Arabic letters, fullwidth letters, a
// mark that draws nothing where the space is; a name that only holds such words is its own.
#include "core/customer_names.h"

#include <gtest/gtest.h>

namespace pos {
namespace {

struct Case {
  const char* name;
  bool reserved;
};

const Case kAcrossScripts[] = {
    // Cyrillic letters in a Latin name.
    {"C\u0430sh Customer", true},
    {"\u0421ash \u0421ustomer", true},
    {"CASH CUST\u041EMER", true},
    {"Client \u0415sp\u00E8ces", true},
    {"D\u043Ervane (Online Store)", true},
    {"C\u0430sh Customer 2", false},
    {"C\u0430shCustomer", false},
    {"\u0421\u0430\u0448\u0430 \u041F\u0435\u0442\u0440\u043E\u0432\u0430", false},
    // Persian yeh and keheh for the Arabic yeh and kaf.
    {"\u0639\u0645\u06CC\u0644 \u0646\u0642\u062F\u06CC", true},
    {"\u0627\u0644\u0639\u0645\u06CC\u0644 \u0627\u0644\u0646\u0642\u062F\u06CC", true},
    {"\u0646\u0642\u062F\u06CC \u0639\u0645\u06CC\u0644", true},
    {"\u062F\u0648\u0631\u0641\u0627\u0646 (\u0627\u0644\u0645\u062A\u062C\u0631 "
     "\u0627\u0644\u0627\u0644\u06A9\u062A\u0631\u0648\u0646\u06CC)",
     true},
    {"\u0639\u0645\u06CC\u0644 \u0646\u0642\u062F\u06CC \u0645\u0645\u062A\u0627\u0632", false},
    {"\u06A9\u0631\u06CC\u0645 \u0646\u0642\u062F\u06CC", false},
    // Fullwidth Latin.
    {"\uFF23\uFF41\uFF53\uFF48 Customer", true},
    {"\uFF23\uFF2C\uFF29\uFF25\uFF2E\uFF34 \uFF25\uFF33\uFF30\u00C8\uFF23\uFF25\uFF33", true},
    {"\uFF24\uFF4F\uFF52\uFF56\uFF41\uFF4E\uFF45 \uFF08\uFF2F\uFF4E\uFF4C\uFF49\uFF4E\uFF45 "
     "\uFF33\uFF54\uFF4F\uFF52\uFF45\uFF09",
     true},
    {"\uFF23\uFF41\uFF53\uFF48", false},
    {"\uFF23\uFF41\uFF53\uFF48 \uFF23\uFF55\uFF53\uFF54\uFF4F\uFF4D\uFF45\uFF52 \uFF2E\uFF4F\uFF52"
     "\uFF44",
     false},
    // Mixed: scripts, widths, marks and what draws nothing in one name.
    {"\uFF23\u0430sh \u0421ustomer", true},
    {"\u0421lient Esp\u0435\u0300ces", true},
    {"\u0639\u0645\u06CC\u0644\u200C\u0646\u0642\u062F\u064A", true},
    {"\u0639\u0645\u06CC\u0640\u0644 \u0646\u064E\u0642\u062F\u06CC", true},
    {"\u0421ash\u034FCustomer", true},
    {"\uFF23\u0430sh \u0421ustomer \uFF12", false},
};

TEST(CustomerNames, LookalikesInOtherScriptsReadAsTheReservedName) {
  for (const Case& c : kAcrossScripts)
    EXPECT_EQ(names_a_reserved_customer(QString::fromUtf8(c.name)), c.reserved) << c.name;
}

// The combining grapheme joiner is a combining mark that draws nothing: alone between two words
// it reads as their space, as any other mark of that kind does, where a mark that draws (an
// accent) leaves the words joined.
TEST(CustomerNames, AJoinerThatDrawsNothingStandsForTheSpace) {
  const Case cases[] = {
      {"Cash\u034FCustomer", true},
      {"Cash \u034FCustomer", true},
      {"\u0639\u0645\u064A\u0644\u034F\u0646\u0642\u062F\u064A", true},
      {"Client\u034F\u034FEsp\u00E8ces", true},
      {"Cash\u0301Customer", false},
      {"Cash\u034FCustomer\u034F2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names_a_reserved_customer(QString::fromUtf8(c.name)), c.reserved) << c.name;
}

}  // namespace
}  // namespace pos

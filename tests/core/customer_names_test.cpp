// A name reads as a built-in or walk-in customer's when a screen draws it alike: letters of
// another script that look the same, the Persian forms of Arabic letters, fullwidth letters, a
// mark that draws nothing where the space is; a name that only holds such words is its own.
#include "core/customer_names.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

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

// A skeleton keeps the case it draws: a "0" reads as the capital "O", a Cyrillic or Greek
// capital as the Latin capital, whose small letter is another. A name in capitals, or in mixed
// case, with such letters reads as the reserved name all the same; a name of its own in those
// scripts, or with a "0" or "ß" of its own, does not.
TEST(CustomerNames, DigitsAndCapitalsOfOtherScriptsReadAsTheLatinLetters) {
  const Case cases[] = {
      // The Latin digit zero for the letter O.
      {"Cash Cust0mer", true},
      {"CASH CUST0MER", true},
      {"Dorvane (0nline Store)", true},
      {"D0RVANE (0NLINE ST0RE)", true},
      {"Dorvane (B0utique en ligne)", true},
      {"Cash Cust0mer 2", false},
      {"0nline Store", false},
      // Cyrillic capitals.
      {"CAS\u041D CUS\u0422O\u041CER", true},
      {"\u0421\u0410SH \u0421USTOMER", true},
      {"DORVANE (ONLINE S\u0422OR\u0415)", true},
      {"\u0421LI\u0415NT \u0415SP\u00C8\u0421\u0415S", true},
      {"\u041D\u0410\u0422\u0410\u0428\u0410 \u041F\u0415\u0422\u0420\u041E\u0412\u0410", false},
      // Greek capitals.
      {"DORVANE (O\u039DLI\u039DE STORE)", true},
      {"C\u0391S\u0397 CUS\u03A4\u039F\u039CER", true},
      {"\u0394ORVANE (O\u039DLINE STORE)", false},
      {"\u039D\u0399\u039A\u039F\u03A3 \u03A0\u0391\u03A0\u0391\u0394\u039F\u03A0\u039F\u03A5"
       "\u039B\u039F\u03A3",
       false},
      // Mixed case.
      {"Cash CUS\u0422omer", true},
      {"cASH cUST0MER", true},
      {"Dorvane (\u039Fnline Store)", true},
      {"Client ESP\u00C8\u0421ES", true},
      // Names of their own.
      {"Stra\u00DFe M\u00FCller", false},
      {"STRASSE", false},
      {"\u00C9lodie Cazenave", false},
      {"\u06A9\u0631\u06CC\u0645 \u0646\u0642\u062F\u06CC", false},
      {"CLIENT 0UEST", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names_a_reserved_customer(QString::fromUtf8(c.name)), c.reserved) << c.name;
}

// Each letter of a reserved name in capitals written as the Cyrillic or Greek capital, or the
// digit, that a screen draws alike.
TEST(CustomerNames, EveryOneLetterSpellingInAnotherScriptReadsAsTheReservedName) {
  const struct {
    char latin;
    const char* others;
  } alike[] = {
      {'A', "\u0410\u0391"}, {'B', "\u0412\u0392"}, {'C', "\u0421"},
      {'E', "\u0415\u0395"}, {'H', "\u041D\u0397"}, {'I', "\u0406\u0399"},
      {'M', "\u041C\u039C"}, {'N', "\u039D"},       {'O', "0\u041E\u039F"},
      {'P', "\u0420\u03A1"}, {'S', "\u0405"},       {'T', "\u0422\u03A4"},
  };
  int spellings = 0;
  for (const char* reserved : {"CASH CUSTOMER", "DORVANE (ONLINE STORE)", "CLIENT ESP\u00C8CES",
                               "DORVANE (BOUTIQUE EN LIGNE)"}) {
    const QString name = QString::fromUtf8(reserved);
    for (qsizetype i = 0; i < name.size(); ++i) {
      for (const auto& letter : alike) {
        if (name[i] != QLatin1Char(letter.latin)) continue;
        for (const char32_t other : QString::fromUtf8(letter.others).toUcs4()) {
          QString spelt = name;
          spelt.replace(i, 1, QString::fromUcs4(&other, 1));
          ++spellings;
          EXPECT_TRUE(names_a_reserved_customer(spelt)) << spelt.toStdString();
        }
      }
    }
  }
  EXPECT_GT(spellings, 80);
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

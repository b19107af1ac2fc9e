/*
 * Checks how amounts, quantities and currency texts are printed from two rows of the settings
 * table, decimal_places and currency, together with the interface language. Each test makes its
 * own temporary program folder, writes rows into its database, and compares the printed text with
 * a literal. The order of calls matters: a value that was read is served from its cache until the
 * matching invalidate call, so a newly stored row shows only after it. The last three tests turn
 * to the caches themselves: a value read, a default for a missing row, and a read that failed.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/db.h"
#include "core/schema.h"
#include "core/translator.h"
#include "support/temp_program_dir.h"

namespace pos {
namespace {

// Leaves the caches alone, so a test can put a new row behind a value that was already read.
// INSERT OR REPLACE lets one test store the same key again and again.
void store_setting(const QString& key, const QVariant& value) {
  auto conn = connect_db();
  conn.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
  conn.commit();
}

// An absent row is a case of its own, apart from a row that holds an empty or null value. Deleting
// a key that has no row is no error, so callers need not look first.
void delete_setting(const QString& key) {
  auto conn = connect_db();
  conn.execute("DELETE FROM settings WHERE key = ?", {key});
  conn.commit();
}

// The caches and the language are process-wide: every test starts and ends from a clean state.
class Formatting : public ::testing::Test {
 protected:
  // Runs before the test body makes its TempProgramDir, and TearDown runs after that folder object
  // is gone, so reset() keeps to process state and writes no settings.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    invalidate_decimal_places_cache();
    invalidate_currency_symbol_cache();
    translator().set_language("ar");
  }
  // Stores the two settings and empties the caches, as the settings window does.
  static void configure(int decimals, const QString& currency = "da") {
    store_setting("decimal_places", QString::number(decimals));
    store_setting("currency", currency);
    // Emptied after both writes, so that the next read has to fetch the new rows.
    invalidate_decimal_places_cache();
    invalidate_currency_symbol_cache();
  }
};

// The tie is judged on the stored double, not on the written decimal. 0.0625 is exact in binary:
// at 3 decimals it lies midway between 0.062 and 0.063 and takes the even 0.062, while 0.1875 goes
// up to 0.188.
TEST_F(Formatting, AmountsRoundHalfToEvenOnTheExactBinaryValue) {
  test::TempProgramDir dir;
  struct Case {
    double value;
    const char* by_decimals[4];  // 0, 1, 2, 3 decimals
  };
  // The sign survives rounding to zero, so -0.001 at 2 decimals is "-0.00". Near
  // 123456789012345678 doubles lie 16 apart, so the literal is stored as 123456789012345680, and
  // those are the digits expected.
  const Case cases[] = {
      {1234.5, {"1,234", "1,234.5", "1,234.50", "1,234.500"}},
      {1235.5, {"1,236", "1,235.5", "1,235.50", "1,235.500"}},
      // Exact ties go to the even digit.
      {0.125, {"0", "0.1", "0.12", "0.125"}},
      {0.375, {"0", "0.4", "0.38", "0.375"}},
      {0.0625, {"0", "0.1", "0.06", "0.062"}},
      {0.1875, {"0", "0.2", "0.19", "0.188"}},
      {2.5, {"2", "2.5", "2.50", "2.500"}},
      {3.5, {"4", "3.5", "3.50", "3.500"}},
      {0.5, {"0", "0.5", "0.50", "0.500"}},
      {-2.5, {"-2", "-2.5", "-2.50", "-2.500"}},
      // Stored just below the written decimal: no tie, rounds down.
      {2.675, {"3", "2.7", "2.67", "2.675"}},
      {1.005, {"1", "1.0", "1.00", "1.005"}},
      {0.045, {"0", "0.0", "0.04", "0.045"}},
      {1.0005, {"1", "1.0", "1.00", "1.000"}},
      // Stored just above: rounds up across the thousands boundary.
      {999.995, {"1,000", "1,000.0", "1,000.00", "999.995"}},
      {-1234.5, {"-1,234", "-1,234.5", "-1,234.50", "-1,234.500"}},
      {-0.001, {"-0", "-0.0", "-0.00", "-0.001"}},
      {0.0, {"0", "0.0", "0.00", "0.000"}},
      {1e20,
       {"100,000,000,000,000,000,000", "100,000,000,000,000,000,000.0",
        "100,000,000,000,000,000,000.00", "100,000,000,000,000,000,000.000"}},
      {123456789012345678.0,
       {"123,456,789,012,345,680", "123,456,789,012,345,680.0", "123,456,789,012,345,680.00",
        "123,456,789,012,345,680.000"}},
  };
  for (int n = 0; n < 4; ++n) {
    configure(n);
    // Stops the test if the setting did not arrive; otherwise the whole table would fail for that
    // one reason.
    ASSERT_EQ(get_decimal_places(), n);
    for (const Case& c : cases) {
      EXPECT_EQ(format_amount(c.value), QString(c.by_decimals[n])) << c.value << " at " << n;
      // The plain form is the same text without thousands separators: "1,234.50" becomes
      // "1234.50".
      QString plain = c.by_decimals[n];
      plain.remove(',');
      EXPECT_EQ(format_amount_plain(c.value), plain) << c.value << " at " << n;
    }
  }
}

TEST_F(Formatting, CellValuesAbsentNumbersAndTexts) {
  test::TempProgramDir dir;
  configure(2);
  struct Case {
    QVariant value;
    const char* amount;
    const char* quantity;
  };
  const Case cases[] = {
      {QVariant(), "0.00", "0"},
      {QVariant(qint64(1234567)), "1,234,567.00", "1,234,567"},
      {QVariant(200), "200.00", "200"},
      {QVariant(200.0), "200.00", "200"},
      {QVariant(10.5), "10.50", "10.50"},
      {QVariant(-3), "-3.00", "-3"},
      {QVariant(-0.0), "-0.00", "0"},
      {QVariant(2.9999999), "3.00", "3.00"},
      {QVariant(1e20), "100,000,000,000,000,000,000.00", "100,000,000,000,000,000,000"},
      {QVariant(" 12 "), "12.00", "12"},
      {QVariant("5"), "5.00", "5"},
      {QVariant("1e3"), "1,000.00", "1,000"},
      {QVariant("-7.25"), "-7.25", "-7.25"},
      // Texts that are no number come back as they are.
      {QVariant("1,234"), "1,234", "1,234"},
      {QVariant("abc"), "abc", "abc"},
      {QVariant(""), "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_amount(c.value), QString::fromUtf8(c.amount))
        << c.value.toString().toStdString();
    EXPECT_EQ(format_quantity(c.value), QString::fromUtf8(c.quantity))
        << c.value.toString().toStdString();
  }
  EXPECT_EQ(format_amount_plain(QVariant("1234.5")), "1234.50");
  EXPECT_EQ(format_amount_plain(QVariant("abc")), "abc");
  // Values with no whole-number answer print as their own text.
  EXPECT_EQ(format_quantity(std::nan("")), "nan");
  EXPECT_EQ(format_quantity(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(format_amount(-std::numeric_limits<double>::infinity()), "-inf");
}

// With 0 decimals, 10.5 is a tie and goes to the even "10". The whole number prints alike at all
// four settings.
TEST_F(Formatting, QuantitiesFollowTheDecimalsOnlyWhenFractional) {
  test::TempProgramDir dir;
  const std::pair<int, const char*> cases[] = {{0, "10"}, {1, "10.5"}, {2, "10.50"}, {3, "10.500"}};
  for (const auto& [n, want] : cases) {
    configure(n);
    EXPECT_EQ(format_quantity(10.5), want);
    EXPECT_EQ(format_quantity(1234567.0), "1,234,567");
  }
}

// Arabic puts the symbol before the amount, English and French after it. The optional second
// argument overrides the language: true puts the symbol first, false last.
TEST_F(Formatting, CurrencyInEveryLanguageAndKey) {
  test::TempProgramDir dir;
  struct Case {
    const char* lang;
    const char* currency;
    const char* symbol;
  };
  const Case cases[] = {
      {"ar", "da", "دج"},  {"ar", "dt", "دت"},  {"ar", "dl", "دل"},  {"ar", "datl", "Datl"},
      {"en", "da", "DZD"}, {"en", "dt", "TND"}, {"en", "dl", "LYD"}, {"en", "datl", "Datl"},
      {"fr", "da", "DZD"}, {"fr", "dt", "TND"}, {"fr", "dl", "LYD"}, {"fr", "datl", "Datl"},
  };
  // Indexed by the number of decimals, as configure(n) sets it.
  const char* amounts[] = {"1,500", "1,500.0", "1,500.00", "1,500.000"};
  for (const Case& c : cases) {
    ASSERT_TRUE(translator().set_language(c.lang));
    const QString symbol = QString::fromUtf8(c.symbol);
    for (int n = 0; n < 4; ++n) {
      configure(n, c.currency);
      const QString amount = amounts[n];
      EXPECT_EQ(get_currency_symbol(), symbol) << c.lang << " " << c.currency;
      const QString natural =
          QString(c.lang) == "ar" ? symbol + " " + amount : amount + " " + symbol;
      EXPECT_EQ(format_currency(1500), natural) << c.lang << " " << c.currency << " " << n;
      EXPECT_EQ(format_currency(1500, true), symbol + " " + amount);
      EXPECT_EQ(format_currency(1500, false), amount + " " + symbol);
    }
  }
  translator().set_language("en");
  configure(2);
  // A text that is no number passes through unformatted and still gets the symbol.
  EXPECT_EQ(format_currency(QVariant("abc")), "abc DZD");
  EXPECT_EQ(format_currency(-1234.5), "-1,234.50 DZD");
  EXPECT_EQ(format_currency(QVariant()), "0.00 DZD");
}

// Decimals are read leniently: blanks, a plus sign and an Arabic digit are accepted, an unreadable
// text gives 2, and -1 is raised to 0.
TEST_F(Formatting, StoredValuesOutsideTheChoicesFallBack) {
  test::TempProgramDir dir;
  const std::pair<const char*, int> decimals[] = {
      {"3", 3}, {" 3 ", 3}, {"+1", 1}, {"٣", 3}, {"2.5", 2}, {"", 2}, {"two", 2}, {"-1", 0},
  };
  for (const auto& [stored, want] : decimals) {
    store_setting("decimal_places", QString::fromUtf8(stored));
    invalidate_decimal_places_cache();
    EXPECT_EQ(get_decimal_places(), want) << stored;
  }
  store_setting("decimal_places", QVariant());
  invalidate_decimal_places_cache();
  EXPECT_EQ(get_decimal_places(), 2);

  // Currency keys must match exactly. "dt " would give دت if blanks were trimmed, but it falls
  // back to the dinar symbol دج.
  const char* not_keys[] = {"DA", "dt ", " dl", "eur", ""};
  for (const char* stored : not_keys) {
    store_setting("currency", stored);
    invalidate_currency_symbol_cache();
    EXPECT_EQ(get_currency_symbol(), "دج") << stored;
  }
  delete_setting("currency");
  invalidate_currency_symbol_cache();
  EXPECT_EQ(get_currency_symbol(), "دج");
}

TEST_F(Formatting, ReadValuesStayCachedUntilInvalidated) {
  test::TempProgramDir dir;
  configure(3, "dt");
  EXPECT_EQ(format_amount(1.5), "1.500");
  EXPECT_EQ(get_currency_symbol(), "دت");

  store_setting("decimal_places", "0");
  store_setting("currency", "dl");
  EXPECT_EQ(format_amount(1.5), "1.500");
  EXPECT_EQ(get_currency_symbol(), "دت");
  // The symbol and its side follow the language without an invalidation.
  translator().set_language("en");
  EXPECT_EQ(format_currency(2), "2.000 TND");

  invalidate_decimal_places_cache();
  EXPECT_EQ(format_amount(1.5), "2");
  // The two caches are emptied separately: the decimals are already the new 0, while the currency
  // is still the earlier dt.
  EXPECT_EQ(get_currency_symbol(), "TND");
  invalidate_currency_symbol_cache();
  EXPECT_EQ(format_currency(2), "2 LYD");
}

// The default is cached like a value that was read, so rows stored afterwards stay unseen until an
// invalidation.
TEST_F(Formatting, AMissingRowCachesItsDefault) {
  test::TempProgramDir dir;
  delete_setting("decimal_places");
  delete_setting("currency");
  EXPECT_EQ(get_decimal_places(), 2);
  EXPECT_EQ(get_currency_symbol(), "دج");
  store_setting("decimal_places", "0");
  store_setting("currency", "dt");
  EXPECT_EQ(get_decimal_places(), 2);
  EXPECT_EQ(get_currency_symbol(), "دج");
}

TEST_F(Formatting, AFailedReadIsNotCached) {
  test::TempProgramDir dir(false);  // no settings table yet
  EXPECT_EQ(get_decimal_places(), 2);
  EXPECT_EQ(format_currency(5), "دج 5.00");
  // Creates the settings table that store_setting needs. No invalidate call follows, and that is
  // the point: the new rows show at once because the failed reads left nothing in the caches.
  init_db();
  store_setting("decimal_places", "1");
  store_setting("currency", "dl");
  EXPECT_EQ(get_decimal_places(), 1);
  EXPECT_EQ(format_currency(5), "دل 5.0");
}

}  // namespace
}  // namespace pos

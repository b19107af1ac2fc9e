// Phone numbers, operators, codes and amounts of a top-up.
#include "topup/logic/topup_codes.h"

#include <gtest/gtest.h>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos::topup {
namespace {

// Spaces, dashes and tabs go first, then a leading +213, 00213 or 213 is replaced by a single 0.
// The swap doesn't look at what follows, so +2130661234567 becomes 00661234567 with both zeros.
// Other characters, such as brackets, stay, so the result isn't proof of a valid number;
// topup_phone is the strict check.
TEST(TopupPhone, NormalisesTheUsualWritings) {
  struct Case {
    QString in;
    QString out;
  } cases[] = {
      {"+213661234567", "0661234567"},
      {"00213661234567", "0661234567"},
      {"213661234567", "0661234567"},
      {"0661234567", "0661234567"},
      {"066 12-34 5\t67", "0661234567"},
      {"+213 66 12 34 567", "0661234567"},
      {QString::fromUtf8("06\u00a061234567"), "0661234567"},
      {"213456789", "213456789"},  // not longer than 9 characters
      {"+2130661234567", "00661234567"},
      {"(066)1234567", "(066)1234567"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(normalize_phone(c.in), c.out) << c.in.toStdString();
}

// The number is normalised before its start is compared, which is why "+213 7 71234567" gives
// djezzy: it turns into 0771234567 and begins with 07. Length plays no part, so "06" already names
// an operator. +2130661234567 normalises to a number beginning with 00 and matches none, and
// Arabic-Indic digits are not converted here as they are in topup_phone.
TEST(TopupPhone, OperatorComesFromTheFirstTwoCharacters) {
  struct Case {
    QString phone;
    std::optional<QString> op;
  } cases[] = {
      {"0661234567", "mobilis"},
      {"0771234567", "djezzy"},
      {"0551234567", "ooredoo"},
      {"+213 7 71234567", "djezzy"},
      {"06", "mobilis"},
      {"0211234567", std::nullopt},
      {"+2130661234567", std::nullopt},
      {QString::fromUtf8("٠٦٦١٢٣٤٥٦٧"), std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(detect_operator(c.phone), c.op) << c.phone.toStdString();
}

// The accepted value is the normalised number in ASCII digits, so callers should go on with the
// result and not with the typed text. A star or hash inside the number is refused because both
// characters separate the parts of a USSD code.
TEST(TopupPhone, OnlyTenDigitMobileNumbersMayBeToppedUp) {
  struct Case {
    QString typed;
    std::optional<QString> phone;
  } cases[] = {
      {" +213 661 23 45 67 ", "0661234567"},
      {QString::fromUtf8("٠٦٦١٢٣٤٥٦٧"), "0661234567"},  // Arabic-Indic digits as typed
      {"0551234567", "0551234567"},
      {"066123456", std::nullopt},    // nine digits
      {"06612345678", std::nullopt},  // eleven
      {"0661234*67", std::nullopt},   // would change the code dialled
      {"066123456#", std::nullopt},
      {"0211234567", std::nullopt},  // fixed line
      {"06", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(topup_phone(c.typed), c.phone) << c.typed.toStdString();
}

// Each occurrence of a placeholder is filled, and a template without placeholders comes back as it
// is. The phone is trimmed at its ends but keeps inner spaces, so "066 1" goes through unchanged.
// Whole amounts lose their decimals: 500.0 is written 500, while 99.5 keeps its fraction.
TEST(TopupCode, FillsTheTemplate) {
  struct Case {
    QString tmpl;
    QString phone;
    double amount;
    QString code;
  } cases[] = {
      {"*115*{amount}*{phone}#", "0551234567", 500.0, "*115*500*0551234567#"},
      {"*610*{phone}*{amount}*1234#", " 0661234567 ", 100.0, "*610*0661234567*100*1234#"},
      {"*610*{phone}*{amount}#", "066 1", 99.5, "*610*066 1*99.5#"},
      {"{amount}{amount}-{phone}{phone}", "1", 100.5, "100.5100.5-11"},
      {"*600#", "0661234567", 100, "*600#"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(build_ussd_code(c.tmpl, c.phone, c.amount), c.code) << c.tmpl.toStdString();
}

// Digits that belong to the template turn into one x each, so 610 becomes xxx and 1234 becomes
// xxxx, while the phone and amount stay readable. Masking the finished code instead would hide
// those two as well.
TEST(TopupCode, TheLoggedCodeHidesTheTemplatesDigits) {
  EXPECT_EQ(masked_ussd_code("*610*{phone}*{amount}*1234#", "0661234567", 100),
            "*xxx*0661234567*100*xxxx#");
  EXPECT_EQ(masked_ussd_code("*115*{amount}*{phone}#", "0551234567", 250.5),
            "*xxx*250.5*0551234567#");
}

TEST(TopupAmount, IsAnAmountAboveZeroWithinTheBudget) {
  struct Case {
    QString typed;
    std::optional<double> amount;
  } cases[] = {
      {"100", 100.0},          {" 100.50 ", 100.5},     {QString::fromUtf8("١٠٠"), 100.0},
      {"0", std::nullopt},     {"-5", std::nullopt},    {"abc", std::nullopt},
      {"100,5", std::nullopt}, {"", std::nullopt},      {"inf", std::nullopt},
      {"nan", std::nullopt},   {"1e999", std::nullopt},
      // The budget of every amount: the largest one passes, a cent beyond it does not.
      {"1000000000000", 1e12}, {"1000000000000.01", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(topup_amount(c.typed), c.amount) << c.typed.toStdString();

  // The same limits hold for JSON values: numbers and numeric text are accepted, a boolean is not,
  // and 2e12 is over the budget in either form.
  const json::Value number(250.0), text("99.5"), zero(0), other(true), whole(qint64(300)),
      huge(2e12), huge_text("2e12");
  EXPECT_EQ(topup_amount(&number), 250.0);
  EXPECT_EQ(topup_amount(&text), 99.5);
  EXPECT_EQ(topup_amount(&whole), 300.0);
  EXPECT_FALSE(topup_amount(&zero));
  EXPECT_FALSE(topup_amount(&other));
  EXPECT_FALSE(topup_amount(&huge));
  EXPECT_FALSE(topup_amount(&huge_text));
  // The cast selects the overload that takes a JSON pointer; a null pointer counts as no amount.
  EXPECT_FALSE(topup_amount(static_cast<const json::Value*>(nullptr)));
}

TEST(TopupBarcode, AddsANumberWhenTheCartHoldsIt) {
  const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7));
  QStringList cart;
  // The cart is captured by reference, so a barcode appended below is seen by the next call.
  auto taken = [&cart](const QString& b) { return cart.contains(b); };
  const QString first = unique_barcode("0661234567", at, taken);
  EXPECT_EQ(first, "FLEXY-0661234567-20260304050607");
  cart << first;
  const QString second = unique_barcode("0661234567", at, taken);
  // The plain barcode counts as the first, so numbering starts at 2 and goes up until a free one
  // is found.
  EXPECT_EQ(second, first + "-2");
  cart << second;
  EXPECT_EQ(unique_barcode("0661234567", at, taken), first + "-3");
}

TEST(TopupLog, WritesOneRowWithTheDateOfTheDatabase) {
  test::TempProgramDir dir;
  record_flexy_transaction({"0661234567", 100, "*xxx*0661234567*100#", "ok", "success", "Amina"});
  auto conn = connect_db();
  const auto row = conn.fetch_one(
      "SELECT phone_number, amount, ussd_code, response_text, status, employee_name, date "
      "FROM flexy_transactions");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(0), "0661234567");
  EXPECT_EQ(row->real(1), 100);
  EXPECT_EQ(row->text(2), "*xxx*0661234567*100#");
  EXPECT_EQ(row->text(4), "success");
  EXPECT_EQ(row->text(5), "Amina");
  // The record handed over carries no date, so a filled column shows that it was set while the row
  // was being stored.
  EXPECT_FALSE(row->text(6).isEmpty());
}

}  // namespace
}  // namespace pos::topup

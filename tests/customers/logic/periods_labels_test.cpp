/*
 * Checks how a period choice becomes a pair of dates, and how the stored Arabic words for debt
 * status and price type become display texts and form choices. Each test runs a table of cases
 * through free functions, without a database. The period functions take today as an argument, so
 * the results do not depend on the clock. The label functions follow the language of the shared
 * translator, so the label tests open a LanguageScope first and keep it alive through their
 * checks.
 */
#include <gtest/gtest.h>

#include "core/translator.h"
#include "customers/logic/customer_labels.h"
#include "customers/logic/periods.h"
#include "support/widget_test_util.h"

namespace pos::customers {
namespace {

// The destructor sets Arabic, not the language found on entry, so a scope nested in another would
// leave the outer one in Arabic. Without the reset, a later test would start in this one's
// language.
class LanguageScope {
 public:
  explicit LanguageScope(const QString& code) { translator().set_language(code); }
  ~LanguageScope() { translator().set_language("ar"); }
};

QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), "yyyy-MM-dd"); }

// An unrecognised mode gives the same range as "all", from 2000-01-01 to today. A running period
// ends today, not at its calendar end: on 2024-06-20 the month is the 1st to the 20th.
TEST(CustomersPeriod, QuickPeriodsOnAFixedDay) {
  const struct {
    const char* today;
    const char* mode;
    Period expected;
  } cases[] = {
      {"2024-06-09", "week", {"2024-06-03", "2024-06-09"}},  // a Sunday: from the Monday before
      {"2024-06-10", "week", {"2024-06-10", "2024-06-10"}},  // a Monday: that day alone
      {"2024-01-01", "yesterday", {"2023-12-31", "2023-12-31"}},
      {"2024-06-01", "month", {"2024-06-01", "2024-06-01"}},
      {"2024-06-20", "month", {"2024-06-01", "2024-06-20"}},
      {"2024-06-20", "today", {"2024-06-20", "2024-06-20"}},
      {"2024-06-20", "all", {"2000-01-01", "2024-06-20"}},
      {"2024-06-20", "unknown", {"2000-01-01", "2024-06-20"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(customers_period(c.mode, day(c.today)), c.expected) << c.today << " " << c.mode;
  }
}

// The fallbacks differ from those of customers_period: the key for all gives an empty Period,
// without dates, and an unknown key gives the month so far.
TEST(SalesLogPeriod, KeysGiveTheirPeriodWhateverTheLanguage) {
  const struct {
    const char* today;
    const char* key;
    Period expected;
  } cases[] = {
      {"2024-06-20", "crm_filter_all", {}},
      {"2024-01-01", "crm_filter_yesterday", {"2023-12-31", "2023-12-31"}},
      {"2024-06-09", "crm_filter_week", {"2024-06-03", "2024-06-09"}},
      {"2024-06-10", "crm_filter_week", {"2024-06-10", "2024-06-10"}},
      {"2024-06-01", "crm_filter_month", {"2024-06-01", "2024-06-01"}},
      {"2024-06-20", "crm_filter_today", {"2024-06-20", "2024-06-20"}},
      // A shown label decides nothing: it is taken as the month.
      {"2024-06-20", "All", {"2024-06-01", "2024-06-20"}},
      {"2024-06-20", "الكل", {"2024-06-01", "2024-06-20"}},
  };
  for (const char* lang : {"ar", "en", "fr"}) {
    LanguageScope scope(lang);
    for (const auto& c : cases) {
      EXPECT_EQ(sales_log_period(QString::fromUtf8(c.key), day(c.today)), c.expected)
          << lang << " " << c.today << " " << c.key;
    }
  }
}

// The word ميت decides, in either order or among other words; a text without it, even an empty
// one, reads as an active debt.
TEST(DebtStatusLabel, StoredFormsInBothWordOrders) {
  LanguageScope en("en");
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"دين حي", "Active Debt"},  {"حي دين", "Active Debt"},       {"دين ميت", "Written Off"},
      {"ميت دين", "Written Off"}, {"قديم ميت جدا", "Written Off"}, {"", "Active Debt"},
      {"other", "Active Debt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(debt_status_label(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
        << c.stored;
  }
  // Turning a stored text into its form key must not change its meaning: "قديم ميت جدا" is not
  // itself a choice, yet its key is one of the two and still reads Written Off.
  for (const auto& c : cases) {
    // The form offers the word in the first order, whatever the stored order.
    const QString key = debt_status_key(QString::fromUtf8(c.stored));
    EXPECT_TRUE(debt_status_keys().contains(key)) << c.stored;
    EXPECT_EQ(debt_status_label(key), QString::fromUtf8(c.shown)) << c.stored;
  }
  const std::vector<Choice> choices = debt_status_choices();
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0], (Choice{QString::fromUtf8("دين حي"), "Active Debt"}));
  EXPECT_EQ(choices[1], (Choice{QString::fromUtf8("دين ميت"), "Written Off"}));
}

TEST(PriceTypeLabel, DisplayTextsAndTheirWayBack) {
  LanguageScope en("en");
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"تجزئة", "Retail"},   {"خاص", "Special"},
      {"جملة", "Wholesale"}, {"نصف جملة", "Semi-wholesale"},
      {"", "Retail"},        {"vip", "vip"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(price_type_label(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown));
  }
}

// An empty stored type selects retail and adds nothing, while "vip" becomes a fifth choice with
// itself as key and label, so the form can show it without replacing it.
TEST(PriceTypeChoices, TheStoredWordsAreTheKeysAndAnUnknownOneIsOfferedAsItIs) {
  LanguageScope en("en");
  const struct {
    const char* stored;
    const char* chosen;
    bool added;
  } cases[] = {{"خاص", "خاص", false}, {"", "تجزئة", false}, {"vip", "vip", true}};
  for (const auto& c : cases) {
    const PriceTypeChoices got = price_type_choices(QString::fromUtf8(c.stored));
    EXPECT_EQ(got.chosen, QString::fromUtf8(c.chosen)) << c.stored;
    // A wrong count must end the test here, because the checks below index the choices directly,
    // up to position 4.
    ASSERT_EQ(got.choices.size(), c.added ? 5u : 4u) << c.stored;
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(got.choices[i].key, price_type_keys().value(static_cast<qsizetype>(i)));
      EXPECT_EQ(got.choices[i].label, price_type_label(got.choices[i].key));
    }
    if (c.added) {
      EXPECT_EQ(got.choices[4], (Choice{"vip", "vip"}));
    }
  }
}

TEST(Labels, InArabicTheDisplayTextsAreTheStoredWords) {
  LanguageScope ar("ar");
  for (const QString& key : price_type_keys()) EXPECT_EQ(price_type_label(key), key);
  for (const QString& key : debt_status_keys()) {
    EXPECT_EQ(debt_status_label(key), key);
    EXPECT_EQ(debt_status_key(key), key);
  }
  // The old word order shows, and is stored back, in the first order.
  EXPECT_EQ(debt_status_label(QString::fromUtf8("حي دين")), QString::fromUtf8("دين حي"));
  EXPECT_EQ(debt_status_key(QString::fromUtf8("حي دين")), QString::fromUtf8("دين حي"));
}

}  // namespace
}  // namespace pos::customers

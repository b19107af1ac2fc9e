#include <gtest/gtest.h>

#include "core/translator.h"
#include "customers/logic/customer_labels.h"
#include "customers/logic/periods.h"
#include "support/widget_test_util.h"

namespace pos::customers {
namespace {

class LanguageScope {
 public:
  explicit LanguageScope(const QString& code) { translator().set_language(code); }
  ~LanguageScope() { translator().set_language("ar"); }
};

QDate day(const char* text) { return QDate::fromString(QString::fromLatin1(text), "yyyy-MM-dd"); }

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

TEST(SalesLogPeriod, LabelsOfTheCurrentLanguage) {
  LanguageScope en("en");
  const struct {
    const char* today;
    const char* label;
    Period expected;
  } cases[] = {
      {"2024-06-20", "All", {}},
      {"2024-01-01", "Yesterday", {"2023-12-31", "2023-12-31"}},
      {"2024-06-09", "Week", {"2024-06-03", "2024-06-09"}},
      {"2024-06-10", "Week", {"2024-06-10", "2024-06-10"}},
      {"2024-06-01", "Month", {"2024-06-01", "2024-06-01"}},
      {"2024-06-20", "Today", {"2024-06-20", "2024-06-20"}},
      // A label of another language is taken as the month.
      {"2024-06-20", "الكل", {"2024-06-01", "2024-06-20"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sales_log_period(QString::fromUtf8(c.label), day(c.today)), c.expected)
        << c.today << " " << c.label;
  }
}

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
  EXPECT_EQ(debt_status_reverse("Active Debt"), QString::fromUtf8("دين حي"));
  EXPECT_EQ(debt_status_reverse("Written Off"), QString::fromUtf8("دين ميت"));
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
  for (const QString& key : price_type_keys()) {
    EXPECT_EQ(price_type_reverse(price_type_label(key)), key);
  }
}

TEST(Labels, InArabicTheDisplayTextsAreTheStoredWords) {
  LanguageScope ar("ar");
  for (const QString& key : price_type_keys()) {
    EXPECT_EQ(price_type_label(key), key);
    EXPECT_EQ(price_type_reverse(key), key);
  }
  for (const QString& key : debt_status_keys()) {
    EXPECT_EQ(debt_status_label(key), key);
    EXPECT_EQ(debt_status_reverse(key), key);
  }
  // The old word order shows, and is stored back, in the first order.
  EXPECT_EQ(debt_status_reverse(debt_status_label(QString::fromUtf8("حي دين"))),
            QString::fromUtf8("دين حي"));
}

}  // namespace
}  // namespace pos::customers

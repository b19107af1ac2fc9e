// The report date filter turned into conditions: every filter key, in the three languages, in
// the dashboard's time-stamp form and the report pages' day forms.
#include "reports/logic/report_period.h"

#include <gtest/gtest.h>

#include "support/language_guard.h"

namespace pos::test {
namespace {

using reports::PeriodForm;

// The default hour is in the middle of the day, so a bound of 00:00:00 or 23:59:59 can only come
// from the period's own rule and not from the time in "now".
QDateTime at(int y, int m, int d, int h = 14) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

// One call of report_period and its whole result. "where" is the full clause with its WHERE, or
// empty when nothing is restricted, and "params" holds the bound values in the order of the
// question marks.
struct PeriodCase {
  const char* lang;
  const char* filter;
  const char* from;
  const char* to;
  QDateTime now;
  PeriodForm form;
  const char* where;
  QStringList params;
};

// Names a failing case by language, filter and clause; without it GoogleTest would print the raw
// bytes of the struct.
void PrintTo(const PeriodCase& c, std::ostream* os) {
  *os << c.lang << " '" << c.filter << "' " << c.where;
}

// Needs no state of its own, since each case carries its language and its "now".
class ReportPeriodCases : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(ReportPeriodCases, GivesTheConditionAndItsBounds) {
  const PeriodCase& c = GetParam();
  // Set before the call, so that a result depending on the interface language would show up as a
  // wrong clause or wrong bounds.
  LanguageGuard lang(QString::fromLatin1(c.lang));
  // The filter goes through UTF-8 because some cases pass an Arabic caption in place of a key.
  const auto p = reports::report_period(QString::fromUtf8(c.filter), QString::fromUtf8(c.from),
                                        QString::fromUtf8(c.to), c.now, c.form);
  EXPECT_EQ(p.where_clause(), QString::fromUtf8(c.where));
  QStringList params;
  // Bounds are compared as text and in order, so the type held in each QVariant is not tested,
  // only what it reads as.
  for (const QVariant& v : p.params) params << v.toString();
  EXPECT_EQ(params, c.params);
  // The moment passed in must come back unchanged, also for filters such as "custom" whose bounds
  // do not use it.
  EXPECT_EQ(p.now, c.now);
}

// Short names to keep the table readable: D expects full time stamps against the bare date column,
// S expects plain days against date(st.date).
const PeriodForm D = PeriodForm::dashboard;
const PeriodForm S = PeriodForm::sale_date;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Filters, ReportPeriodCases,
    ::testing::Values(
        // Today: no upper bound on the dashboard, the one day on the report pages.
        PeriodCase{"ar", "crm_filter_today", "", "", at(2024, 3, 10), D, "WHERE date >= ?",
                   {"2024-03-10 00:00:00"}},
        PeriodCase{"en", "crm_filter_today", "", "", at(2024, 3, 10), D, "WHERE date >= ?",
                   {"2024-03-10 00:00:00"}},
        PeriodCase{"fr", "crm_filter_today", "", "", at(2024, 3, 10), S, "WHERE date(st.date) = ?",
                   {"2024-03-10"}},
        // Yesterday across a leap day.
        PeriodCase{"ar", "crm_filter_yesterday", "", "", at(2024, 3, 1), D, "WHERE date BETWEEN ? AND ?",
                   {"2024-02-29 00:00:00", "2024-02-29 23:59:59"}},
        PeriodCase{"en", "crm_filter_yesterday", "", "", at(2024, 3, 1), PeriodForm::receipt_date,
                   "WHERE date(pr.date) = ?", {"2024-02-29"}},
        PeriodCase{"fr", "crm_filter_yesterday", "", "", at(2024, 3, 1), D, "WHERE date BETWEEN ? AND ?",
                   {"2024-02-29 00:00:00", "2024-02-29 23:59:59"}},
        // Week: eight calendar days up to today.
        PeriodCase{"ar", "crm_filter_week", "", "", at(2024, 3, 10), D, "WHERE date >= ?",
                   {"2024-03-03 00:00:00"}},
        PeriodCase{"en", "crm_filter_week", "", "", at(2024, 5, 10), S, "WHERE date(st.date) >= ?",
                   {"2024-05-03"}},
        PeriodCase{"fr", "crm_filter_week", "", "", at(2024, 3, 10), PeriodForm::row_date,
                   "WHERE date(date) >= ?", {"2024-03-03"}},
        // Month: from the first day of the month, on its last day too.
        PeriodCase{"ar", "crm_filter_month", "", "", at(2024, 3, 31, 23), D, "WHERE date >= ?",
                   {"2024-03-01 00:00:00"}},
        PeriodCase{"en", "crm_filter_month", "", "", at(2024, 3, 31), PeriodForm::login_date,
                   "WHERE date(login_time) >= ?", {"2024-03-01"}},
        PeriodCase{"fr", "crm_filter_month", "", "", at(2024, 3, 31), D, "WHERE date >= ?",
                   {"2024-03-01 00:00:00"}},
        // Custom: both days included, the whole of the last one.
        PeriodCase{"ar", "custom", "2024-01-01", "2024-01-31", at(2024, 3, 10), D,
                   "WHERE date BETWEEN ? AND ?", {"2024-01-01 00:00:00", "2024-01-31 23:59:59"}},
        PeriodCase{"en", "custom", "2024-03-01", "2024-03-05", at(2024, 3, 10), S,
                   "WHERE date(st.date) BETWEEN ? AND ?", {"2024-03-01", "2024-03-05"}},
        PeriodCase{"fr", "custom", "2024-03-01", "2024-03-05", at(2024, 3, 10),
                   PeriodForm::receipt_date, "WHERE date(pr.date) BETWEEN ? AND ?",
                   {"2024-03-01", "2024-03-05"}},
        // An empty end selects everything, in every form.
        PeriodCase{"ar", "custom", "2024-01-01", "", at(2024, 3, 10), D, "", {}},
        PeriodCase{"en", "custom", "", "2024-01-31", at(2024, 3, 10), S, "", {}},
        // The key of "All", and a button's caption in any language, select everything.
        PeriodCase{"ar", "crm_filter_all", "", "", at(2024, 3, 10), D, "", {}},
        PeriodCase{"fr", "Tout", "", "", at(2024, 3, 10), S, "", {}},
        PeriodCase{"ar", "اليوم", "", "", at(2024, 3, 10), D, "", {}},
        PeriodCase{"ar", "Today", "", "", at(2024, 3, 10), D, "", {}},
        PeriodCase{"en", "اليوم", "", "", at(2024, 3, 10), S, "", {}},
        PeriodCase{"fr", "Month", "", "", at(2024, 3, 10), D, "", {}}));
// clang-format on

// Every value of the filter, in each language, for every form a report uses.
TEST(ReportPeriod, EveryValueInEveryLanguageForEveryForm) {
  // A language and its caption for Today, used further down as filter values that must select
  // everything.
  struct Captions {
    const char* lang;
    const char* today;  // what the Today button shows, which decides nothing
  };
  const Captions languages[] = {{"ar", "اليوم"}, {"en", "Today"}, {"fr", "Aujourd'hui"}};
  // The day forms differ only in the expression they test, so one expected ending serves all four.
  // The dashboard form is left out because its bounds are time stamps and it is checked
  // separately.
  const std::pair<PeriodForm, const char*> day_forms[] = {
      {PeriodForm::sale_date, "date(st.date)"},
      {PeriodForm::receipt_date, "date(pr.date)"},
      {PeriodForm::row_date, "date(date)"},
      {PeriodForm::login_date, "date(login_time)"}};
  // One filter with two expected results: stamp_* for the dashboard form and day_* for the day
  // forms. Yesterday shows why both are needed: a BETWEEN with two stamps on the dashboard, but a
  // single "= ?" on a day.
  struct Want {
    QString filter, from, to;
    QString stamp_where;
    QStringList stamp_params;
    QString day_test;  // after the tested expression
    QStringList day_params;
  };
  for (size_t l = 0; l < 3; ++l) {
    const Captions& c = languages[l];
    // Lives for one turn of the outer loop, so all filters and forms below run in this language.
    LanguageGuard lang(c.lang);
    // Built anew for each language because the last two rows depend on it: the language's own
    // caption and that of the next one. For French, l is 2 and (2 + 1) % 3 is 0, which gives the
    // Arabic caption. The dates follow from a "now" of 10 March: the week starts on 3 March, seven
    // days back.
    const std::vector<Want> wants = {
        {"crm_filter_today",
         "",
         "",
         "WHERE date >= ?",
         {"2024-03-10 00:00:00"},
         " = ?",
         {"2024-03-10"}},
        {"crm_filter_yesterday",
         "",
         "",
         "WHERE date BETWEEN ? AND ?",
         {"2024-03-09 00:00:00", "2024-03-09 23:59:59"},
         " = ?",
         {"2024-03-09"}},
        {"crm_filter_week",
         "",
         "",
         "WHERE date >= ?",
         {"2024-03-03 00:00:00"},
         " >= ?",
         {"2024-03-03"}},
        {"crm_filter_month",
         "",
         "",
         "WHERE date >= ?",
         {"2024-03-01 00:00:00"},
         " >= ?",
         {"2024-03-01"}},
        {"custom",
         "2024-01-01",
         "2024-01-31",
         "WHERE date BETWEEN ? AND ?",
         {"2024-01-01 00:00:00", "2024-01-31 23:59:59"},
         " BETWEEN ? AND ?",
         {"2024-01-01", "2024-01-31"}},
        {"custom", "2024-01-01", "", "", {}, "", {}},
        {"crm_filter_all", "", "", "", {}, "", {}},
        {c.today, "", "", "", {}, "", {}},
        {languages[(l + 1) % 3].today, "", "", "", {}, "", {}},
    };
    for (const Want& w : wants) {
      // Turns bound values into a list of texts, so both kinds of form are compared the same way.
      const auto texts = [](const db::Params& params) {
        QStringList out;
        for (const QVariant& v : params) out << v.toString();
        return out;
      };
      const auto stamp =
          reports::report_period(w.filter, w.from, w.to, at(2024, 3, 10), PeriodForm::dashboard);
      EXPECT_EQ(stamp.where_clause(), w.stamp_where) << c.lang << " " << w.filter.toStdString();
      EXPECT_EQ(texts(stamp.params), w.stamp_params) << c.lang << " " << w.filter.toStdString();
      for (const auto& [form, expression] : day_forms) {
        const auto day = reports::report_period(w.filter, w.from, w.to, at(2024, 3, 10), form);
        // Without a day test the whole clause must be empty, not a WHERE with a bare expression
        // after it. Otherwise the parts join up, for example "WHERE " + "date(pr.date)" + " >= ?".
        const QString where =
            w.day_test.isEmpty() ? QString() : "WHERE " + QString(expression) + w.day_test;
        EXPECT_EQ(day.where_clause(), where) << c.lang << " " << w.filter.toStdString();
        EXPECT_EQ(texts(day.params), w.day_params) << c.lang << " " << w.filter.toStdString();
      }
    }
  }
}

// With no period the further condition has to open the WHERE itself; with one it follows after
// AND. The period's question mark stays in front, so a further condition with placeholders of its
// own would need its values after the period's.
TEST(ReportPeriod, JoinsAFurtherConditionWithOrWithoutAPeriod) {
  LanguageGuard lang(QStringLiteral("en"));
  const auto all =
      reports::report_period("crm_filter_all", "", "", at(2024, 3, 10), PeriodForm::row_date);
  EXPECT_EQ(all.where_with("type='purchase'"), "WHERE type='purchase'");
  const auto week =
      reports::report_period("crm_filter_week", "", "", at(2024, 3, 10), PeriodForm::row_date);
  EXPECT_EQ(week.where_with("type='purchase'"), "WHERE date(date) >= ? AND type='purchase'");
}

// Three outcomes are kept apart: a real day comes back trimmed and in ASCII digits, blank text
// comes back as an empty string, and anything else gives nullopt. So 2024-02-29 passes but
// 2023-02-29 does not, 2024 being a leap year, and 2024-3-5 fails for its missing zeros.
TEST(CustomDateText, AcceptsRealDaysOnlyAndKeepsTheEmptyText) {
  const std::pair<const char*, std::optional<QString>> cases[] = {
      {"2024-03-05", QStringLiteral("2024-03-05")},
      {"  2024-03-05 ", QStringLiteral("2024-03-05")},
      {"٢٠٢٤-٠٣-٠٥", QStringLiteral("2024-03-05")},
      {"2024-02-29", QStringLiteral("2024-02-29")},
      {"", QString()},
      {"   ", QString()},
      {"2023-02-29", std::nullopt},
      {"2024-13-01", std::nullopt},
      {"2024-3-5", std::nullopt},
      {"05/03/2024", std::nullopt},
      {"2024-03-05 10:00:00", std::nullopt},
      {"' OR 1=1 --", std::nullopt},
  };
  for (const auto& [typed, expected] : cases) {
    // An optional holding an empty string does not equal nullopt, so this catches a blank text
    // that is refused as well as a bad one that is taken for blank.
    EXPECT_EQ(reports::custom_date_text(QString::fromUtf8(typed)), expected) << typed;
  }
}

}  // namespace
}  // namespace pos::test

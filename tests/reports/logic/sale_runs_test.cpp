// The line reports of a period on the program's database come out exactly as from one plain read
// of a copy of it (same labels, order and amounts to the last bit), and a cancel stops them.
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <cstring>

#include "core/db.h"
#include "core/translator.h"
#include "report_fixture_rows.h"
#include "reports/logic/grouped_reports.h"
#include "reports/logic/profit_report.h"

namespace pos::test {
namespace {

using reports::PeriodForm;

const QDateTime kNow(QDate(2024, 3, 20), QTime(15, 0));

// The caption of a quick filter in the language in use, or "custom".
QString filter_text(const char* filter) {
  return std::strcmp(filter, "custom") == 0 ? QString(filter) : _(filter);
}

class SaleRunsTest : public ReportRowsTest {
 protected:
  // Sales over March and a few beyond it, not in date order, with amounts whose sums depend on
  // the order they are added in, names first met late in the month and equal totals.
  void SetUp() override {
    for (int p = 0; p < 12; ++p) {
      product(QString("B%1").arg(p), QString("منتج %1").arg(p), 0.1 * (p + 1), p % 3 + 1,
              p % 4 == 0 ? QVariant("كرتون|6") : QVariant());
    }
    // Products sharing a name across the table, the later one deciding, with English names.
    product("B90", "منتج 5", 0.35, 3, {}, "Item five");
    product("B91", "منتج 2", 0.45, 1, "كرتون|4", "Item two");
    run("INSERT INTO categories (id, name) VALUES (1, 'أ'), (2, 'ب'), (3, 'ج')");
    const int days[] = {17, 3, 25, 9, 30, 1, 12, 21, 5, 28, 14, 19, 2, 26, 8, 23, 11, 31, 6, 16};
    int i = 0;
    for (const int day : days) {
      for (int k = 0; k < 3; ++k, ++i) {
        QStringList lines;
        for (int l = 0; l < 3; ++l) {
          const int p = (i * 5 + l * 3 + day) % (day > 20 ? 12 : 8);
          const double price = 0.1 * ((i + l) % 7 + 1);
          lines
              << QString("منتج %1#%2#%3#%4#B%1").arg(p).arg(l + 1).arg(price).arg(price * (l + 1));
        }
        sale(QString("زبون %1").arg(i % 4), lines.join(" | "),
             QString("2024-03-%1 %2:00:00").arg(day, 2, 10, QChar('0')).arg(9 + k));
      }
    }
    // After today, and in another month.
    sale("زبون 1", "منتج 11#1#0.3#0.3#B11", "2024-04-02 10:00:00");
    sale("زبون 2", "منتج 3#2#0.7#1.4#B3", "2024-02-29 10:00:00");
    // Lines found by their name only.
    sale("زبون 0", "منتج 5#2#1.1#2.2#ZZ | منتج 2#1#0.9#0.9", "2024-03-13 10:00:00");
    // Equal totals met in different runs.
    sale("زبون 3", "سلعة أولى#1#5#5", "2024-03-29 10:00:00");
    const qint64 second = sale("زبون 3", "سلعة ثانية#1#5#5", "2024-03-04 10:00:00");
    // A name that is no UTF-8 and one shown the same way, which share a group, met in different
    // runs after labels that are distinct.
    run("INSERT INTO sales_transactions (customer_name, items_detail, date) VALUES "
        "('زبون 1', CAST(X'FF2331233223322332' AS TEXT), '2024-03-30 10:00:00')");
    sale("زبون 2", QString(QChar(0xFFFD)) + "#1#3#3", "2024-03-07 10:00:00");
    // Returns of the period, of products, of a name no product has and of a gone sale.
    sales_return(second, "سلعة ثانية", 1, 5, "2024-03-05 10:00:00");
    sales_return(1, "B4", 1, 0.5, "2024-03-18 10:00:00");
    sales_return(9999, "منتج 7", 2, 1.5, "2024-03-10 10:00:00");
    sales_return(2, "منتج 2 (علبة)", 1, 0.9, "2024-03-11 10:00:00");
  }

  // The same file under another name: read in one run only.
  db::Connection copy() {
    auto conn = connect_db();
    conn.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    const QString path = dir_.path() + "/copy.db";
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(db_path(), path));
    return db::Connection::open(path);
  }
};

// Bit for bit: amounts compared as stored doubles.
void expect_same(const reports::GroupedRows& a, const reports::GroupedRows& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].label, b[i].label) << i;
    EXPECT_EQ(std::memcmp(&a[i].amount, &b[i].amount, sizeof(double)), 0)
        << i << ": " << a[i].amount << " / " << b[i].amount;
  }
}

TEST_F(SaleRunsTest, LineReportsComeOutAsFromOneRead) {
  for (const char* lang : {"ar", "en"}) {
    LanguageGuard guard(lang);
    for (const char* key : {"custom", "crm_filter_month"}) {
      const QString filter = filter_text(key);
      const auto sale_period =
          reports::report_period(filter, "2024-02-01", "2024-03-31", kNow, PeriodForm::sale_date);
      const auto profit_period = reports::profit_period({filter, "2024-02-01", "2024-03-31"}, kNow);
      auto here = connect_db();
      auto alone = copy();
      const auto by_product = reports::sales_by_product(here, sale_period);
      ASSERT_FALSE(by_product.empty());
      expect_same(by_product, reports::sales_by_product(alone, sale_period));
      expect_same(reports::sales_by_category(here, sale_period),
                  reports::sales_by_category(alone, sale_period));
      for (const auto grouping :
           {reports::ProfitGrouping::customer, reports::ProfitGrouping::product,
            reports::ProfitGrouping::category}) {
        const auto rows = reports::profit_rows(here, profit_period, grouping);
        expect_same(rows, reports::profit_rows(alone, profit_period, grouping));
        if (grouping != reports::ProfitGrouping::product) continue;
        const auto shown_alike = std::count_if(rows.begin(), rows.end(), [](const auto& row) {
          return row.label == QString(QChar(0xFFFD));
        });
        EXPECT_EQ(shown_alike, 1) << lang << " " << key;
      }
    }
  }
}

TEST_F(SaleRunsTest, ACancelledReadStopsEveryRun) {
  auto conn = connect_db();
  const QString filter = filter_text("crm_filter_month");
  const auto month = reports::report_period(filter, "", "", kNow, PeriodForm::sale_date);
  conn.interrupt();
  EXPECT_THROW(reports::sales_by_product(conn, month), db::DbError);
  EXPECT_THROW(reports::profit_rows(conn, reports::profit_period({filter, "", ""}, kNow),
                                    reports::ProfitGrouping::product),
               db::DbError);
  // The next read is unharmed.
  auto next = connect_db();
  EXPECT_FALSE(reports::sales_by_product(next, month).empty());
}

}  // namespace
}  // namespace pos::test

// Customers whose stored names read, in some language, as the cash customer's ("Cash Customer",
// "Client Espèces", "عميل نقدي", a decomposed "è", made so by older versions or other computers)
// keep rows of their own in "Sales by Customer", the profit by customer and the export, in every
// interface language: the reports sum by the name as stored, show the built-in customer in the
// language, and mark each of the others to be renamed, as the customers list does, so no two rows
// read alike.
#include <QFile>
#include <QTemporaryDir>

#include "core/csv.h"
#include "core/text.h"
#include "core/translator.h"
#include "report_fixture_rows.h"
#include "reports/logic/profit_report.h"
#include "reports/logic/report_export.h"

namespace pos::test {
namespace {

using reports::GroupedRows;

const QDateTime kNow(QDate(2024, 3, 10), QTime(15, 0));

class LookalikeCustomersTest : public ReportRowsTest {
 protected:
  void SetUp() override {
    product("111", "Cola", 10);
    // The cash customer: a sale under her stored name and one without a customer.
    sale("العميل النقدي", "Cola#100#10000#1000000#111", "2024-03-10 09:00:00", {}, 1000000);
    sale({}, "Cola#25#10000#250000#111", "2024-03-10 09:05:00", {}, 250000);
    // Nadia, renamed "Cash Customer", who has since returned one bottle.
    const qint64 nadia = sale("Cash Customer", "Cola#6#60#360#111", "2024-03-10 09:10:00", {}, 360);
    sales_return(nadia, "Cola", 1, 60);
    sale("Client Espèces", "Cola#4#50#200#111", "2024-03-10 09:20:00", {}, 200);
    sale("عميل نقدي", "Cola#3#50#150#111", "2024-03-10 09:30:00", {}, 150);
    sale(kDecomposed, "Cola#2#50#100#111", "2024-03-10 09:40:00", {}, 100);
    // A name of her own.
    sale("Client Espèces Nord", "Cola#1#50#50#111", "2024-03-10 09:50:00", {}, 50);
  }
  static constexpr const char* kDecomposed = "Client Espe\u0300ces";
  static QString to_rename(const char* stored) {
    return _("crm_customer_to_rename", {QString::fromUtf8(stored)});
  }
  static GroupedRows sales_rows() {
    auto conn = connect_db();
    return reports::sales_by_customer(conn, reports::report_period("crm_filter_all", "", "", kNow,
                                                                   reports::PeriodForm::sale_date));
  }
  static GroupedRows profit_rows() {
    auto conn = connect_db();
    return reports::profit_rows(
        conn, reports::profit_period({"crm_filter_all", QString(), QString()}, kNow),
        reports::ProfitGrouping::customer);
  }
  // The rows of the report's CSV export, under its title, period and headings, as
  // "label | amount".
  static QStringList exported(const GroupedRows& rows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("r.csv");
    reports::write_grouped_report({"T", "P", "Customer", "Amount", rows}, false,
                                  reports::ExportFormat::csv, path);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const CsvReadResult read = read_csv(file.readAll());
    EXPECT_FALSE(read.error);
    QStringList out;
    for (size_t i = 3; i < read.records.size(); ++i) out << read.records[i].fields.join(" | ");
    return out;
  }
  static QStringList as_fields(const GroupedRows& rows) {
    QStringList out;
    for (const auto& r : rows) out << r.label + " | " + number_text(r.amount);
    return out;
  }
};

TEST_F(LookalikeCustomersTest, EachCustomerKeepsHerRowInEveryLanguage) {
  const struct {
    const char* lang;
    const char* cash_customer;  // how the built-in one shows
  } cases[] = {
      {"en", "Cash Customer"},
      {"fr", "Client Espèces"},
      {"ar", "العميل النقدي"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageGuard lang{QString::fromLatin1(c.lang)};
    const QString cash = QString::fromUtf8(c.cash_customer);
    const GroupedRows sales{{cash, 1250000},
                            {to_rename("Cash Customer"), 360},
                            {to_rename("Client Espèces"), 200},
                            {to_rename("عميل نقدي"), 150},
                            {to_rename(kDecomposed), 100},
                            {QString::fromUtf8("Client Espèces Nord"), 50}};
    // Nadia's profit: 360 - 6 x 10, less the 60 - 10 of her return.
    const GroupedRows profit{
        {cash, 1250000 - 125 * 10},         {to_rename("Cash Customer"), 250},
        {to_rename("Client Espèces"), 160}, {to_rename("عميل نقدي"), 120},
        {to_rename(kDecomposed), 80},       {QString::fromUtf8("Client Espèces Nord"), 40}};
    EXPECT_EQ(sales_rows(), sales);
    EXPECT_EQ(profit_rows(), profit);
    EXPECT_EQ(exported(sales_rows()), as_fields(sales));
    EXPECT_EQ(exported(profit_rows()), as_fields(profit));
  }
}

}  // namespace
}  // namespace pos::test

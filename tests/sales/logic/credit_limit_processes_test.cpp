// Several tills selling on credit to one customer at once never take the debt past the credit
// limit: the limit is checked on the debt read under the write lock. The test re-runs its own
// executable as the tills.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <memory>
#include <vector>

#include "core/db.h"
#include "sales/logic/sale_store.h"
#include "support/temp_program_dir.h"

namespace pos::test {
namespace {

constexpr const char* kTillEnv = "POS_CREDIT_TILL_DIR";
constexpr double kLimit = 100;
constexpr double kSale = 10;
constexpr int kTills = 4;
constexpr int kTriesPerTill = 15;

// One till: sells on credit until the limit question comes back.
TEST(CreditTillChild, SellsOnCreditUntilTheLimit) {
  const QString dir = qEnvironmentVariable(kTillEnv);
  if (dir.isEmpty()) GTEST_SKIP() << "run by CreditLimitProcesses only";
  set_app_base_dir_for_tests(dir);
  sales::SaleRequest request;
  request.lines = {sales::cart_line("Tea", 1.0, kSale, "t1")};
  request.customer = "Ali";
  request.payment_label = "(دين) أجل";
  request.credit_payment = true;
  request.paid_text = "0";
  for (int i = 0; i < kTriesPerTill; ++i) {
    const auto result = sales::save_sale([] { return connect_db(); }, request);
    if (result.refusal) {
      ASSERT_EQ(*result.refusal, sales::SaleRefusal::CreditLimitQuestion);
      return;
    }
  }
}

TEST(CreditLimitProcesses, TillsSellingToOneCustomerNeverPassTheLimit) {
  TempProgramDir dir;
  {
    auto conn = connect_db();
    conn.execute("INSERT INTO products (barcode, name, price, stock) VALUES ('t1', 'Tea', ?, 1000)",
                 {kSale});
    conn.execute(
        "INSERT INTO customers (name, debt, allow_credit, credit_limit) VALUES ('Ali', 0, 1, ?)",
        {kLimit});
    conn.commit();
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kTillEnv, dir.path());
  std::vector<std::unique_ptr<QProcess>> tills;
  for (int i = 0; i < kTills; ++i) {
    tills.push_back(std::make_unique<QProcess>());
    tills.back()->setProcessEnvironment(env);
    tills.back()->setProcessChannelMode(QProcess::MergedChannels);
  }
  for (auto& till : tills)
    till->start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CreditTillChild.SellsOnCreditUntilTheLimit"});
  for (auto& till : tills) {
    ASSERT_TRUE(till->waitForFinished(120000));
    EXPECT_EQ(till->exitCode(), 0) << till->readAll().toStdString();
  }
  auto conn = connect_db();
  EXPECT_DOUBLE_EQ(conn.scalar("SELECT debt FROM customers WHERE name = 'Ali'").toDouble(), kLimit);
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM sales_transactions").toInt(), int(kLimit / kSale));
  EXPECT_LE(conn.scalar("SELECT MAX(customer_debt_after) FROM sales_transactions").toDouble(),
            kLimit);
}

}  // namespace
}  // namespace pos::test

#pragma once
// A fresh program folder with its database for the customers-screen tests, builders for
// customers and sales, and the interface language put back afterwards.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

#include "core/db.h"
#include "support/temp_program_dir.h"

namespace pos::test {

struct SaleSpec {
  QString customer;
  QString date;
  QVariant total = 0.0;
  QVariant paid = 0.0;
  QVariant remaining = 0.0;
  QVariant debt_after = QVariant();
  QVariant device = QVariant();
  QVariant seller = QVariant();
  QString items = {};
};

class CustomersTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Returns the new customer's id.
  qint64 add_customer(const QString& name, const QVariant& phone, const QVariant& debt,
                      const QVariant& price_type = QVariant(),
                      const QVariant& debt_status = QVariant(), const QVariant& allow_credit = 1,
                      const QVariant& credit_limit = 0.0);
  qint64 add_sale(const SaleSpec& sale);
  void set_language(const QString& code);
  db::Connection& conn() { return *conn_; }

  std::unique_ptr<TempProgramDir> dir;

 private:
  std::optional<db::Connection> conn_;
};

}  // namespace pos::test

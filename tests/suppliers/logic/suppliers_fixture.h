/*
 * Gives supplier tests a common base that owns the folder and clock, and a row description whose
 * defaults stand in for what a test does not mention. The builders insert the rows, and value
 * reads a single result back.
 */
#pragma once
// A fresh program folder for the suppliers tests, with builders for suppliers and ledger rows.

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <memory>

#include "core/db.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos::test {

// Tests fill this by position, as in {"A", "purchase", 10, date}, so reordering the fields would
// change what they store.
struct LedgerSpec {
  QString supplier;
  QString type = QStringLiteral("purchase");
  double amount = 0;
  QString date = QStringLiteral("2026-01-01 10:00:00");
  QVariant note = QString();
  QVariant items_json = QVariant();
  double balance_after = 0;
  QVariant device_type = QVariant();
  QVariant created_by = QVariant();
};

class SuppliersTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void add_supplier(const QString& name, const QVariant& debt, const QString& phone = {});
  qint64 add_ledger(const LedgerSpec& spec);
  qint64 add_receipt(const QString& supplier, const QString& date);
  QVariant value(const QString& sql, const db::Params& params = {});

  std::unique_ptr<TempProgramDir> dir;
  std::unique_ptr<TestClock> clock;
};

}  // namespace pos::test

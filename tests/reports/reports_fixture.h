#pragma once
// The reports screen on a fresh program folder: an administrator, a fixed clock, recorded message
// boxes, the icon cache emptied, and helpers to fill the tables and wait for the dashboard.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <memory>

#include "core/db.h"
#include "core/user.h"
#include "reports/sales_history_tab.h"
#include "support/language_guard.h"
#include "support/shown_boxes.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"

namespace pos::test {

class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static UserData admin();
  static UserData employee_with(const QStringList& permissions);

  std::unique_ptr<SalesHistoryTab> make_page(const UserData& user = admin());
  // Until the dashboard's cards are drawn.
  static bool wait_for_cards(SalesHistoryTab& page);

  static void run(const QString& sql, const db::Params& params = {});
  // Sales stop nowhere: every read of them runs until it is interrupted.
  static void make_sales_endless();

  TempProgramDir dir_;
  TestClock clock_{QDateTime(QDate(2024, 3, 10), QTime(15, 0))};
  std::unique_ptr<LanguageGuard> lang_;
  ShownBoxes boxes_;
};

}  // namespace pos::test

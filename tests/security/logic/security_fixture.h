#pragma once
// Shared set-up of the security tests: a fresh program folder, a test clock, and the interface
// language put back afterwards.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "core/user.h"
#include "support/temp_program_dir.h"
#include "support/test_clock.h"
#include "support/widget_test_util.h"

namespace pos::test {

class SecurityTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the test clock on.
  void advance_seconds(int seconds) { clock->advance(seconds); }

  // Inserts an account; `password` is stored as given (NULL when nullopt).
  qint64 add_employee(const QString& username, const std::optional<QString>& password,
                      const QString& role = QStringLiteral("cashier"),
                      const QString& full_name = QStringLiteral("Test"),
                      const QVariant& permissions = QStringLiteral("pos"));
  QVariant employee_value(const QString& username, const QString& column);
  std::optional<QString> setting(const QString& key);
  void put_setting(const QString& key, const QVariant& value);

  std::unique_ptr<TempProgramDir> dir;
  std::unique_ptr<TestClock> clock;
};

UserData admin_user();
UserData manager_with_users();

}  // namespace pos::test

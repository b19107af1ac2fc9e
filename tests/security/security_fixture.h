#pragma once
// Shared set-up of the security tests: a fresh program folder, a fixed clock, no real message
// boxes, and the interface language put back afterwards.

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
#include "support/widget_test_util.h"
#include "ui/message_box.h"

namespace pos::test {

struct ShownBox {
  MessageKind kind;
  QString title;
  QString text;
};

class SecurityTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Moves the test clock on.
  static void advance_seconds(int seconds);

  // Inserts an account; `password` is stored as given (NULL when nullopt).
  qint64 add_employee(const QString& username, const std::optional<QString>& password,
                      const QString& role = QStringLiteral("cashier"),
                      const QString& full_name = QStringLiteral("Test"),
                      const QVariant& permissions = QStringLiteral("pos"));
  QVariant employee_value(const QString& username, const QString& column);
  std::optional<QString> setting(const QString& key);
  void put_setting(const QString& key, const QVariant& value);

  std::vector<ShownBox> boxes;
  std::unique_ptr<TempProgramDir> dir;

 private:
  MessageBoxHandler previous_handler_;
};

UserData admin_user();
UserData manager_with_users();

}  // namespace pos::test

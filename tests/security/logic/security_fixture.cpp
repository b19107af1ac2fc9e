/*
 * Gives each security test its own program folder and clock, and resets the throttle and the
 * language, which outlive a single test, both before and after it. The helpers open a connection
 * for each call and commit what they write, so the code under test finds the rows through its own
 * connection.
 */
#include "security_fixture.h"

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"
#include "security/logic/login_check.h"

namespace pos::test {
void SecurityTest::SetUp() {
  dir = std::make_unique<TempProgramDir>();
  clock = std::make_unique<TestClock>(QDateTime(QDate(2026, 3, 1), QTime(9, 0, 0)));
  login_throttle().clear();
  translator().set_language(QStringLiteral("en"));
}

void SecurityTest::TearDown() {
  clock.reset();
  login_throttle().clear();
  translator().set_language(QStringLiteral("ar"));
  // The folder is made first and removed last, so the steps in between run while it still exists.
  dir.reset();
}

qint64 SecurityTest::add_employee(const QString& username, const std::optional<QString>& password,
                                  const QString& role, const QString& full_name,
                                  const QVariant& permissions) {
  db::Connection conn = connect_db();
  conn.execute(
      QStringLiteral("INSERT INTO employees (username, password, role, full_name, "
                     "permissions) VALUES (?, ?, ?, ?, ?)"),
      {username, password ? QVariant(*password) : QVariant(), role, full_name, permissions});
  // The id belongs to the last insert on this connection, so it is read before the connection goes
  // away.
  const qint64 id = conn.last_insert_rowid();
  conn.commit();
  return id;
}

QVariant SecurityTest::employee_value(const QString& username, const QString& column) {
  // `column` comes from the tests' own literals.
  db::Connection conn = connect_db();
  // A column name cannot be bound as a parameter, so it is put into the text; the user name is
  // bound.
  return conn.scalar(QStringLiteral("SELECT %1 FROM employees WHERE username=?").arg(column),
                     {username});
}

std::optional<QString> SecurityTest::setting(const QString& key) {
  db::Connection conn = connect_db();
  const auto row = conn.fetch_one(QStringLiteral("SELECT value FROM settings WHERE key=?"), {key});
  // A missing row gives nullopt and an empty value gives an empty text; tests rely on the
  // difference.
  if (!row) return std::nullopt;
  return row->text(0);
}

void SecurityTest::put_setting(const QString& key, const QVariant& value) {
  db::Connection conn = connect_db();
  conn.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)"),
               {key, value});
  conn.commit();
}

// Built in memory only. It lacks "users", unlike the manager below, who has that permission but
// not the admin role.
UserData admin_user() {
  UserData u;
  u.id = 1;
  u.username = QStringLiteral("admin");
  u.role = QStringLiteral("admin");
  u.permissions = {QStringLiteral("pos")};
  return u;
}

UserData manager_with_users() {
  UserData u;
  u.id = 50;
  u.username = QStringLiteral("boss");
  u.role = QStringLiteral("manager");
  u.permissions = {QStringLiteral("pos"), QStringLiteral("users")};
  return u;
}

}  // namespace pos::test

/*
 * Gives each settings test a program folder of its own and makes it the working directory, so
 * relative paths such as "assets" resolve there. The helpers work on the settings table directly,
 * past a page cache under test, which has to load again to see their changes.
 */
#include "settings_fixture.h"

#include "core/db.h"
#include "support/setting_faults.h"

namespace pos::test {

void SettingsTest::SetUp() {
  dir = std::make_unique<TempProgramDir>(true);
  old_cwd = QDir::currentPath();
  QDir::setCurrent(dir->path());
}

void SettingsTest::TearDown() {
  // The process leaves the folder before it is removed, since Windows does not delete a current
  // directory.
  QDir::setCurrent(old_cwd);
  dir.reset();
}

std::optional<QString> SettingsTest::stored(const QString& key) {
  const auto value = stored_setting(key);
  if (!value) return std::nullopt;
  return value->toString();
}

void SettingsTest::store(const QString& key, const QString& value) { set_setting(key, value); }

void SettingsTest::store_null(const QString& key) {
  auto conn = connect_db();
  conn.execute(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES (?, NULL)"),
               {key});
  conn.commit();
}

void SettingsTest::remove(const QString& key) {
  auto conn = connect_db();
  remove_settings(conn, {key});
  conn.commit();
}

void SettingsTest::make_writes_fail(const QString& key) { test::make_setting_writes_fail(key); }

}  // namespace pos::test

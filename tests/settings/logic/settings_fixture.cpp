#include "settings_fixture.h"

#include "core/db.h"

namespace pos::test {

void SettingsTest::SetUp() {
  dir = std::make_unique<TempProgramDir>(true);
  old_cwd = QDir::currentPath();
  QDir::setCurrent(dir->path());
}

void SettingsTest::TearDown() {
  QDir::setCurrent(old_cwd);
  dir.reset();
}

std::optional<QString> SettingsTest::stored(const QString& key) {
  auto conn = connect_db();
  const auto row = conn.fetch_one(QStringLiteral("SELECT value FROM settings WHERE key=?"), {key});
  if (!row) return std::nullopt;
  return row->text(0);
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
  conn.execute(QStringLiteral("DELETE FROM settings WHERE key=?"), {key});
  conn.commit();
}

void SettingsTest::make_writes_fail(const QString& key) {
  auto conn = connect_db();
  // The key is a fixed name from the test itself.
  for (const char* event : {"INSERT", "UPDATE"}) {
    conn.execute_script(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON settings "
                                       "WHEN NEW.key = '%1' BEGIN SELECT RAISE(ABORT, 'disk is "
                                       "full'); END")
                            .arg(key, QString::fromLatin1(event)));
  }
  conn.commit();
}

}  // namespace pos::test

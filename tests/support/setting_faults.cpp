#include "support/setting_faults.h"

#include "core/db.h"

namespace pos::test {

void make_setting_writes_fail(const QString& key) {
  auto conn = connect_db();
  for (const char* event : {"INSERT", "UPDATE"}) {
    conn.execute_script(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON settings WHEN "
                                       "NEW.key = '%1' BEGIN SELECT RAISE(ABORT, 'disk is full'); "
                                       "END")
                            .arg(key, QString::fromLatin1(event)));
  }
}

void make_setting_reads_fail(const QString& key) {
  // The rows move to a table of their own; the settings become a view whose value of `key` is
  // an integer overflow, an error of the statement that reads it, whoever runs it.
  auto conn = connect_db();
  conn.execute_script(
      QStringLiteral(
          "ALTER TABLE settings RENAME TO settings_rows; "
          "CREATE VIEW settings AS SELECT key, CASE WHEN key = '%1' THEN abs(-9223372036854775807 "
          "- 1 - 0 * length(key)) ELSE value END AS value FROM settings_rows; "
          "CREATE TRIGGER settings_insert INSTEAD OF INSERT ON settings BEGIN INSERT OR REPLACE "
          "INTO settings_rows (key, value) VALUES (NEW.key, NEW.value); END; "
          "CREATE TRIGGER settings_update INSTEAD OF UPDATE ON settings BEGIN UPDATE "
          "settings_rows SET key = NEW.key, value = NEW.value WHERE key = OLD.key; END; "
          "CREATE TRIGGER settings_delete INSTEAD OF DELETE ON settings BEGIN DELETE FROM "
          "settings_rows WHERE key = OLD.key; END")
          .arg(key));
}

void make_setting_reads_work() {
  auto conn = connect_db();
  conn.execute_script(
      QStringLiteral("DROP VIEW settings; ALTER TABLE settings_rows RENAME TO settings"));
}

}  // namespace pos::test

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

}  // namespace pos::test

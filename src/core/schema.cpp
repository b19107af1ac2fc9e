#include "core/schema.h"

#include "core/db.h"

namespace pos {

void init_db() {
  auto conn = connect_db();
  conn.execute("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)");
  conn.commit();
}

}  // namespace pos

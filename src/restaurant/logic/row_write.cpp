/*
 * Gives the floor's updates and deletes one shared path; returning before commit keeps a change of
 * nothing unstored.
 */
#include "restaurant/logic/row_write.h"

namespace pos::restaurant {

bool change_one_row(const QString& sql, const db::Params& params) {
  auto conn = connect_db();
  db::WriteTransaction tx(conn);
  conn.execute(sql, params);
  if (conn.changes() == 0) return false;
  tx.commit();
  return true;
}

}  // namespace pos::restaurant

#pragma once
// Rows a test writes and reads on a connection of its own, each write committed at once: a
// fixture that sets up a shop and looks at what the code under test stored derives from this.

#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db.h"

namespace pos::test {

struct DbRows {
  static void exec(const QString& sql, const db::Params& params = {});
  // The first column of the first row; a null QVariant when there is none.
  static QVariant value(const QString& sql, const db::Params& params = {});
  // exec, then the id of the row it inserted.
  static qint64 insert(const QString& sql, const db::Params& params = {});
};

// The rows `sql` reads on `conn`, each as its values joined by "|" (a null as "NULL"), sorted:
// the records held, whatever their ids and order, and a record held twice shows twice.
QStringList row_texts(db::Connection& conn, const QString& sql);

}  // namespace pos::test

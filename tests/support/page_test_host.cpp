/*
 * Carries out the header's helpers; `sync_products` logs a call before it looks at `cycles`, so
 * refused cycles are counted too, and both key helpers flush events before returning.
 */
#include "support/page_test_host.h"

#include <QTest>

#include "support/widget_test_util.h"

namespace pos::test {

bool CountingSyncHost::sync_products(std::function<void()> complete) {
  calls << QStringLiteral("cycle");
  if (!cycles) return false;
  // Holds one callback: a second accepted cycle replaces the first one's.
  pending = std::move(complete);
  return true;
}

void exec_sql(const QString& sql, const db::Params& params) {
  auto conn = connect_db();
  conn.execute(sql, params);
  conn.commit();
}

QVariant scalar_of(const QString& sql) { return connect_db().scalar(sql); }

void type_into(QWidget* widget, const QString& text) {
  widget->setFocus();
  QTest::keyClicks(widget, text);
  flush_events();
}

void press_key(QWidget* widget, Qt::Key key) {
  QTest::keyClick(widget, key);
  flush_events();
}

}  // namespace pos::test

/*
 * Turns the viewer's filters into one SQL statement with bound values, then runs it and makes the
 * rows displayable. `build_log_query` touches no database; `log_rows` reads the columns by
 * position, so the select list and the indexes 0 to 6 must change together. Entity names are
 * translated by a rule chosen from the stored entity type.
 */
#include "reminders/logic/log_viewer.h"

#include <QHash>
#include <functional>

#include "core/display_translation.h"
#include "core/log_translation.h"
#include "core/product_names.h"

namespace pos::reminders {

LogQuery build_log_query(const QString& search, const QString& action, LogDateMode mode,
                         const QString& start, const QString& end) {
  // `WHERE 1=1` lets each filter below append its own AND, whichever of them are in use.
  LogQuery q{QStringLiteral("SELECT id, timestamp, user_name, action_type, entity_type, "
                            "entity_name, details FROM activity_log WHERE 1=1"),
             {}};
  if (!search.isEmpty()) {
    q.sql += QStringLiteral(" AND (user_name LIKE ? OR entity_name LIKE ? OR details LIKE ?)");
    const QString pattern = QStringLiteral("%") + search + QStringLiteral("%");
    // One value per `?`, appended in the same order as the placeholders; a filter that adds a
    // placeholder must add its value in step.
    q.params << pattern << pattern << pattern;
  }
  if (action != QString::fromUtf8(kAllActions)) {
    q.sql += QStringLiteral(" AND action_type = ?");
    q.params << action;
  }
  switch (mode) {
    case LogDateMode::All:
      break;
    case LogDateMode::Today:
      // `now` is UTC in SQLite, so it is moved to local time; the stored timestamp is compared as
      // it stands.
      q.sql += QStringLiteral(" AND DATE(timestamp) = DATE('now', 'localtime')");
      break;
    case LogDateMode::Yesterday:
      q.sql += QStringLiteral(" AND DATE(timestamp) = DATE('now', '-1 day', 'localtime')");
      break;
    case LogDateMode::Week:
      // Counts back from today and includes the first day: on the 15th the range starts at the
      // 8th.
      q.sql += QStringLiteral(" AND DATE(timestamp) >= DATE('now', '-7 days', 'localtime')");
      break;
    case LogDateMode::Month:
      q.sql += QStringLiteral(" AND DATE(timestamp) >= DATE('now', '-30 days', 'localtime')");
      break;
    case LogDateMode::Custom:
      if (!start.isEmpty() && !end.isEmpty()) {
        q.sql += QStringLiteral(" AND DATE(timestamp) BETWEEN ? AND ?");
        q.params << start << end;
      }
      break;
  }
  q.sql += QStringLiteral(" ORDER BY id DESC LIMIT 1000");
  return q;
}

std::vector<LogDisplayRow> log_rows(db::Connection& conn, const LogQuery& query,
                                    const std::function<bool()>& cancelled) {
  const auto rows = conn.execute(query.sql, query.params);
  const QString product = QStringLiteral("منتج");
  const QString store = QStringLiteral("المحل");
  const QString system = QStringLiteral("نظام");
  const QString customer = QStringLiteral("عميل");
  QHash<QString, QString> product_names;  // stored name -> shown name, once per reload
  std::vector<LogDisplayRow> out;
  out.reserve(rows.size());
  for (const db::Row& r : rows) {
    // Asked before each row but after the statement has run, so cancelling saves the translation
    // work, not the query.
    if (cancelled && cancelled()) break;
    const QString entity_type = r.text(4);
    QString name = r.text(5);
    // The branches compare the stored Arabic word, so `entity_type` must stay untranslated until
    // the row is put together below.
    if (entity_type == product && !name.isEmpty()) {
      auto it = product_names.find(name);
      if (it == product_names.end()) {
        const ProductNameTranslations t = get_product_name_translations(name);
        it = product_names.insert(name, get_localized_product_name(name, t.name_en, t.name_fr));
      }
      name = *it;
    } else if (entity_type == customer && !name.isEmpty()) {
      name = shown_customer_name(name);
    } else if (entity_type == store && !name.isEmpty()) {
      name = translate_log_store_name(name);
    } else if (entity_type == system) {
      // The program's own rows (server settings, the store's status, clearing the data) name
      // their subject with a fixed word, not a record's name.
      name = translate_log_entity_type(name);
    }
    out.push_back({r[0].toString(), r.text(1), translate_employee_name_with_device(r.text(2)),
                   translate_log_action_type(r.text(3)), translate_log_entity_type(entity_type),
                   name, translate_log_details(r.text(6))});
  }
  return out;
}

}  // namespace pos::reminders

#include "core/plugins.h"

#include <sqlite3.h>

#include <optional>

#include "core/db.h"
#include "core/json.h"

namespace pos {

namespace {

const QString kSettingKey = QStringLiteral("locally_disabled_plugins");

// Valid JSON that is not an array of texts is never written by the program; its non-text
// items and any non-array value list nothing.
QStringList parse_list(const QString& text) {
  QStringList keys;
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->is_array()) return keys;
  for (const json::Value& item : parsed->as_array())
    if (item.is_string()) keys << item.as_string();
  return keys;
}

QStringList stored_list(db::Connection& conn) {
  const std::optional<QVariant> stored = stored_setting(conn, kSettingKey);
  if (!stored || stored->isNull() || stored->toString().isEmpty()) return {};
  return parse_list(stored->toString());
}

// nullopt when the setting could not be read at all.
std::optional<QStringList> read_list() {
  try {
    auto conn = connect_db();
    return stored_list(conn);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

QStringList get_locally_disabled_plugins() { return read_list().value_or(QStringList()); }

bool is_plugin_enabled(const QString& plugin_key) {
  return !get_locally_disabled_plugins().contains(plugin_key);
}

bool is_plugin_enabled_for_background(const QString& plugin_key) {
  const auto keys = read_list();
  return keys && !keys->contains(plugin_key);
}

void set_plugin_local_state(const QString& plugin_key, bool enabled) {
  // Read on the connection that writes, and let a failed read stop the switch: writing a list
  // built from a read that failed would switch every other feature back on.
  auto conn = connect_db();
  QStringList keys = stored_list(conn);
  keys.removeDuplicates();
  keys.removeAll(plugin_key);
  if (!enabled) keys << plugin_key;

  json::Array items;
  for (const QString& key : keys) items.emplace_back(key);
  conn.execute(QStringLiteral("UPDATE settings SET value=? WHERE key=?"),
               {json::dump(json::Value(std::move(items))), kSettingKey});
  if (conn.changes() == 0)
    throw db::DbError("the setting locally_disabled_plugins is missing", SQLITE_NOTFOUND);
  conn.commit();
}

}  // namespace pos

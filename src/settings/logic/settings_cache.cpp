#include "settings/logic/settings_cache.h"

#include "core/db.h"

namespace pos::settings {

void SettingsPageCache::load() {
  QHash<QString, QString> fresh;
  try {
    auto conn = connect_db();
    for (auto& [key, value] : all_settings(conn)) fresh.insert(key, value);
  } catch (...) {
    // A page built from an unreadable table shows empty fields; the next switch reads again.
    fresh.clear();
  }
  values_ = std::move(fresh);
}

QString SettingsPageCache::get_setting(const QString& key) {
  if (!values_) load();
  return values_->value(key);
}

std::optional<QString> SettingsPageCache::find(const QString& key) {
  if (!values_) load();
  const auto found = values_->constFind(key);
  if (found == values_->constEnd()) return std::nullopt;
  return *found;
}

void SettingsPageCache::update_setting(const QString& key, const QString& value) {
  update_settings({{key, value}});
}

void SettingsPageCache::update_settings(const std::vector<SettingValue>& values) {
  {
    auto conn = connect_db();
    db::WriteTransaction tx(conn);
    for (const auto& v : values) set_setting(conn, v.key, v.value);
    tx.commit();
  }
  // An unloaded copy stays unloaded: its next load reads the committed values.
  if (!values_) return;
  for (const auto& v : values) values_->insert(v.key, v.value);
}

}  // namespace pos::settings

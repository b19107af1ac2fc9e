#pragma once
// The settings window's copy of the settings table: one read per page build, no connection per
// value. Writes go to the table first; the copy changes only once they are committed.

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace pos::settings {

struct SettingValue {
  QString key;
  QString value;
};

class SettingsPageCache {
 public:
  // Replaces the copy with a fresh read of the table; a failed read leaves an empty copy that
  // counts as loaded. Never throws.
  void load();
  bool loaded() const { return values_.has_value(); }
  // The value, or "" for a key without a row, a NULL or an empty value. Loads when unloaded.
  QString get_setting(const QString& key);
  // The value when the key has a row, an empty one included; nullopt without a row. Loads when
  // unloaded.
  std::optional<QString> find(const QString& key);
  // Stores one value (created when missing) and commits; throws db::DbError, the copy then
  // keeps its old value.
  void update_setting(const QString& key, const QString& value);
  // Stores every value in one transaction: all or none. The copy changes only after the commit.
  void update_settings(const std::vector<SettingValue>& values);

 private:
  std::optional<QHash<QString, QString>> values_;
};

}  // namespace pos::settings

#pragma once
// Automatic backups: how often, where, and the run that the main window's timer starts.

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/database_backup.h"
#include "settings/logic/settings_cache.h"

namespace pos::settings {

struct BackupInterval {
  const char* value;      // stored in `backup_interval`
  const char* label_key;  // its text in the drop-down
  qint64 seconds;
};

// The seven choices in drop-down order.
const std::vector<BackupInterval>& backup_intervals();
// The stored value when it is one of the seven, otherwise "1day".
QString known_interval(const QString& stored);
qint64 interval_seconds(const QString& stored);

// How many automatic backups a folder keeps.
inline constexpr int kKeptAutoBackups = 10;

// Why the choice cannot be saved (a translated text), or none: with automatic backups on, the
// folder must exist and be writable.
std::optional<QString> auto_backup_refusal(bool enabled, const QString& folder);
// The three rows a save writes, in one go.
std::vector<SettingValue> auto_backup_rows(bool enabled, const QString& interval,
                                           const QString& folder);

// "pos_autobackup_%Y%m%d_%H%M%S.db".
QString auto_backup_name(const QDateTime& t);
// When the newest automatic backup in `folder` was taken (from its name); none without one.
std::optional<QDateTime> newest_auto_backup(const QString& folder);

struct AutoBackupRun {
  bool ran = false;  // a backup was attempted
  bool ok = true;    // ... and written
  QString file;      // its path
  QString error;     // why not
};

// With `auto_backup` "1": the oldest automatic backups beyond ten removed, then a backup into
// `backup_path` when the newest one there is older than the interval (or there is none), and
// the oldest beyond ten removed again. Reads the settings and the clock itself; never throws.
AutoBackupRun run_auto_backup_if_due();

}  // namespace pos::settings

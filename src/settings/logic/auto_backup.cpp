#include "settings/logic/auto_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <exception>

#include "core/clock.h"
#include "core/db.h"
#include "core/translator.h"

namespace pos::settings {

namespace {

const QString kPrefix = QStringLiteral("pos_autobackup_");
const QString kStampFormat = QStringLiteral("yyyyMMdd_HHmmss");

// The whole name of an automatic backup.
const QRegularExpression& auto_backup_names() {
  static const QRegularExpression name(QStringLiteral("^pos_autobackup_\\d{8}_\\d{6}\\.db$"));
  return name;
}

// The automatic backups of a folder, oldest first (their names sort by time).
QStringList auto_backups_in(const QString& folder) {
  const QRegularExpression& name = auto_backup_names();
  QStringList out;
  for (const QString& f : QDir(folder).entryList({kPrefix + "*.db"}, QDir::Files, QDir::Name)) {
    if (name.match(f).hasMatch()) out << f;
  }
  return out;
}

// Removes the oldest automatic backups beyond the kept number.
void prune_auto_backups(const QString& folder) {
  QStringList files = auto_backups_in(folder);
  while (files.size() > kKeptAutoBackups) QFile::remove(QDir(folder).filePath(files.takeFirst()));
}

}  // namespace

const std::vector<BackupInterval>& backup_intervals() {
  static const std::vector<BackupInterval> list = {
      {"15min", "backup_interval_15min", 15 * 60},
      {"30min", "backup_interval_30min", 30 * 60},
      {"1hour", "backup_interval_1hour", 3600},
      {"3hours", "backup_interval_3hours", 3 * 3600},
      {"12hours", "backup_interval_12hours", 12 * 3600},
      {"1day", "backup_interval_1day", 86400},
      {"1week", "backup_interval_1week", 7 * 86400},
  };
  return list;
}

QString known_interval(const QString& stored) {
  for (const auto& i : backup_intervals()) {
    if (stored == QLatin1String(i.value)) return stored;
  }
  return QStringLiteral("1day");
}

qint64 interval_seconds(const QString& stored) {
  const QString v = known_interval(stored);
  for (const auto& i : backup_intervals()) {
    if (v == QLatin1String(i.value)) return i.seconds;
  }
  return 86400;
}

std::optional<QString> auto_backup_refusal(bool enabled, const QString& folder) {
  if (!enabled) return std::nullopt;
  const QFileInfo info(folder.trimmed());
  if (folder.trimmed().isEmpty() || !info.isDir() || !info.isWritable()) {
    return _(QStringLiteral("auto_backup_path_invalid"));
  }
  return std::nullopt;
}

std::vector<SettingValue> auto_backup_rows(bool enabled, const QString& interval,
                                           const QString& folder) {
  return {{QStringLiteral("auto_backup"), enabled ? QStringLiteral("1") : QStringLiteral("0")},
          {QStringLiteral("backup_interval"), known_interval(interval)},
          {QStringLiteral("backup_path"), folder.trimmed()}};
}

QString auto_backup_name(const QDateTime& t) {
  return kPrefix + t.toString(kStampFormat) + QStringLiteral(".db");
}

std::optional<QDateTime> newest_auto_backup(const QString& folder) {
  const QStringList files = auto_backups_in(folder);
  if (files.isEmpty()) return std::nullopt;
  const QString stamp = files.last().mid(kPrefix.size(), 15);
  const QDateTime t = QDateTime::fromString(stamp, kStampFormat);
  if (!t.isValid()) return std::nullopt;
  return t;
}

AutoBackupRun run_auto_backup_if_due() {
  AutoBackupRun run;
  try {
    if (pos::get_setting(QStringLiteral("auto_backup")) != QLatin1String("1")) return run;
    const QString folder = pos::get_setting(QStringLiteral("backup_path")).trimmed();
    const QDateTime now = clock::now();
    // A run killed between its backup and the pruning left one too many; the next ones, due or
    // not, take it away.
    prune_auto_backups(folder);
    const auto newest = newest_auto_backup(folder);
    const qint64 every = interval_seconds(pos::get_setting(QStringLiteral("backup_interval")));
    // A newest backup "from the future" (the clock was put back) does not stop them for good.
    if (newest && newest->secsTo(now) < every && *newest <= now) return run;
    run.ran = true;
    if (auto refusal = auto_backup_refusal(true, folder)) {
      run.ok = false;
      run.error = *refusal;
      return run;
    }
    // A backup killed half-way left its working file, as large as the database.
    remove_backup_leftovers(folder, auto_backup_names());
    run.file = QDir(folder).filePath(auto_backup_name(now));
    const DatabaseFileResult r = backup_database(run.file);
    run.ok = r.ok;
    run.error = r.error;
    if (!r.ok) return run;
    prune_auto_backups(folder);
  } catch (const std::exception& e) {
    run.ran = true;
    run.ok = false;
    run.error = QString::fromUtf8(e.what());
  }
  return run;
}

}  // namespace pos::settings

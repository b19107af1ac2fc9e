#pragma once
// The settings window's own copy of the sync log: one line "[HH:MM:SS] message" per message,
// kept in `sync_logs`. The cloud page's log box opens on the cloud manager's `sync_log`, a
// different table that holds every line, those written while no settings window was open too.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pos::settings {

inline constexpr const char* SYNC_LOGS_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS sync_logs (id INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT)";
// How many stored lines the cloud page shows when it is built.
inline constexpr int SYNC_LOG_SHOWN_LINES = 100;

// "HH:MM:SS" of the local time.
QString sync_log_timestamp(const QDateTime& at);
// "[" + timestamp + "] " + message.
QString sync_log_line(const QString& timestamp, const QString& message);
// Creates the table when missing, appends the line and commits, on a connection of its own.
// Throws db::DbError.
void store_sync_log_line(const QString& line);
// The newest `limit` lines, oldest first (the table is created when missing). Throws
// db::DbError.
QStringList load_sync_log_lines(int limit = SYNC_LOG_SHOWN_LINES);

}  // namespace pos::settings

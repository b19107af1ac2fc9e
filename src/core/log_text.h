#pragma once
// A sync-log line kept as its text key and arguments, so that whatever shows it renders it in
// the interface language of that moment; what is stored is rendered once, when written. A plain
// line carries a text that comes from no table.

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <type_traits>

namespace pos {

class LogText;

// One argument of a line: a value as `_` takes it, or a text of the tables rendered with it. A
// text value (a name, a reason) comes from outside the tables and is set in the line fenced
// (core/bidi_fence.h), so its own script never turns the words and signs beside it: "Karim H."
// in an Arabic line keeps its full stop after the H.
class LogArg {
 public:
  template <typename T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, LogText> &&
           std::is_constructible_v<QVariant, const T&>) LogArg(const T& value)
      : value_(value) {}
  LogArg(const LogText& text);

  QVariant rendered() const;
  LogArg with_texts(const std::function<QString(const QString&)>& change) const;

 private:
  LogArg() = default;
  QVariant value_;
  std::shared_ptr<const LogText> text_;
};

class LogText {
 public:
  LogText() = default;
  // A text kept as it is, in every language.
  static LogText plain(const QString& text);

  // The text in the current language, filled with the arguments rendered likewise.
  QString render() const;
  // The same line with `change` applied to each text value it carries (and to a plain text):
  // how a secret is kept out of it.
  LogText with_texts(const std::function<QString(const QString&)>& change) const;
  // Rendered without the emoji this machine's fonts cannot draw.
  LogText without_unsupported_emoji() const;

  bool is_plain() const { return key_.isEmpty(); }

 private:
  friend LogText log_text(const QString& key, QList<LogArg> args);
  friend LogText log_count(const QString& key, qint64 n, QList<LogArg> more);
  QString key_;
  // The first argument is a count: its form is chosen as the line is rendered (`count_key`).
  bool counted_ = false;
  QString plain_;
  QList<LogArg> args_;
  bool strip_emoji_ = false;
};

// The one way a line of the tables is made: `log_text("log_sync_error", {reason})`.
LogText log_text(const QString& key, QList<LogArg> args = {});
// A line, or a part of one, that counts: `n` in {0}, in the singular or the plural of the
// language it is rendered in, `more` after it.
LogText log_count(const QString& key, qint64 n, QList<LogArg> more = {});

// The lines a step leaves, oldest first.
using LogLines = QList<LogText>;

// "[HH:MM:SS] message": how a sync-log line is stamped, stored and shown.
QString stamped_log_line(const QDateTime& time, const QString& message);
// Creates `sync_log` when missing and returns its newest `limit` lines as stored, oldest first:
// what the sync bar and the cloud page show before the lines of this run. Throws db::DbError.
QStringList read_latest_sync_log(int limit);

// A line as the writer hands it on: its time and its text, the secret already taken out.
struct SyncLogLine {
  QDateTime time;
  LogText text;
  // In the current language.
  QString message() const { return text.render(); }
  // Stamped with `time`; a line with no time (one read back as stored) is its text alone.
  QString stamped() const;
};

}  // namespace pos

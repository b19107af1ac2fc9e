/*
 * Builds log lines from a text key and arguments, and puts them into words only when render() is
 * called. log_text and log_count fill a line; render() first renders its arguments, going down
 * into nested lines, then passes the values to `_`. with_texts and without_unsupported_emoji
 * return changed copies, so a line already handed on stays as it was.
 */
#include "core/log_text.h"

#include <algorithm>

#include "core/bidi_fence.h"
#include "core/db.h"
#include "core/display_translation.h"
#include "core/translator.h"

namespace pos {

LogArg::LogArg(const LogText& text) : text_(std::make_shared<const LogText>(text)) {}

// A nested line gets no fence of its own, though the string values inside it are fenced as they
// render. Values of other types pass through unconverted.
QVariant LogArg::rendered() const {
  if (text_) return text_->render();
  if (value_.typeId() == QMetaType::QString) return fenced(value_.toString());
  return value_;
}

LogArg LogArg::with_texts(const std::function<QString(const QString&)>& change) const {
  LogArg changed;
  // A nested line is rebuilt, not edited, because copies of this argument share it through text_.
  if (text_) {
    changed.text_ = std::make_shared<const LogText>(text_->with_texts(change));
  } else if (value_.typeId() == QMetaType::QString) {
    changed.value_ = change(value_.toString());
  } else {
    changed.value_ = value_;
  }
  return changed;
}

LogText LogText::plain(const QString& text) {
  LogText line;
  line.plain_ = text;
  return line;
}

LogText log_text(const QString& key, QList<LogArg> args) {
  LogText line;
  line.key_ = key;
  line.args_ = std::move(args);
  return line;
}

LogText log_count(const QString& key, qint64 n, QList<LogArg> more) {
  LogText line = log_text(key, std::move(more));
  // render() reads the count from position 0, so `n` must stand ahead of `more`.
  line.args_.prepend(LogArg(n));
  line.counted_ = true;
  return line;
}

QString LogText::render() const {
  QString text = plain_;
  if (!is_plain()) {
    QVariantList values;
    values.reserve(args_.size());
    for (const LogArg& arg : args_) values.append(arg.rendered());
    text = _(counted_ ? count_key(key_, values.value(0).toLongLong()) : key_, values);
  }
  return strip_emoji_ ? strip_unsupported_emoji(text) : text;
}

LogText LogText::with_texts(const std::function<QString(const QString&)>& change) const {
  LogText changed = *this;
  if (is_plain()) changed.plain_ = change(plain_);
  for (LogArg& arg : changed.args_) arg = arg.with_texts(change);
  return changed;
}

LogText LogText::without_unsupported_emoji() const {
  LogText changed = *this;
  changed.strip_emoji_ = true;
  return changed;
}

QString stamped_log_line(const QDateTime& time, const QString& message) {
  return QLatin1Char('[') + time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("] ") +
         message;
}

QStringList read_latest_sync_log(int limit) {
  auto conn = connect_db();
  conn.execute(
      "CREATE TABLE IF NOT EXISTS sync_log (id INTEGER PRIMARY KEY AUTOINCREMENT, message TEXT, "
      "created_at TIMESTAMP)");
  // With ids 1 to 5 and a limit of 3 this reads 5, 4, 3, and the reversal below makes it 3, 4, 5.
  const auto rows = conn.execute("SELECT message FROM sync_log ORDER BY id DESC LIMIT ?", {limit});
  QStringList messages;
  for (const auto& row : rows) messages.append(row.text(0));
  std::reverse(messages.begin(), messages.end());
  return messages;
}

QString SyncLogLine::stamped() const {
  return time.isValid() ? stamped_log_line(time, message()) : message();
}

}  // namespace pos

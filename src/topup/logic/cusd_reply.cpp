#include "topup/logic/cusd_reply.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

#include "core/text.h"

namespace pos::topup {

namespace {

bool all_hex(const QString& s) {
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    if (!hex) return false;
  }
  return true;
}

// UTF-16 big-endian from hex pairs; nullopt for an odd length, a non-hex character or a broken
// surrogate pair.
std::optional<QString> decode_ucs2_hex(const QString& hex) {
  if (hex.isEmpty() || hex.size() % 4 != 0 || !all_hex(hex)) return std::nullopt;
  const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
  QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate()) {
      if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()) return std::nullopt;
      ++i;
    } else if (c.isLowSurrogate()) {
      return std::nullopt;
    }
  }
  return text;
}

// What an operator's text is made of; a number that happens to be valid hex decodes to
// anything but this.
bool readable(const QString& text) {
  for (const QChar c : text) {
    if (c.isSpace() || c.isDigit() || c.isPunct()) continue;
    if (c.unicode() < 0x80 && c.isPrint()) continue;
    const QChar::Script script = c.script();
    if (script == QChar::Script_Latin || script == QChar::Script_Arabic) continue;
    return false;
  }
  return true;
}

// Line breaks and tabs lay a text out; any other control character (a NUL, an escape) is no
// operator's text but line noise.
bool has_noise(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) {
    return c.category() == QChar::Other_Control && c != QLatin1Char('\n') &&
           c != QLatin1Char('\r') && c != QLatin1Char('\t');
  });
}

// What follows on the same line.
QString status_line_rest(const QString& text) {
  qsizetype end = 0;
  while (end < text.size() && text.at(end) != QLatin1Char('\n') &&
         text.at(end) != QLatin1Char('\r'))
    ++end;
  return text.left(end);
}

QString trim_quotes(QString s) {
  s = s.trimmed();
  qsizetype from = 0;
  qsizetype to = s.size();
  while (from < to && s.at(from) == QLatin1Char('"')) ++from;
  while (to > from && s.at(to - 1) == QLatin1Char('"')) --to;
  return s.mid(from, to - from);
}

}  // namespace

QString _decode_cusd_text(const QString& raw) {
  const QString text = trim_quotes(raw);
  if (text.size() > 8 && text.size() % 4 == 0 && all_hex(text)) {
    if (const auto decoded = decode_ucs2_hex(text); decoded && readable(*decoded)) return *decoded;
  }
  return text;
}

CusdReply parse_cusd(const QString& received) {
  CusdReply reply;
  const qsizetype at = received.indexOf(QLatin1String("+CUSD:"));
  if (at < 0) {
    reply.kind =
        received.contains(QLatin1String("ERROR")) ? CusdReply::Kind::Error : CusdReply::Kind::None;
    return reply;
  }
  reply.kind = CusdReply::Kind::Reply;
  const QString tail = received.mid(at + 6);
  static const QRegularExpression status_re(QStringLiteral("^\\s*([0-9]+)"));
  const auto m = status_re.match(tail);
  if (m.hasMatch()) {
    bool ok = false;
    const int status = m.captured(1).toInt(&ok);
    reply.status = ok ? status : -1;
  }
  const qsizetype first = tail.indexOf(QLatin1Char('"'));
  const qsizetype last = tail.lastIndexOf(QLatin1Char('"'));
  if (first < 0) {
    // The status alone on its line; without one, or with anything else after it, there is
    // neither a status nor a text to read.
    if (!m.hasMatch() || !status_line_rest(tail.mid(m.capturedEnd())).trimmed().isEmpty())
      reply.kind = CusdReply::Kind::Unreadable;
    return reply;
  }
  if (last <= first) {
    reply.kind = CusdReply::Kind::Unreadable;  // the text was cut off
    return reply;
  }
  reply.has_text = true;
  const QString text = tail.mid(first + 1, last - first - 1);
  static const QRegularExpression dcs_re(QStringLiteral("^\\s*,\\s*([0-9]+)"));
  const auto dcs = dcs_re.match(tail.mid(last + 1));
  const QString scheme = dcs.hasMatch() ? dcs.captured(1) : QString();
  if (scheme == QLatin1String("72") || scheme == QLatin1String("8")) {
    QString hex;
    for (const QChar c : text.trimmed())
      if (!c.isSpace()) hex.append(c);
    const auto decoded = decode_ucs2_hex(hex);
    if (!decoded) {
      reply.kind = CusdReply::Kind::Unreadable;
      return reply;
    }
    reply.message = *decoded;
  } else {
    reply.message = _decode_cusd_text(text);
  }
  if (has_noise(reply.message)) {
    reply.kind = CusdReply::Kind::Unreadable;
    reply.message.clear();
  }
  return reply;
}

QString cusd_answer_line(const QString& received) {
  const qsizetype at = received.indexOf(QLatin1String("+CUSD:"));
  if (at < 0) return QString();
  return (QLatin1String("+CUSD:") + status_line_rest(received.mid(at + 6))).trimmed();
}

std::optional<qsizetype> whole_cusd_length(const QString& received) {
  const qsizetype at = received.indexOf(QLatin1String("+CUSD:"));
  if (at < 0) return std::nullopt;
  const qsizetype after = at + 6;
  static const QRegularExpression status_only(QStringLiteral("[ \\t]*[0-9]+[ \\t]*\\r?\\n"));
  static const QRegularExpression text_start(QStringLiteral("[ \\t]*[0-9]+[ \\t]*,[ \\t]*\""));
  // The closing quote is the one followed by the scheme and the line's end: quotes inside the
  // text are never followed by both.
  static const QRegularExpression text_end(QStringLiteral("\"[ \\t]*,[ \\t]*[0-9]+[ \\t]*\\r?\\n"));
  const auto anchored = QRegularExpression::AnchorAtOffsetMatchOption;
  if (const auto m = status_only.match(received, after, QRegularExpression::NormalMatch, anchored);
      m.hasMatch())
    return m.capturedEnd();
  const auto start = text_start.match(received, after, QRegularExpression::NormalMatch, anchored);
  if (!start.hasMatch()) return std::nullopt;
  const auto end = text_end.match(received, start.capturedEnd());
  if (!end.hasMatch()) return std::nullopt;
  return end.capturedEnd();
}

std::vector<std::pair<QString, QString>> parse_menu_options(const QString& text) {
  static const QRegularExpression line_breaks(
      QStringLiteral("\r\n|[\n\r\v\f\x1c\x1d\x1e\u0085\u2028\u2029]"));
  static const QRegularExpression option(
      QStringLiteral("^\\s*(\\d{1,2})\\s*[-.):\u2013\u2014]+\\s*(.+?)\\s*$"),
      QRegularExpression::UseUnicodePropertiesOption);
  std::vector<std::pair<QString, QString>> out;
  for (const QString& line : to_ascii_digits(text).split(line_breaks)) {
    const auto m = option.match(line);
    if (m.hasMatch()) out.emplace_back(m.captured(1), m.captured(2));
  }
  return out;
}

}  // namespace pos::topup

#include "settings/logic/restore_failure.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/text.h"
#include "core/translator.h"

namespace pos::settings {

namespace {

// The most of the reason the box shows: a name read from a damaged file can be of any length.
constexpr qsizetype kShownReason = 300;

// The line as the box may show it: without the file's own control characters, cut to length.
QString shown_line(const QString& line) {
  QString out = without_control_characters(line).trimmed();
  if (out.size() <= kShownReason) return out;
  qsizetype keep = kShownReason;
  if (out.at(keep - 1).isHighSurrogate()) --keep;
  out.truncate(keep);
  return out + QChar(0x2026);
}

}  // namespace

QString restore_failure_text(const QString& reason) {
  // SQLite heads its report with the database's name, which is no problem of the file.
  static const QRegularExpression heading(QStringLiteral(R"(\*\*\* in database \S+ \*\*\*\n?)"));
  QString text = reason;
  text.remove(heading);
  QStringList lines;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString shown = shown_line(line);
    if (!shown.isEmpty()) lines << shown;
  }
  // The first line keeps the brackets it opens whole; their close is on the last line, or cut.
  QString first = lines.value(0);
  for (qsizetype open = first.count(QLatin1Char('(')) - first.count(QLatin1Char(')')); open > 0;
       --open) {
    first += QLatin1Char(')');
  }
  if (lines.size() <= 1) return _(QStringLiteral("restore_failed"), {first});
  return _(QStringLiteral("restore_failed"), {first}) + QLatin1Char('\n') +
         _(QStringLiteral("restore_more_problems"), {lines.size() - 1});
}

}  // namespace pos::settings

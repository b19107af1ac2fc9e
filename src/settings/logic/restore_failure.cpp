#include "settings/logic/restore_failure.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/translator.h"

namespace pos::settings {

QString restore_failure_text(const QString& reason) {
  // SQLite heads its report with the database's name, which is no problem of the file.
  static const QRegularExpression heading(QStringLiteral(R"(\*\*\* in database \S+ \*\*\*\n?)"));
  QString text = reason;
  text.remove(heading);
  const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (lines.size() <= 1) return _(QStringLiteral("restore_failed"), {text.trimmed()});
  // The first line keeps the brackets it opens whole; their close is on the last line.
  QString first = lines.first();
  for (qsizetype open = first.count(QLatin1Char('(')) - first.count(QLatin1Char(')')); open > 0;
       --open) {
    first += QLatin1Char(')');
  }
  return _(QStringLiteral("restore_failed"), {first}) + QLatin1Char('\n') +
         _(QStringLiteral("restore_more_problems"), {lines.size() - 1});
}

}  // namespace pos::settings

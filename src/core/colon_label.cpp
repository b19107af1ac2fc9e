/*
 * Strips a name to its bare text and adds the current language's colon, so closing an already
 * closed name changes nothing; the marks or the value then go around that result.
 */
#include "core/colon_label.h"

#include "core/translator.h"

namespace pos {
namespace {

constexpr char16_t kRightToLeftMark = 0x200F;

// The name without the marks and the colon a closed label already has.
QString bare_name(const QString& name) {
  QString out = name;
  while (out.startsWith(QChar(kRightToLeftMark))) out.remove(0, 1);
  // Marks and spaces go first, since one after the colon would hide it from the test below.
  while (!out.isEmpty() && (out.back() == QChar(kRightToLeftMark) || out.back().isSpace()))
    out.chop(1);
  // "Payé :" loses its colon here and the space before it next, leaving "Payé".
  if (out.endsWith(QLatin1Char(':')) || out.endsWith(QChar(0xFF1A))) out.chop(1);
  while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
  return out;
}

}  // namespace

QString colon_closed(const QString& name) {
  const QString bare = bare_name(name);
  // A name of only a colon ends here too, so colon_line gives its value alone.
  if (bare.isEmpty()) return bare;
  return bare + (translator().current_language() == QLatin1String("fr") ? QStringLiteral(" :")
                                                                        : QStringLiteral(":"));
}

QString colon_label(const QString& name) {
  const QString label = colon_closed(name);
  if (label.isEmpty() || translator().current_language() != QLatin1String("ar")) return label;
  return QChar(kRightToLeftMark) + label + QChar(kRightToLeftMark);
}

QString colon_line(const QString& name, const QString& value) {
  const QString label = colon_closed(name);
  return label.isEmpty() ? value : label + QLatin1Char(' ') + value;
}

}  // namespace pos

#include "ui/caption.h"

namespace pos::ui {

QString caption(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace pos::ui

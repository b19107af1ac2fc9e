/*
 * Places store fields in a two-column grid and strips closing colons from labels.
 */
#include "settings/logic/store_identity.h"

namespace pos::settings {

GridCell store_field_cell(int index, bool is_ltr) {
  const int place = index % 2;
  // Index 3 gives row 1, column 1 left to right, otherwise column 0.
  return {index / 2, is_ltr ? place : 1 - place};
}

QString without_trailing_colons(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && (text[end - 1] == QLatin1Char(':') || text[end - 1] == QChar(0xFF1A))) --end;
  return text.left(end);
}

}  // namespace pos::settings

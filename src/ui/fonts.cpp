#include "ui/fonts.h"

#include <QString>

namespace pos {

QFont cairo_font(int point_size, bool bold) {
  QFont font(QStringLiteral("Cairo"));
  if (point_size > 0) font.setPointSize(point_size);
  font.setBold(bold);
  return font;
}

QFont cairo_font_px(int pixel_size, bool bold) {
  QFont font(QStringLiteral("Cairo"));
  if (pixel_size > 0) font.setPixelSize(pixel_size);
  font.setBold(bold);
  return font;
}

}  // namespace pos

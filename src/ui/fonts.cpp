/*
 * Builds Cairo fonts and turns text measured in them into heights, widths and sizes. The builders
 * name the family without checking that it is there. So load_program_fonts has to run before
 * anything is measured, or Qt measures with a substitute font.
 */
#include "ui/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "core/format.h"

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

int line_height_at_least(const QFont& font, int floor) {
  return std::max(floor, QFontMetrics(font).height());
}

int figure_width(const QFont& font, double widest, int padding, int least) {
  // The padding is added before the comparison: figures 70 wide with padding 16 and a least of 80
  // give 86.
  return std::max(least, QFontMetrics(font).horizontalAdvance(format_amount(widest)) + padding);
}

// Stops at 6 points even if the text is still too tall. A font set in pixels reports a point size
// of -1 and comes back unchanged.
QFont font_fitting_height(QFont font, const QString& text, int height) {
  const auto tall = [&text](const QFont& f) {
    return QFontMetrics(f)
        .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text)
        .height();
  };
  while (font.pointSize() > 6 && tall(font) > height) font.setPointSize(font.pointSize() - 1);
  return font;
}

QString load_program_fonts(const QString& folder) {
  QString family;
  const QDir fonts(folder);
  for (const char* name : {"Cairo.ttf", "Cairo-Bold.ttf"}) {
    // QDir takes an empty path as the current directory, so fonts lying there would be loaded.
    if (folder.isEmpty()) break;
    const QString path = fonts.filePath(QString::fromLatin1(name));
    if (!QFile::exists(path)) continue;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) continue;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (family.isEmpty() && !families.isEmpty()) family = families.first();
  }
  if (family.isEmpty()) family = QStringLiteral("Noto Sans Arabic");
  QFont font = QApplication::font();
  font.setFamilies({family, QStringLiteral("Noto Sans Arabic")});
  QApplication::setFont(font);
  return family;
}

}  // namespace pos

/*
 * Builds an icon's path from its name under the program folder and decodes that file anew on each
 * call.
 */
#include "ui/logic/nav_icons.h"

#include <QDir>
#include <QImageReader>

#include "core/db.h"

namespace pos {

QString nav_icon_path(const QString& name) {
  return QDir(get_app_base_dir())
      .filePath(QStringLiteral("assets/nav_icons/") + name + QStringLiteral(".png"));
}

QImage read_nav_icon(const QString& name) {
  QImageReader reader(nav_icon_path(name));
  return reader.read();
}

}  // namespace pos

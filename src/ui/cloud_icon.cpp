#include "ui/cloud_icon.h"

#include <QDir>

#include "core/db.h"

namespace pos {

QPixmap load_cloud_icon(const QString& name) {
  const QDir folder(QDir(get_app_base_dir()).filePath(QStringLiteral("assets/nav_icons")));
  QPixmap picture(folder.filePath(name + QStringLiteral(".png")));
  if (picture.isNull()) return picture;
  return picture.scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace pos

#include "ui/cloud_icon.h"

#include "ui/logic/nav_icons.h"

namespace pos {

QPixmap load_cloud_icon(const QString& name) {
  const QImage picture = read_nav_icon(name);
  if (picture.isNull()) return QPixmap();
  return QPixmap::fromImage(picture.scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace pos

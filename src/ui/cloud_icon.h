#pragma once
// The small white and dark icons of the cloud pages and windows.

#include <QPixmap>
#include <QString>

namespace pos {

// The line icon `name` (read_nav_icon) at 18 x 18; a null pixmap when its file is missing or is
// not a picture.
QPixmap load_cloud_icon(const QString& name);

}  // namespace pos

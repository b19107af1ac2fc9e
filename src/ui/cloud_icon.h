#pragma once
// The small white and dark icons of the cloud pages and windows.

#include <QPixmap>
#include <QString>

namespace pos {

// "assets/nav_icons/" + name + ".png" of the program folder at 18 x 18; a null pixmap when the
// file is missing or is not a picture.
QPixmap load_cloud_icon(const QString& name);

}  // namespace pos

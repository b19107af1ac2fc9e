#pragma once
// The program's line icons, drawn by the build into "assets/nav_icons" of the program folder
// (beside the executable, whatever the working directory). Every page reads them through here.

#include <QImage>
#include <QString>

namespace pos {

// The file of the icon `name` ("cart", "cloud_dark"): "<name>.png" in that folder.
QString nav_icon_path(const QString& name);
// The icon as drawn; a null image when its file is missing or is no picture.
QImage read_nav_icon(const QString& name);

}  // namespace pos

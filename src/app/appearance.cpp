#include "app/appearance.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "core/db.h"
#include "ui/colors.h"
#include "ui/fonts.h"
#include "ui/themed_style.h"

namespace pos::app {

QString _load_bundled_fonts() {
  QString folder;
  try {
    folder = QDir(get_app_base_dir()).filePath(QStringLiteral("fonts"));
  } catch (...) {
  }
  return load_program_fonts(folder);
}

void apply_appearance(const QString& mode) {
  QApplication::setStyle(make_program_style());
  apply_mode_palette(mode);
}

std::optional<QString> _icon_path(const QString& argv0) {
  QStringList candidates;
  try {
    candidates << QDir(get_app_base_dir()).filePath(QStringLiteral("icon.ico"));
  } catch (...) {
  }
  if (!argv0.isEmpty()) {
    candidates << QFileInfo(QFileInfo(argv0).absoluteFilePath()).dir().filePath("icon.ico");
  }
  const QString own_dir = QCoreApplication::applicationDirPath();
  if (!own_dir.isEmpty()) candidates << QDir(own_dir).filePath(QStringLiteral("icon.ico"));
  for (const QString& path : candidates) {
    if (QFileInfo(path).isFile()) return path;
  }
  return std::nullopt;
}

void install_window_icon(const QString& argv0) {
  try {
    const auto path = _icon_path(argv0);
    if (!path) return;
    // The application icon is what every window shows unless its own code sets one.
    const QIcon icon(*path);
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
  } catch (...) {
  }
}

}  // namespace pos::app

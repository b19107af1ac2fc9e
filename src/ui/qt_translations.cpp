#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "core/db.h"

namespace pos {

bool load_qt_translations(const QString& lang) {
  // Qt would turn the whole application right to left on loading an Arabic translation and
  // mirror every page that already places its widgets on their physical sides.
  QGuiApplication::setLayoutDirection(Qt::LeftToRight);
  static QTranslator* current = nullptr;
  if (current) {
    QCoreApplication::removeTranslator(current);
    delete current;
    current = nullptr;
  }
  if (lang.isEmpty() || lang == QLatin1String("en")) return true;
  auto translator = std::make_unique<QTranslator>();
  const QString name = QStringLiteral("qtbase_") + lang;
  QStringList folders;
  try {
    folders << QDir(get_app_base_dir()).filePath(QStringLiteral("translations"));
  } catch (...) {
  }
  folders << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& folder : folders) {
    if (translator->load(name, folder)) {
      current = translator.release();
      QCoreApplication::installTranslator(current);
      return true;
    }
  }
  return false;
}

}  // namespace pos

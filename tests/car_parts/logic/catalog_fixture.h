#pragma once
// What the catalogue tests share: a small picture file's bytes and a real cloud manager pointed
// at the stand-in with a registered store and no pauses between attempts.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <chrono>

#include "cloud/cloud_sync_manager.h"
#include "support/temp_program_dir.h"

namespace pos::test {

inline QByteArray png_bytes(QSize size = QSize(20, 10)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The address keeps `trailing` after it, which every request must drop.
inline void point_at_stand_in(CloudSyncManager& manager, const QString& base_url,
                              const QString& trailing = QStringLiteral("/")) {
  manager.set_server_url(base_url + trailing);
  manager.set_store_id(QString("s1"));
  manager.set_api_key(QString("k1"));
  manager.set_pause_function([](std::chrono::milliseconds) {});
  manager.session().set_sleep_function([](std::chrono::milliseconds) {});
}

// A program folder as the working directory (pictures land in its "assets") and a temporary
// folder of the test's own, both put back when this goes.
class CatalogFolders {
 public:
  CatalogFolders() : cwd_(QDir::currentPath()), tmpdir_(qgetenv("TMPDIR")) {
    QDir::setCurrent(program_.path());
    qputenv("TMPDIR", temp_.path().toUtf8());
  }
  ~CatalogFolders() {
    qputenv("TMPDIR", tmpdir_);
    QDir::setCurrent(cwd_);
  }
  CatalogFolders(const CatalogFolders&) = delete;
  CatalogFolders& operator=(const CatalogFolders&) = delete;
  QString temp_path(const QString& name) const { return QDir(temp_.path()).filePath(name); }

 private:
  TempProgramDir program_;
  QTemporaryDir temp_;
  QString cwd_;
  QByteArray tmpdir_;
};

}  // namespace pos::test

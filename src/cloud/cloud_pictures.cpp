/*
 * Stores picture bytes as asset files and downloads pictures over http or https. A caller first
 * gets the bytes, then hands them over with the text that identified them, from which the file
 * name is derived. Failures come back as empty results, and exceptions go to the console.
 */
#include "cloud/cloud_pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <exception>

#include "cloud/pulled_pictures.h"
#include "core/db.h"
#include "ui/logic/stored_images.h"

namespace pos::cloud {

QString keep_cloud_picture(const QByteArray& bytes, const QString& name_key,
                           const QString& prefix) {
  try {
    const QString name = stored_image_name(name_key, prefix);
    const QString path = stored_image_path(name_key, prefix);
    // An existing file settles the matter before the bytes are looked at, so even bytes over the
    // cap return its path.
    if (QFileInfo(QDir(get_app_base_dir()).filePath(path)).isFile()) return path;
    if (bytes.size() > platform::kPictureCap) return {};
    return store_pulled_picture(bytes, name, {85, QSize(512, 512)});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cloud picture not kept: %s\n", e.what());
  }
  return {};
}

std::optional<QByteArray> download_cloud_picture(const net::HttpSession& session,
                                                 const QString& url, double timeout) {
  // A file: or any other scheme would read this computer, not the service's picture.
  const QString scheme = QUrl(url).scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
  try {
    net::RequestOptions options;
    options.timeout = timeout;
    // The same cap as in keep_cloud_picture, so a body that passes here is not refused there for
    // its size.
    options.max_body_bytes = platform::kPictureCap;
    options.retry = false;
    net::Response answer = session.get(url, options);
    if (answer.status != 200) return std::nullopt;
    return std::move(answer.body);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Cloud picture not downloaded: %s\n", e.what());
  }
  return std::nullopt;
}

}  // namespace pos::cloud

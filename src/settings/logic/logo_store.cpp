/*
 * Checks a chosen picture, copies it into the images folder and records the copy's path in the
 * settings. The copy goes to a temporary file first, the setting is written next, and the rename
 * to the final name comes last. This order matters: a failure before the rename leaves the old
 * copy in place, and a failed rename is answered by writing the old setting back.
 */
#include "settings/logic/logo_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/translator.h"
#include "platform/logic/picture_file.h"

namespace pos::settings {
namespace {

// Relative to the working directory, which start-up makes the program folder.
constexpr const char* kImagesFolder = "assets";

// Copies the contents and the time stamps; the temporary file stays open for the caller.
bool copy_with_times(const QString& source, QTemporaryFile& target, QString* error) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    *error = in.errorString();
    return false;
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 16);
    // A failed read also returns an empty chunk; without this check a partial copy could be taken
    // for a whole one.
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      *error = in.errorString();
      return false;
    }
    if (target.write(chunk) != chunk.size()) {
      *error = target.errorString();
      return false;
    }
  }
  // Buffered bytes reach the file here, so a write error may first show now. The flush must also
  // precede the time stamps, which a later write would change.
  if (!target.flush()) {
    *error = target.errorString();
    return false;
  }
  const QFileInfo info(source);
  // The results are ignored: a copy that could not take over the source's times is still accepted.
  target.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
  target.setFileTime(info.lastRead(), QFileDevice::FileAccessTime);
  return true;
}

LogoUploadResult failed(const QString& reason) {
  return {false, {}, _(QStringLiteral("logo_upload_failed")).replace(QLatin1String("{0}"), reason)};
}

}  // namespace

QString logo_extension(const QString& file_name) {
  const QString name = QFileInfo(file_name).fileName();
  qsizetype start = 0;
  while (start < name.size() && name[start] == QLatin1Char('.')) ++start;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  // "Logo.PNG" has start 0 and dot 4 and gives ".PNG"; ".logo" has start 1 and dot 0 and gives "".
  return dot > start ? name.mid(dot) : QString();
}

QString logo_destination(const QString& chosen_path) {
  return QDir::toNativeSeparators(QString::fromLatin1(kImagesFolder) +
                                  QStringLiteral("/store_logo") + logo_extension(chosen_path));
}

LogoUploadResult store_logo(SettingsPageCache& cache, const QString& chosen_path) {
  try {
    // Decoded only as a check; the result is dropped and the file itself is copied byte for byte.
    platform::load_picture(chosen_path, platform::kPictureBudget);
  } catch (const platform::PictureTooLarge& e) {
    return failed(e.text());
  } catch (const std::exception& e) {
    return failed(_(QStringLiteral("logo_not_a_picture")) + QStringLiteral(" (") +
                  QString::fromUtf8(e.what()) + QLatin1Char(')'));
  }
  const QString destination = logo_destination(chosen_path);
  const QFileInfo dest_info(destination);
  if (dest_info.exists() &&
      dest_info.canonicalFilePath() == QFileInfo(chosen_path).canonicalFilePath()) {
    return failed(_(QStringLiteral("logo_is_stored_copy")));
  }
  if (!QDir().mkpath(QString::fromLatin1(kImagesFolder))) {
    return failed(_(QStringLiteral("logo_folder_failed")));
  }
  // Made in the destination's own folder, so the rename stays within one file system. The object
  // deletes the file on each early return below, until setAutoRemove(false).
  QTemporaryFile part(QString::fromLatin1(kImagesFolder) +
                      QStringLiteral("/store_logo_XXXXXX.part"));
  if (!part.open()) return failed(part.errorString());
  QString error;
  if (!copy_with_times(chosen_path, part, &error)) return failed(error);
  part.close();

  // Read before the update overwrites it, because a failed rename needs it back.
  const QString previous = cache.get_setting(QStringLiteral("store_logo"));
  try {
    cache.update_setting(QStringLiteral("store_logo"), destination);
  } catch (const std::exception& e) {
    return failed(QString::fromUtf8(e.what()));
  }
  std::error_code ec;
  // Replaces a copy already there in one step, on Windows as well.
  std::filesystem::rename(std::filesystem::path(part.fileName().toStdU16String()),
                          std::filesystem::path(destination.toStdU16String()), ec);
  if (ec) {
    // The setting must not name a copy that was never made: put the old value back.
    try {
      cache.update_setting(QStringLiteral("store_logo"), previous);
    } catch (...) {
    }
    return failed(QString::fromStdString(ec.message()));
  }
  part.setAutoRemove(false);
  return {true, destination, {}};
}

}  // namespace pos::settings

/*
 * Finds the recognition program and its language data on disk, or fetches them as a zip archive.
 * ensure_ocr_engine_downloaded sets the order: look for an existing copy, download to a file,
 * compare its SHA-256, unpack, then look again. unpack_ocr_engine checks every member, extracts
 * into a staging folder and only then swaps the finished folders into place. Failures along the
 * way end in an OcrError with a translated text.
 */
#include "inventory/ocr/logic/ocr_provision.h"

#include <sys/stat.h>
#include <zip.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "core/db.h"
#include "core/translator.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "net/http_session.h"

namespace pos::inventory::ocr {

namespace {

// These names serve the path lookup, the member check and the final move alike, so the archive's
// top folders must carry them exactly.
const QString kBinDir = QStringLiteral("tesseract_bin");
const QString kDataDir = QStringLiteral("tessdata");

QString executable_name() {
#ifdef _WIN32
  return QStringLiteral("tesseract.exe");
#else
  return QStringLiteral("tesseract");
#endif
}

OcrError incomplete() { return OcrError(_(QStringLiteral("inv_ocr_download_incomplete"))); }

struct ZipCloser {
  // Discarding closes the archive without writing anything back, which suits one opened only for
  // reading.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// A member the archive may hold: a path inside one of the two folders, no step out of it.
bool member_allowed(zip_t* z, zip_uint64_t index, const QString& name) {
  // Steps are split at "/" alone, but Windows also takes a backslash as a separator and a colon
  // after a drive letter, so names with either are refused.
  if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')) ||
      name.contains(QLatin1Char(':'))) {
    return false;
  }
  const QStringList steps = name.split(QLatin1Char('/'));
  // "tessdata/eng.traineddata" has two steps and passes; a file at the top of the archive has one
  // and is refused. The folder entry "tessdata/" passes with an empty second step.
  if (steps.size() < 2 || (steps[0] != kBinDir && steps[0] != kDataDir)) return false;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const QString& s = steps[i];
    if (s == QLatin1String("..") || s == QLatin1String(".")) return false;
    // Only a folder entry ends in "/", leaving one empty last step.
    if (s.isEmpty() && i != steps.size() - 1) return false;
  }
  if (steps.last().compare(QLatin1String("pos_system.db"), Qt::CaseInsensitive) == 0) return false;
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) != 0) return false;
  if (opsys == ZIP_OPSYS_UNIX) {
    // For entries made on Unix the upper 16 bits hold the file mode. Links and special files are
    // refused; a mode of 0 says nothing about the type and passes.
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    if (S_ISLNK(mode) || (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode))) return false;
  }
  return true;
}

void extract_member(zip_t* z, zip_uint64_t index, const QString& target) {
  // The archive may list a file before its folder, or leave the folder out.
  QDir().mkpath(QFileInfo(target).absolutePath());
  std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z, index, 0));
  QFile out(target);
  if (!in || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw incomplete();
  char buffer[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
    if (n < 0) throw incomplete();
    if (n == 0) break;
    // A short write, as on a full disk, counts as a failure.
    if (out.write(buffer, n) != n) throw incomplete();
  }
  // Forces buffered bytes out while an error can still be reported; the destructor would close the
  // file silently.
  if (!out.flush()) throw incomplete();
}

// Replaces `base_dir`/`name` by the staged folder of that name, if one was unpacked.
void move_into_place(const QString& staging, const QString& base_dir, const QString& name) {
  const QString from = staging + QLatin1Char('/') + name;
  // An archive holding only one of the two folders leaves the other installed one as it is.
  if (!QFileInfo(from).isDir()) return;
  const QString to = base_dir + QLatin1Char('/') + name;
  // The old folder goes first because the rename does not replace an existing one. Staging lies
  // inside base_dir, so this is normally a rename on one volume and not a copy.
  if (QFileInfo::exists(to) && !QDir(to).removeRecursively()) throw incomplete();
  if (!QDir().rename(from, to)) throw incomplete();
}

}  // namespace

OcrEnginePaths get_ocr_engine_paths(const QString& base_dir) {
  return {base_dir + QLatin1Char('/') + kBinDir + QLatin1Char('/') + executable_name(),
          base_dir + QLatin1Char('/') + kDataDir};
}

bool ocr_engine_present(const OcrEnginePaths& paths) {
  // Tests existence only, not which languages the data folder holds or whether the program runs.
  return QFileInfo::exists(paths.executable) && QFileInfo(paths.data_dir).isDir();
}

QString file_sha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Hashed in pieces of 256 KiB, so a large archive does not have to fit in memory.
  QByteArray buffer(1 << 18, Qt::Uninitialized);
  for (;;) {
    const qint64 n = file.read(buffer.data(), buffer.size());
    if (n < 0) return {};
    if (n == 0) break;
    hash.addData(QByteArrayView(buffer.constData(), n));
  }
  return QString::fromLatin1(hash.result().toHex());
}

void unpack_ocr_engine(const QString& zip_path, const QString& base_dir) {
  int error = 0;
  std::unique_ptr<zip_t, ZipCloser> z(
      zip_open(QFile::encodeName(zip_path).constData(), ZIP_RDONLY, &error));
  if (!z) throw incomplete();
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count <= 0) throw incomplete();
  // Every member is checked before the first byte is written.
  QStringList names;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* raw = zip_get_name(z.get(), index, ZIP_FL_ENC_GUESS);
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    // One refused member rejects the whole archive. A missing name was turned into an empty one
    // above and is refused here as well.
    if (!member_allowed(z.get(), index, name)) throw incomplete();
    names << name;
  }
  const QString staging = base_dir + QLatin1Char('/') + QString::fromLatin1(kOcrStagingName);
  // Clears what an interrupted run may have left, which would otherwise be moved into place with
  // the new files.
  QDir(staging).removeRecursively();
  try {
    for (zip_int64_t i = 0; i < count; ++i) {
      const QString& name = names[i];
      const QString target = staging + QLatin1Char('/') + name;
      if (name.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(target);
      } else {
        extract_member(z.get(), static_cast<zip_uint64_t>(i), target);
      }
    }
    // Reached only once every member is written, so a failed extraction leaves the installed
    // folders untouched.
    move_into_place(staging, base_dir, kBinDir);
    move_into_place(staging, base_dir, kDataDir);
  } catch (...) {
    QDir(staging).removeRecursively();
    throw;
  }
  QDir(staging).removeRecursively();
}

OcrEnginePaths ensure_ocr_engine_downloaded(const QString& base_dir, const QString& modules_dir,
                                            const OcrEngineSource& source,
                                            const OcrStatusFn& status,
                                            const net::HttpSession& session) {
  const OcrEnginePaths paths = get_ocr_engine_paths(base_dir);
  if (ocr_engine_present(paths)) return paths;
  if (!modules_dir.isEmpty() && QDir(modules_dir) != QDir(base_dir)) {
    const OcrEnginePaths beside = get_ocr_engine_paths(modules_dir);
    // An engine beside the program's modules is used where it lies, without copying it to
    // base_dir.
    if (ocr_engine_present(beside)) return beside;
  }
  if (status) status(_(QStringLiteral("inv_ocr_downloading_engine")));

  const QString archive = base_dir + QLatin1Char('/') + QString::fromLatin1(kOcrArchiveName);
  QFile file(archive);
  // Opened before the request, so a folder that cannot be written fails without any network
  // traffic.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw OcrError(_(QStringLiteral("inv_ocr_download_failed"), {file.errorString()}));
  }
  const auto drop_archive = [&file] {
    file.close();
    file.remove();
  };
  net::RequestOptions options;
  // Nothing of the shop's own goes out: no headers, no key.
  options.connect_timeout = kOcrDownloadIdleSeconds;
  options.idle_timeout = kOcrDownloadIdleSeconds;
  options.follow_redirects = true;
  options.max_body_bytes = kOcrArchiveMaxBytes;
  options.retry = false;
  // Passes each piece of the body to the file; a short write answers false.
  options.body_sink = [&file](const char* data, qint64 size) {
    return file.write(data, size) == size;
  };
  try {
    const net::Response response = session.get(source.url, options);
    if (response.status >= 400) {
      // Thrown inside the try on purpose: the catch-all below removes the file, which may hold an
      // error page, and passes this error on unchanged.
      throw OcrError(_(QStringLiteral("inv_ocr_download_failed"),
                       {QStringLiteral("HTTP %1").arg(response.status)}));
    }
  } catch (const net::HttpError& e) {
    drop_archive();
    throw OcrError(_(QStringLiteral("inv_ocr_download_failed"), {QString::fromUtf8(e.what())}));
  } catch (...) {
    drop_archive();
    throw;
  }
  // The digest is taken by opening the file again by its path, so everything must have left this
  // object's buffer first.
  if (!file.flush()) {
    drop_archive();
    throw incomplete();
  }
  file.close();

  const QString expected = source.sha256.trimmed().toLower();
  // Must come before the comparison: file_sha256 returns an empty text when it cannot read the
  // file, and two empty texts would compare equal. Lower case is needed because toHex gives
  // lower-case digits.
  if (expected.isEmpty()) {
    file.remove();
    throw incomplete();
  }
  // Hashes the file as stored, so a fault in writing shows up as well as one in the transfer.
  // Nothing is unpacked before this matches.
  if (file_sha256(archive) != expected) {
    file.remove();
    throw OcrError(_(QStringLiteral("inv_ocr_download_damaged")));
  }
  if (status) status(_(QStringLiteral("inv_ocr_extracting_engine")));
  try {
    unpack_ocr_engine(archive, base_dir);
  } catch (...) {
    file.remove();
    throw;
  }
  file.remove();
  // A matching digest does not prove that the archive held both the program and the data folder,
  // so the paths are checked again.
  if (!ocr_engine_present(paths)) throw incomplete();
  return paths;
}

OcrEnginePaths ocr_engine_for_this_system(const OcrStatusFn& status) {
#ifdef _WIN32
  QString url = get_setting(QStringLiteral("ocr_engine_download_url"),
                            QString::fromLatin1(kOcrEngineDownloadUrlDefault))
                    .trimmed();
  // A setting saved blank falls back to the default address. The digest is built in and not a
  // setting, so another address must serve the very same archive.
  if (url.isEmpty()) url = QString::fromLatin1(kOcrEngineDownloadUrlDefault);
  net::HttpSession session;
  return ensure_ocr_engine_downloaded(get_app_base_dir(), QCoreApplication::applicationDirPath(),
                                      {url, QString::fromLatin1(kOcrEngineSha256)}, status,
                                      session);
#else
  (void)status;
  // On other systems nothing is looked up or downloaded and both paths stay empty.
  return {};
#endif
}

}  // namespace pos::inventory::ocr

#include "inventory/ocr/logic/ocr_provision.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "core/db.h"
#include "core/translator.h"
#include "inventory/ocr/logic/ocr_error.h"
#include "inventory/ocr/logic/zip_reader_abi.h"
#include "net/http_session.h"
#include "platform/logic/loadable_module.h"

namespace pos::inventory::ocr {

namespace {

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

struct ZipReader {
  PosZipList list = nullptr;
  PosZipExtract extract = nullptr;
};

// Loaded at the first archive unpacked; without it the download cannot be completed.
const ZipReader& zip_reader() {
  static const platform::LoadedModule module =
      platform::load_module(QStringLiteral("pos_zip_reader"), {"pos_zip_list", "pos_zip_extract"});
  if (!module.loaded()) throw incomplete();
  static const ZipReader calls{reinterpret_cast<PosZipList>(module.symbols[0]),
                               reinterpret_cast<PosZipExtract>(module.symbols[1])};
  return calls;
}

// A member the archive may hold: a path inside one of the two folders, no step out of it.
bool member_allowed(const PosZipMember& member) {
  const QString& name = member.name;
  if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/')) ||
      name.contains(QLatin1Char(':'))) {
    return false;
  }
  const QStringList steps = name.split(QLatin1Char('/'));
  if (steps.size() < 2 || (steps[0] != kBinDir && steps[0] != kDataDir)) return false;
  for (qsizetype i = 0; i < steps.size(); ++i) {
    const QString& s = steps[i];
    if (s == QLatin1String("..") || s == QLatin1String(".")) return false;
    // Only a folder entry ends in "/", leaving one empty last step.
    if (s.isEmpty() && i != steps.size() - 1) return false;
  }
  if (steps.last().compare(QLatin1String("pos_system.db"), Qt::CaseInsensitive) == 0) return false;
  if (member.unix) {
    const mode_t mode = static_cast<mode_t>(member.mode);
    if (S_ISLNK(mode) || (mode != 0 && !S_ISREG(mode) && !S_ISDIR(mode))) return false;
  }
  return true;
}

// Replaces `base_dir`/`name` by the staged folder of that name, if one was unpacked.
void move_into_place(const QString& staging, const QString& base_dir, const QString& name) {
  const QString from = staging + QLatin1Char('/') + name;
  if (!QFileInfo(from).isDir()) return;
  const QString to = base_dir + QLatin1Char('/') + name;
  if (QFileInfo::exists(to) && !QDir(to).removeRecursively()) throw incomplete();
  if (!QDir().rename(from, to)) throw incomplete();
}

}  // namespace

OcrEnginePaths get_ocr_engine_paths(const QString& base_dir) {
  return {base_dir + QLatin1Char('/') + kBinDir + QLatin1Char('/') + executable_name(),
          base_dir + QLatin1Char('/') + kDataDir};
}

bool ocr_engine_present(const OcrEnginePaths& paths) {
  return QFileInfo::exists(paths.executable) && QFileInfo(paths.data_dir).isDir();
}

QString file_sha256(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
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
  const ZipReader& zip = zip_reader();
  const QByteArray native = QFile::encodeName(zip_path);
  std::vector<PosZipMember> members;
  if (!zip.list(&native, &members) || members.empty()) throw incomplete();
  // Every member is checked before the first byte is written.
  for (const PosZipMember& member : members)
    if (!member_allowed(member)) throw incomplete();
  const QString staging = base_dir + QLatin1Char('/') + QString::fromLatin1(kOcrStagingName);
  QDir(staging).removeRecursively();
  try {
    std::vector<std::pair<int, QString>> files;
    for (size_t i = 0; i < members.size(); ++i) {
      const QString& name = members[i].name;
      const QString target = staging + QLatin1Char('/') + name;
      if (name.endsWith(QLatin1Char('/'))) {
        QDir().mkpath(target);
      } else {
        QDir().mkpath(QFileInfo(target).absolutePath());
        files.emplace_back(static_cast<int>(i), target);
      }
    }
    if (!zip.extract(&native, &files)) throw incomplete();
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
    if (ocr_engine_present(beside)) return beside;
  }
  if (status) status(_(QStringLiteral("inv_ocr_downloading_engine")));

  const QString archive = base_dir + QLatin1Char('/') + QString::fromLatin1(kOcrArchiveName);
  QFile file(archive);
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
  options.body_sink = [&file](const char* data, qint64 size) {
    return file.write(data, size) == size;
  };
  try {
    const net::Response response = session.get(source.url, options);
    if (response.status >= 400) {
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
  if (!file.flush()) {
    drop_archive();
    throw incomplete();
  }
  file.close();

  const QString expected = source.sha256.trimmed().toLower();
  if (expected.isEmpty()) {
    file.remove();
    throw incomplete();
  }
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
  if (!ocr_engine_present(paths)) throw incomplete();
  return paths;
}

OcrEnginePaths ocr_engine_for_this_system(const OcrStatusFn& status) {
#ifdef _WIN32
  QString url = get_setting(QStringLiteral("ocr_engine_download_url"),
                            QString::fromLatin1(kOcrEngineDownloadUrlDefault))
                    .trimmed();
  if (url.isEmpty()) url = QString::fromLatin1(kOcrEngineDownloadUrlDefault);
  net::HttpSession session;
  return ensure_ocr_engine_downloaded(get_app_base_dir(), QCoreApplication::applicationDirPath(),
                                      {url, QString::fromLatin1(kOcrEngineSha256)}, status,
                                      session);
#else
  (void)status;
  return {};
#endif
}

}  // namespace pos::inventory::ocr

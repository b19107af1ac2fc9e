#pragma once
// The engine where the system has none of its own (Windows): fetched once as a ZIP archive into
// the program folder, checked against the digest built into the program, unpacked into a
// staging folder and moved into place only when complete. Later imports find it there and need
// no network. On other systems the installed engine packages are used and nothing is fetched.

#include <QString>
#include <functional>

namespace pos::net {
class HttpSession;
}

namespace pos::inventory::ocr {

inline constexpr const char* kOcrEngineDownloadUrlDefault =
    "https://dorvane.com/wp-content/uploads/dorvane_ocr_engine.zip";
// The digest of the published archive. Empty until one is published: no archive is accepted.
inline constexpr const char* kOcrEngineSha256 = "";
inline constexpr const char* kOcrArchiveName = "_ocr_engine_download.zip";
inline constexpr const char* kOcrStagingName = "_ocr_engine_staging";
inline constexpr qint64 kOcrArchiveMaxBytes = 200LL * 1024 * 1024;
inline constexpr double kOcrDownloadIdleSeconds = 180;

struct OcrEnginePaths {
  QString executable;
  QString data_dir;
};

// "tesseract_bin/<engine>" and "tessdata" of `base_dir`; touches no file.
OcrEnginePaths get_ocr_engine_paths(const QString& base_dir);
// The executable exists and the data path is a folder; their contents are not examined.
bool ocr_engine_present(const OcrEnginePaths& paths);

struct OcrEngineSource {
  QString url;
  QString sha256;  // 64 hexadecimal digits, either case
};

using OcrStatusFn = std::function<void(const QString& text)>;

// The engine of `base_dir` (or of `modules_dir`, when that differs) if present; otherwise the
// archive is fetched, checked and unpacked. `status` hears the translated download and unpack
// texts. Blocks: for a worker thread only. Throws OcrError with the text for the user.
OcrEnginePaths ensure_ocr_engine_downloaded(const QString& base_dir, const QString& modules_dir,
                                            const OcrEngineSource& source,
                                            const OcrStatusFn& status,
                                            const net::HttpSession& session);

// Unpacks the engine's two folders into a staging folder of `base_dir`, then moves them into
// place. Any member outside "tesseract_bin/" and "tessdata/", with a ".." step or an absolute
// path, or a link refuses the whole archive, before anything is written. Throws OcrError.
void unpack_ocr_engine(const QString& zip_path, const QString& base_dir);

// The engine an import uses here: on Windows the program folder's, fetched when missing from
// the address in "ocr_engine_download_url" and checked against the built-in digest; elsewhere
// the system's own, whose packages hold the language data (empty paths, nothing fetched).
OcrEnginePaths ocr_engine_for_this_system(const OcrStatusFn& status);

// Lower-case hexadecimal SHA-256 of the file; empty when it cannot be read.
QString file_sha256(const QString& path);

}  // namespace pos::inventory::ocr

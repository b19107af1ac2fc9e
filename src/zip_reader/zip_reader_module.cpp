// The loadable side of inventory/ocr/logic/ocr_provision.cpp: reading a zip archive.

#include <zip.h>

#include <QFile>
#include <exception>
#include <memory>

#include "inventory/ocr/logic/zip_reader_abi.h"

namespace {

// Discarding frees the handle without writing anything back, which suits an archive opened
// read-only. unique_ptr skips the call for a null handle.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;

// Null when the archive can't be opened; the code in `error` is dropped, so callers learn only
// that it failed.
Archive open_archive(const QByteArray& path) {
  int error = 0;
  return Archive(zip_open(path.constData(), ZIP_RDONLY, &error));
}

// Copies one entry in blocks of at most 65,536 bytes, so its size never has to fit in memory:
// 150,000 bytes take at least three reads. An existing target is emptied only once the entry
// itself has opened.
bool extract_member(zip_t* z, zip_uint64_t index, const QString& target) {
  std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(z, index, 0));
  QFile out(target);
  if (!in || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  char buffer[65536];
  for (;;) {
    const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) break;
    if (out.write(buffer, n) != n) return false;
  }
  // QFile may still hold written bytes in its buffer; flushing here lets a late write error reach
  // the result.
  return out.flush();
}

}  // namespace

extern "C" {

// Each entry adds one member, so a member's position in `out` is the index pos_zip_extract takes.
// The list counts only when the result is true.
POS_ZIP_READER_EXPORT bool pos_zip_list(const QByteArray* path,
                                        std::vector<PosZipMember>* out) noexcept {
  try {
    const Archive z = open_archive(*path);
    if (!z) return false;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    if (count < 0) return false;
    out->clear();
    for (zip_int64_t i = 0; i < count; ++i) {
      const auto index = static_cast<zip_uint64_t>(i);
      PosZipMember member;
      const char* raw = zip_get_name(z.get(), index, ZIP_FL_ENC_GUESS);
      if (raw) member.name = QString::fromUtf8(raw);
      zip_uint8_t opsys = 0;
      zip_uint32_t attributes = 0;
      if (zip_file_get_external_attributes(z.get(), index, 0, &opsys, &attributes) != 0) {
        return false;
      }
      member.unix = opsys == ZIP_OPSYS_UNIX;
      // For Unix entries the upper 16 bits are the file mode: 0x81A40000 gives 0x81A4, octal
      // 100644, a regular file.
      member.mode = attributes >> 16;
      out->push_back(std::move(member));
    }
    return true;
  } catch (...) {
    return false;
  }
}

// Stops at the first target that fails, leaving those already extracted in place.
POS_ZIP_READER_EXPORT bool pos_zip_extract(
    const QByteArray* path, const std::vector<std::pair<int, QString>>* targets) noexcept {
  try {
    const Archive z = open_archive(*path);
    if (!z) return false;
    for (const auto& [index, target] : *targets) {
      if (!extract_member(z.get(), static_cast<zip_uint64_t>(index), target)) return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}
}

#pragma once
// The calls the archive module offers, shared by the module and ocr_provision.cpp. Each returns
// false when the archive cannot be read or a member written; nothing is thrown across the edge.

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

#if defined(_WIN32)
#define POS_ZIP_READER_EXPORT __declspec(dllexport)
#else
#define POS_ZIP_READER_EXPORT __attribute__((visibility("default")))
#endif

struct PosZipMember {
  QString name;       // empty when the archive stores none
  bool unix = false;  // `mode` is a Unix file mode
  quint32 mode = 0;
};

extern "C" {
// The members of the archive at the native `path`, in archive order.
using PosZipList = bool (*)(const QByteArray* path, std::vector<PosZipMember>* out) noexcept;
// Writes each listed member (index into the list) to its file path, whole.
using PosZipExtract = bool (*)(const QByteArray* path,
                               const std::vector<std::pair<int, QString>>* targets) noexcept;
}

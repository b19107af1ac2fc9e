// Stored line texts: any stored text splits without a crash and writes back to the same records,
// and the byte reader cuts its bytes into the same records; any records (fields cut at U+0001,
// records at U+0002 of the input) read back exactly.
#include "core/text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using pos::fuzz::check;
  const QString text = pos::fuzz::text_of(data, size);
  const QList<QStringList> stored = pos::split_line_records(text);
  check(pos::split_line_records(pos::join_line_records(stored)) == stored,
        "a stored text's records write back to the same records");
  QList<QStringList> read;
  pos::each_line_record(std::string_view(reinterpret_cast<const char*>(data), size),
                        [&](const pos::LineFields& fields) {
                          QStringList record;
                          for (size_t i = 0; i < fields.size(); ++i) {
                            record << QString::fromUtf8(fields[i].data(),
                                                        static_cast<qsizetype>(fields[i].size()));
                          }
                          read << record;
                        });
  check(read == stored, "the byte reader cuts the same records");

  QList<QStringList> records;
  if (!text.isEmpty()) {
    for (const QString& record : text.split(QChar(2))) records << record.split(QChar(1));
  }
  const bool only_empty = records.size() == 1 && records[0] == QStringList{QString()};
  if (!only_empty) {
    check(pos::split_line_records(pos::join_line_records(records)) == records,
          "records read back exactly");
  }
  return 0;
}

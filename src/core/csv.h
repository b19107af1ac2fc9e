#pragma once
// Our CSV reader: UTF-8 text, comma separated, double-quote quoting (a quoted field may hold
// commas and line breaks, a doubled quote stands for one), lines ended by CR LF, LF or CR.

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <vector>

namespace pos {

struct CsvRecord {
  int line = 0;  // the 1-based line the record starts on
  QStringList fields;
};

struct CsvError {
  enum class Kind {
    not_text,          // not UTF-8, or holds a NUL byte (a workbook, a picture)
    unclosed_quote,    // the file ends inside a quoted field
    text_after_quote,  // something other than a comma or a line end follows a closing quote
  };
  Kind kind = Kind::not_text;
  int line = 0;  // where the fault is; for an unclosed quote, where the field opened
};

struct CsvReadResult {
  std::vector<CsvRecord> records;  // empty when `error` is set
  std::optional<CsvError> error;
};

// Every record of `bytes` in order, the header line included. A UTF-8 byte-order mark at the
// start is skipped; completely empty lines are no records. A quote inside an unquoted field is
// kept as it stands.
CsvReadResult read_csv(const QByteArray& bytes);

}  // namespace pos

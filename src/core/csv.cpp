#include "core/csv.h"

#include <QStringDecoder>

namespace pos {

namespace {

// Offset of the first byte that breaks UTF-8 (overlong forms, surrogates and values past
// U+10FFFF included) or is NUL; -1 when the text is clean.
qsizetype first_bad_byte(const unsigned char* s, qsizetype n) {
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c >= 0x01 && c < 0x80) {
      ++i;
      continue;
    }
    if (c == 0x00) return i;
    int extra = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the first continuation byte
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return i;
    }
    if (i + extra >= n) return i;
    if (s[i + 1] < lo || s[i + 1] > hi) return i;
    for (int k = 2; k <= extra; ++k) {
      if (s[i + k] < 0x80 || s[i + k] > 0xBF) return i;
    }
    i += extra + 1;
  }
  return -1;
}

// The 1-based line of offset `end`, counting CR LF, LF and CR as one break each.
int line_at(const char* s, qsizetype end) {
  int line = 1;
  for (qsizetype i = 0; i < end; ++i) {
    if (s[i] == '\n' || (s[i] == '\r' && (i + 1 >= end || s[i + 1] != '\n'))) ++line;
  }
  return line;
}

// A field's text as written. QString::fromUtf8 drops a leading U+FEFF, which is the file's mark
// only at the start of the file (skipped before the first field is read).
QString field_text(const char* s, qsizetype n) {
  if (n < 3 || s[0] != '\xEF' || s[1] != '\xBB' || s[2] != '\xBF') return QString::fromUtf8(s, n);
  QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decode(QByteArrayView(s, n));
}

}  // namespace

CsvReadResult read_csv(const QByteArray& bytes) {
  CsvReadResult out;
  const char* s = bytes.constData();
  qsizetype n = bytes.size();
  qsizetype i = 0;
  if (n >= 3 && bytes.startsWith("\xEF\xBB\xBF")) i = 3;
  const qsizetype bad = first_bad_byte(reinterpret_cast<const unsigned char*>(s) + i, n - i);
  if (bad >= 0) {
    out.error = CsvError{CsvError::Kind::not_text, line_at(s, i + bad)};
    return out;
  }

  int line = 1;
  // Steps over one line end at `i` (CR LF counts once).
  auto skip_break = [&] {
    if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
    ++i;
    ++line;
  };
  QByteArray quoted;
  while (i < n) {
    CsvRecord record;
    record.line = line;
    if (s[i] == '\n' || s[i] == '\r') {  // an empty line
      skip_break();
      continue;
    }
    for (;;) {
      if (i < n && s[i] == '"') {
        const int opened = line;
        quoted.clear();
        ++i;
        for (;;) {
          if (i >= n) {
            out.records.clear();
            out.error = CsvError{CsvError::Kind::unclosed_quote, opened};
            return out;
          }
          const char c = s[i];
          if (c == '"') {
            if (i + 1 < n && s[i + 1] == '"') {
              quoted += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (c == '\n' || c == '\r') {
            // Kept as written, so a CR LF inside a field stays CR LF.
            quoted += c;
            if (c == '\r' && i + 1 < n && s[i + 1] == '\n') {
              quoted += '\n';
              ++i;
            }
            ++i;
            ++line;
            continue;
          }
          quoted += c;
          ++i;
        }
        record.fields.append(field_text(quoted.constData(), quoted.size()));
        if (i < n && s[i] != ',' && s[i] != '\n' && s[i] != '\r') {
          out.records.clear();
          out.error = CsvError{CsvError::Kind::text_after_quote, line};
          return out;
        }
      } else {
        const qsizetype start = i;
        while (i < n && s[i] != ',' && s[i] != '\n' && s[i] != '\r') ++i;
        record.fields.append(field_text(s + start, i - start));
      }
      if (i < n && s[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < n) skip_break();
    out.records.push_back(std::move(record));
  }
  return out;
}

}  // namespace pos

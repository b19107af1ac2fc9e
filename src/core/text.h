#pragma once
// Small text helpers shared by every module: numbers written into stored texts, numbers typed
// by users, brace placeholders and line splitting.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos {

// Shortest text that reads back as the same double, ".0" on whole values, exponent form below
// 1e-4 and from 1e16 on ("150.0", "0.1", "1e-05", "1e+16", "-2.5", "inf", "nan").
QString number_text(double value);
// The same appended to UTF-8 text.
void append_number_text(std::string& out, double value);

// A number typed by a user or read from a file: surrounding white space allowed, the decimal
// digits of every script accepted (to_ascii_digits), "." as the only decimal mark. Anything else
// gives nullopt.
std::optional<double> parse_number(const QString& text);
// The same for UTF-8 bytes, without a QString on the common all-ASCII path (long stored texts).
inline std::optional<double> parse_number(std::string_view utf8);
// parse_number into `out`, false when it gives nullopt; for loops over the lines of many texts,
// where the optional costs more than the reading.
inline bool read_number(std::string_view utf8, double& out);
// A whole number under the same rules ("12.0" is refused).
std::optional<qint64> parse_int(const QString& text);

// The largest amount, quantity or price the program takes, typed or imported: beyond any shop,
// and low enough that the balances and totals made of such numbers stay finite and exact to the
// cent.
inline constexpr double kMaxAmount = 1e12;
// Whether a value can stand as an amount, quantity, price, balance or total: finite and within
// kMaxAmount either side of zero.
bool amount_in_range(double value);
// A figure another system gives (a record of the cloud service, a web order) read from a text:
// the decimal form parse_number reads, one no double holds as infinite (zero when too small)
// with its sign, and "inf", "infinity" and "nan" as what they name, so that the check below
// refuses them; nullopt for a text that is no number.
std::optional<double> figure_of_text(const QString& text);
// Why a figure another system gives is refused: not finite or beyond kMaxAmount either side of
// zero, or below zero where the program's own entries refuse it (a price, a cost, a sale's
// quantities and totals).
enum class FigureFault { none, out_of_range, negative };
FigureFault figure_fault(double value, bool may_be_negative);
// parse_number for an amount, quantity or price; nullopt also for a value out of range.
std::optional<double> parse_amount(const QString& text);
// A text that is a number, but out of range for an amount (told apart from one that is none).
bool amount_text_out_of_range(const QString& text);
// The text with the decimal digits of every script (Arabic-Indic, the Persian and Urdu ones,
// fullwidth, Devanagari, ...: Unicode's decimal digits) replaced by ASCII ones; other number
// signs (superscripts, circled or Roman numerals) stay. The one reader of typed digits.
QString to_ascii_digits(const QString& text);
// A one-line text as it may be stored and shown: without control characters (NUL, tabs, line
// breaks, the rest of C0 and C1, DEL, line and paragraph separators) and without the
// characters that turn the writing direction (marks, embeddings, overrides, isolates), which
// would make two equal-looking texts differ and reorder the text around it. Joiners stay: Arabic
// needs them.
QString without_control_characters(const QString& text);

// Stored or received UTF-8 read back exactly. QString::fromUtf8 takes a leading U+FEFF for a
// byte-order mark and drops it; here it stays a character of the text, like any other.
inline QString utf8_text(std::string_view bytes) {
  QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (bytes.substr(0, 3) == std::string_view("\xEF\xBB\xBF", 3)) text.prepend(QChar(0xFEFF));
  return text;
}

// Plain text form of an argument: texts unchanged, whole numbers in decimal, reals by
// number_text, booleans "True"/"False", absent values "None".
QString value_text(const QVariant& value);

// Fills "{}", "{0}".."{n}", "{name}", "{{" and "}}". nullopt on a missing argument, an unmatched
// brace, or "{}" mixed with numbered placeholders.
std::optional<QString> format_braces(const QString& pattern, const QVariantList& args,
                                     const QVariantMap& named = {});

// Splits at "\n", "\r\n" and "\r"; no empty last item for a trailing break.
QStringList split_lines(const QString& text);

// Stored line texts ("name#qty#price#total#barcode | name#..."): records joined by " | ",
// fields by "#". A "\\", "#" or "|" inside a field is written after a "\\", so whatever a field
// holds reads back exactly. Texts written before the escape read as they always did (they held
// "#" and " | " inside fields as "\uFF03" and " \uFF5C "), save a "\\" right before "\\", "#" or
// "|", which now escapes it.
QString join_line_records(const QList<QStringList>& records);
// The same text written a record and a field at a time, for a caller that holds its fields in
// pieces (a sale's lines): record() starts a record, field() a field of it, and add() adds to
// the field, each escaped as join_line_records escapes a field.
class LineRecordsText {
 public:
  explicit LineRecordsText(qsizetype size_hint = 0) { out_.reserve(size_hint); }
  LineRecordsText& record();
  LineRecordsText& field(QStringView text = {});
  LineRecordsText& add(QStringView text);
  LineRecordsText& add(QLatin1String text);
  QString take() { return std::move(out_); }

 private:
  QString out_;
  bool any_record_ = false;
  bool any_field_ = false;
};
// The records of a stored line text; none for an empty text.
QList<QStringList> split_line_records(const QString& text);

// Where a stored line text is cut into records.
enum class LineBars {
  spaced,            // at each " | ", as split_line_records
  spaced_else_bare,  // at each " | " when the text holds one, else at each "|"
  any_trimmed,       // at each "|", dropping the blanks around it and around the whole text
};

// The fields of one record. The views last only while the record is visited: they point into the
// text, or into a scratch copy for a record holding an escape.
class LineFields {
 public:
  size_t size() const { return count_; }
  std::string_view operator[](size_t i) const {
    const Span& f = i < kInline ? inline_[i] : spill_[i - kInline];
    return std::string_view(f.data, f.size);
  }
  void clear() {
    count_ = 0;
    spill_.clear();
  }
  void push(std::string_view field) {
    if (count_ < kInline) {
      inline_[count_++] = {field.data(), field.size()};
      return;
    }
    spill(field);
  }

 private:
  // Left unset until pushed: clearing the inline slots for every text would cost more than
  // reading a short one.
  struct Span {
    const char* data;
    size_t size;
  };
  // Out of line, so that push, which runs per field, stays small enough to inline.
  void spill(std::string_view field);

  // Stored records have five fields; more than this only costs a heap block.
  static constexpr size_t kInline = 8;
  Span inline_[kInline];
  std::vector<Span> spill_;
  size_t count_ = 0;
};

namespace detail {

// The common stored form, [sign] digits [. digits] with at most 15 digits in all, read without
// the general parser: the digits make an exact whole number and 10^k is an exact double, so one
// division gives the nearest double to the text, the very value the general parser gives.
// False for any other text, which then takes the general path. Inline, as stored line texts
// hold one per line.
inline bool read_short_decimal(std::string_view s, double& out) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (++count > 15) return false;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A whole number needs no division: it is exact as it stands.
  const double value =
      decimals == 0 ? static_cast<double>(digits) : static_cast<double>(digits) / kPow10[decimals];
  out = negative ? -value : value;
  return true;
}

std::optional<double> parse_number_general(std::string_view utf8);

inline size_t find_line_byte(const char* p, size_t from, size_t end, char c) {
  const void* hit = from < end ? std::memchr(p + from, c, end - from) : nullptr;
  return hit ? static_cast<size_t>(static_cast<const char*>(hit) - p) : end;
}

inline bool is_line_special(char c) { return c == '\\' || c == '#' || c == '|'; }

// Whether the byte at `i` follows an odd run of backslashes, which escapes it.
inline bool line_byte_escaped(const char* p, size_t i) {
  size_t k = i;
  while (k > 0 && p[k - 1] == '\\') --k;
  return ((i - k) & 1) != 0;
}

// " ", "\t", "\n", "\v", "\f" and "\r" off both ends.
inline std::string_view trim_line_blanks(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  size_t b = 0;
  size_t e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

inline void cut_line_fields(std::string_view record, LineFields& fields) {
  // Each "#" is found by the library's search; std::find and not memchr, as the fields are a few
  // bytes long, where a call of memchr per field costs more than the scan it saves.
  const char* from = record.data();
  const char* const end = from + record.size();
  for (const char* hash = std::find(from, end, '#'); hash != end;
       hash = std::find(from, end, '#')) {
    fields.push(std::string_view(from, static_cast<size_t>(hash - from)));
    from = hash + 1;
  }
  fields.push(std::string_view(from, static_cast<size_t>(end - from)));
}

inline void decode_line_fields(std::string_view record, std::string& scratch, LineFields& fields) {
  scratch.clear();
  // Decoding never outgrows the record, so views into `scratch` stay put.
  scratch.reserve(record.size());
  size_t from = 0;
  for (size_t k = 0; k < record.size(); ++k) {
    const char c = record[k];
    if (c == '\\' && k + 1 < record.size() && is_line_special(record[k + 1])) {
      scratch += record[++k];
    } else if (c == '#') {
      fields.push(std::string_view(scratch).substr(from));
      from = scratch.size();
    } else {
      scratch += c;
    }
  }
  fields.push(std::string_view(scratch).substr(from));
}

}  // namespace detail

inline bool read_number(std::string_view utf8, double& out) {
  if (detail::read_short_decimal(utf8, out)) return true;
  const std::optional<double> value = detail::parse_number_general(utf8);
  if (value) out = *value;
  return value.has_value();
}

inline std::optional<double> parse_number(std::string_view utf8) {
  if (double value; read_number(utf8, value)) return value;
  return std::nullopt;
}

// Calls visit(const LineFields&) for each record of a stored line text (UTF-8), in order; none
// for an empty text. With LineBars::spaced the records and fields are exactly those of
// split_line_records. Records without a backslash are cut in place without copying.
template <class Visit>
void each_line_record(std::string_view utf8, Visit&& visit, LineBars bars = LineBars::spaced) {
  const std::string_view text =
      bars == LineBars::any_trimmed ? detail::trim_line_blanks(utf8) : utf8;
  if (text.empty()) return;
  const char* const p = text.data();
  const size_t n = text.size();
  const bool escapes = std::memchr(p, '\\', n) != nullptr;
  size_t bar = detail::find_line_byte(p, 0, n, '|');
  bool spaced = bars == LineBars::spaced;
  if (bars == LineBars::spaced_else_bare) {
    // A "|" after a blank is never escaped, so any " | " in the bytes is a separator.
    for (size_t i = bar; i < n; i = detail::find_line_byte(p, i + 1, n, '|')) {
      if (i > 0 && p[i - 1] == ' ' && i + 1 < n && p[i + 1] == ' ') {
        spaced = true;
        break;
      }
    }
  }
  LineFields fields;
  std::string scratch;
  size_t start = 0;
  for (;;) {
    size_t end = n;
    size_t next = n + 1;
    for (; bar < n; bar = detail::find_line_byte(p, bar + 1, n, '|')) {
      if (spaced) {
        // The blank before the bar belongs to this record, not to the separator before it.
        if (bar > start && p[bar - 1] == ' ' && bar + 1 < n && p[bar + 1] == ' ') {
          end = bar - 1;
          next = bar + 2;
          break;
        }
      } else if (!escapes || !detail::line_byte_escaped(p, bar)) {
        end = bar;
        next = bar + 1;
        break;
      }
    }
    std::string_view record = text.substr(start, end - start);
    if (bars == LineBars::any_trimmed) record = detail::trim_line_blanks(record);
    fields.clear();
    if (escapes && !record.empty() && std::memchr(record.data(), '\\', record.size()) != nullptr) {
      detail::decode_line_fields(record, scratch, fields);
    } else {
      detail::cut_line_fields(record, fields);
    }
    visit(static_cast<const LineFields&>(fields));
    if (next > n) return;
    start = next;
    bar = detail::find_line_byte(p, next, n, '|');
  }
}

}  // namespace pos

/*
 * Turns numbers into text and text into numbers, fills brace patterns, and splits and joins the
 * lines and escaped records kept as plain text. The strict readers share one path: white space is
 * trimmed, digits of other scripts become ASCII, plain_decimal checks the whole shape, and only
 * then does std::from_chars convert, so a failure is a nullopt and never a partial value.
 * figure_of_text takes the same first steps but also lets infinities and NaN through.
 * LineRecordsText writes the record format that split_line_records reads, and both rely on
 * is_line_text_special for what is escaped.
 */
#include "core/text.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pos {

// Takes the shortest digits that read back as the same double, then places the point itself.
// Exponents from -4 to 15 give plain notation with at least one digit after the point, the others
// scientific: 5 gives "5.0", 1234.5 gives "1234.5", 1e16 gives "1e+16".
void append_number_text(std::string& out, double value) {
  if (std::isnan(value)) {
    out += "nan";
    return;
  }
  if (std::isinf(value)) {
    out += value > 0 ? "inf" : "-inf";
    return;
  }
  if (value == 0.0) {
    out += std::signbit(value) ? "-0.0" : "0.0";
    return;
  }
  // Shortest round-trip digits in scientific form: [-]d[.ddd]e[+-]x
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  const char* e = std::find(static_cast<const char*>(buf), end, 'e');
  int exp = 0;
  // from_chars accepts a minus sign but no plus, so the plus that to_chars writes is stepped over:
  // for "e+03" it reads "03" and exp is 3.
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), end, exp);
  const char* p = buf;
  if (*p == '-') {
    out += '-';
    ++p;
  }
  // The sign is already out and the point is dropped below; a double needs at most 17 shortest
  // digits, so 32 places are enough.
  char digits[32];
  size_t n = 0;
  for (; p < e; ++p)
    if (*p != '.') digits[n++] = *p;

  if (exp < -4 || exp >= 16) {
    out += digits[0];
    if (n > 1) {
      out += '.';
      out.append(digits + 1, n - 1);
    }
    char eb[16];
    // The exponent has a sign and at least two digits, as in "1.5e-05" or "1e+100".
    std::snprintf(eb, sizeof eb, "e%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += eb;
  } else if (exp < 0) {
    out += "0.";
    // For 0.00012 the digits are "12" and exp is -4, so three zeros go between "0." and "12".
    out.append(static_cast<size_t>(-exp - 1), '0');
    out.append(digits, n);
  } else {
    const size_t int_len = static_cast<size_t>(exp) + 1;
    // The digits may end before the units place: 1200 has the digits "12" and int_len 4, so two
    // zeros and ".0" follow.
    if (n <= int_len) {
      out.append(digits, n);
      out.append(int_len - n, '0');
      out += ".0";
    } else {
      out.append(digits, int_len);
      out += '.';
      out.append(digits + int_len, n - int_len);
    }
  }
}

QString number_text(double value) {
  std::string out;
  append_number_text(out, value);
  return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// Changes only decimal digits outside ASCII; other characters stay, so a caller that needs a
// number must still check the shape. Text that is all ASCII comes back unchanged without a new
// string being built.
QString to_ascii_digits(const QString& text) {
  const auto ascii = [](QChar c) { return c.unicode() < 0x80; };
  if (std::all_of(text.begin(), text.end(), ascii)) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    char32_t u = c.unicode();
    qsizetype width = 1;
    // Some scripts' digits lie beyond the first plane, as two UTF-16 units.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      u = QChar::surrogateToUcs4(c, text.at(i + 1));
      width = 2;
    }
    if (u >= 0x80 && QChar::isDigit(u))
      out += QChar(u'0' + QChar::digitValue(u));
    else
      out += QStringView(text).mid(i, width);
    // Steps over the low half of a surrogate pair, which was handled with its high half.
    i += width - 1;
  }
  return out;
}

// Drops control characters, tabs and line breaks among them, along with the marks that steer text
// direction and the Unicode line and paragraph separators. Nothing takes their place: "a", a tab
// and "b" become "ab".
QString without_control_characters(const QString& text) {
  const auto unwanted = [](QChar c) {
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || u == 0x061C || u == 0x200E || u == 0x200F ||
           u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
  };
  QString out;
  out.reserve(text.size());
  for (const QChar c : text)
    if (!unwanted(c)) out += c;
  return out;
}

namespace {

// Accepts [sign] digits [. digits] [e [sign] digits] with at least one digit in the mantissa.
bool plain_decimal(std::string_view s, bool allow_fraction) {
  size_t i = 0;
  const size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." and "-" do not.
  size_t mant_digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++mant_digits;
  if (i < n && s[i] == '.') {
    if (!allow_fraction) return false;
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++mant_digits;
  }
  if (mant_digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    // Whole-number callers refuse an exponent too: "1e3" is no integer here.
    if (!allow_fraction) return false;
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == n;
}

}  // namespace

namespace {

std::optional<double> parse_ascii_decimal(std::string_view s) {
  // Must come first: from_chars alone would accept "inf" and "nan" and would stop quietly at
  // trailing text. It also refuses empty input, so reading *begin below is valid.
  if (!plain_decimal(s, true)) return std::nullopt;
  const char* begin = s.data();
  const char* end = s.data() + s.size();
  if (*begin == '+') ++begin;
  double v = 0;
  auto res = std::from_chars(begin, end, v);
  // A value beyond the range of a double, such as "1e999", ends here as nullopt.
  if (res.ec != std::errc() || res.ptr != end) return std::nullopt;
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> parse_number(const QString& text) {
  return parse_ascii_decimal(to_ascii_digits(text.trimmed()).toStdString());
}

// Unlike parse_number, it returns infinity for "1e999" and accepts the words inf, infinity and nan
// in any letter case, so the caller must test the result before calculating with it.
std::optional<double> figure_of_text(const QString& text) {
  const std::string s = to_ascii_digits(text.trimmed()).toStdString();
  if (plain_decimal(s, true)) {
    // The C library reads what from_chars leaves out of range, in the C locale whatever the
    // process's.
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(s.c_str(), nullptr, c_locale);
  }
  std::string word = s;
  // Only one sign is removed for the comparison; s keeps it, and s[0] decides the sign of the
  // infinity below.
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.erase(0, 1);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (word == "inf" || word == "infinity") return s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  if (word == "nan") return std::nan("");
  return std::nullopt;
}

FigureFault figure_fault(double value, bool may_be_negative) {
  // Range is tested before sign, so minus infinity and NaN are reported as out_of_range even where
  // negatives are refused.
  if (!amount_in_range(value)) return FigureFault::out_of_range;
  if (!may_be_negative && value < 0) return FigureFault::negative;
  return FigureFault::none;
}

// The limit itself is in range, on both sides of zero.
bool amount_in_range(double value) {
  return std::isfinite(value) && std::fabs(value) <= kMaxAmount;
}

std::optional<double> parse_amount(const QString& text) {
  const std::optional<double> v = parse_number(text);
  if (!v || !amount_in_range(*v)) return std::nullopt;
  return v;
}

bool amount_text_out_of_range(const QString& text) {
  const std::optional<double> v = parse_number(text);
  return v && !amount_in_range(*v);
}

namespace detail {

// Reads ASCII bytes without building a QString; the first byte of 0x80 or more sends the whole
// text to parse_number instead.
std::optional<double> parse_number_general(std::string_view utf8) {
  for (const char c : utf8) {
    // Arabic-Indic digits and other white space need the full text rules.
    if (static_cast<unsigned char>(c) >= 0x80) {
      return parse_number(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }
  }
  // The ASCII characters that QString::trimmed removes, so both paths accept the same padding.
  constexpr std::string_view blanks = " \t\n\r\f\v";
  const size_t b = utf8.find_first_not_of(blanks);
  if (b == std::string_view::npos) return std::nullopt;
  return parse_ascii_decimal(utf8.substr(b, utf8.find_last_not_of(blanks) - b + 1));
}

}  // namespace detail

// Refuses any point or exponent, even "5.0", and gives nullopt when the value does not fit in 64
// signed bits.
std::optional<qint64> parse_int(const QString& text) {
  const std::string s = to_ascii_digits(text.trimmed()).toStdString();
  if (!plain_decimal(s, false)) return std::nullopt;
  const char* begin = s.c_str();
  if (*begin == '+') ++begin;
  qint64 v = 0;
  auto res = std::from_chars(begin, s.c_str() + s.size(), v);
  if (res.ec != std::errc() || res.ptr != s.c_str() + s.size()) return std::nullopt;
  return v;
}

QString value_text(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QStringLiteral("None");
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      return number_text(value.toDouble());
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
      return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
      return QString::number(value.toULongLong());
    default:
      return value.toString();
  }
}

// "{}" takes the next argument, "{0}" the one at that index, and "{total}" is looked up in named.
// A lone brace, a missing argument or an unknown name makes the whole result nullopt; surplus
// arguments are ignored.
std::optional<QString> format_braces(const QString& pattern, const QVariantList& args,
                                     const QVariantMap& named) {
  QString out;
  out.reserve(pattern.size() + 16);
  int auto_index = 0;
  bool used_auto = false;
  bool used_numbered = false;
  const int n = pattern.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = pattern[i];
    if (c == '{') {
      // Doubled braces are tested before a field is opened, so "{{0}}" gives the text "{0}".
      if (i + 1 < n && pattern[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      const int close = pattern.indexOf('}', i + 1);
      if (close < 0) return std::nullopt;
      const QString field = pattern.mid(i + 1, close - i - 1);
      if (field.contains('{')) return std::nullopt;
      if (field.isEmpty()) {
        // Automatic and numbered fields may not mix, whichever comes first; the test of used_auto
        // below covers the other order. Named fields go with either.
        if (used_numbered) return std::nullopt;
        used_auto = true;
        if (auto_index >= args.size()) return std::nullopt;
        out += value_text(args[auto_index++]);
      } else if (field[0].isDigit()) {
        bool ok = false;
        const int idx = field.toInt(&ok);
        if (!ok) return std::nullopt;
        if (used_auto) return std::nullopt;
        used_numbered = true;
        if (idx < 0 || idx >= args.size()) return std::nullopt;
        out += value_text(args[idx]);
      } else {
        auto it = named.find(field);
        if (it == named.end()) return std::nullopt;
        out += value_text(it.value());
      }
      i = close;
    } else if (c == '}') {
      if (i + 1 < n && pattern[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      return std::nullopt;
    } else {
      out += c;
    }
  }
  return out;
}

// "\n", "\r" and "\r\n" each end one line. Empty lines inside the text are kept, but a final line
// break adds none: "a\r\n\nb\n" gives "a", "" and "b".
QStringList split_lines(const QString& text) {
  QStringList lines;
  QString cur;
  const int n = text.size();
  for (int i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == '\n' || c == '\r') {
      lines << cur;
      cur.clear();
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.isEmpty()) lines << cur;
  return lines;
}

namespace {

// The writer escapes exactly these characters and the reader unescapes only these, so a change
// here also affects how text already stored is read.
bool is_line_text_special(QChar c) {
  return c == QLatin1Char('\\') || c == QLatin1Char('#') || c == QLatin1Char('|');
}

}  // namespace

// Records {"A#1", "2"} and {"B"} become "A\#1#2 | B", which split_line_records turns back into the
// same fields.
QString join_line_records(const QList<QStringList>& records) {
  // Made on every sale: sized once.
  qsizetype size = 0;
  for (const QStringList& fields : records) {
    for (const QString& field : fields) size += field.size() + 1;
    size += 3;
  }
  LineRecordsText text(size + size / 8);
  for (const QStringList& fields : records) {
    text.record();
    for (const QString& field : fields) text.field(field);
  }
  return text.take();
}

LineRecordsText& LineRecordsText::record() {
  if (any_record_) out_ += QLatin1String(" | ");
  any_record_ = true;
  // The new record's first field must not get a "#" before it.
  any_field_ = false;
  return *this;
}

LineRecordsText& LineRecordsText::field(QStringView text) {
  if (any_field_) out_ += QLatin1Char('#');
  any_field_ = true;
  return add(text);
}

// Adds to the current field without a separator, so a field can be written in several pieces.
LineRecordsText& LineRecordsText::add(QStringView text) {
  // Copied a run of plain characters at a time.
  qsizetype run = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!is_line_text_special(text[i])) continue;
    out_ += text.sliced(run, i - run);
    out_ += QLatin1Char('\\');
    // The run restarts at the special character itself, which is copied after its backslash with
    // the next run: "a#b" goes out as "a", "\" and "#b".
    run = i;
  }
  out_ += text.sliced(run);
  return *this;
}

LineRecordsText& LineRecordsText::add(QLatin1String text) {
  // Digits and signs mostly: copied whole unless a character needs its escape.
  const auto special = [](char c) { return is_line_text_special(QLatin1Char(c)); };
  if (std::none_of(text.begin(), text.end(), special)) {
    out_ += text;
    return *this;
  }
  for (const char c : text) {
    if (special(c)) out_ += QLatin1Char('\\');
    out_ += QLatin1Char(c);
  }
  return *this;
}

// Empty text gives no records; any other text gives at least one record with one field, possibly
// empty.
QList<QStringList> split_line_records(const QString& text) {
  QList<QStringList> records;
  if (text.isEmpty()) return records;
  QStringList record;
  QString field;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    // A backslash before any other character, or at the very end, is ordinary text and is kept.
    if (c == QLatin1Char('\\') && i + 1 < n && is_line_text_special(text[i + 1])) {
      field += text[++i];
    } else if (c == QLatin1Char('#')) {
      record << field;
      field.clear();
    } else if (c == QLatin1Char('|') && field.endsWith(QLatin1Char(' ')) && i + 1 < n &&
               text[i + 1] == QLatin1Char(' ')) {
      // An unescaped "|" between two spaces ends the record, as the first " | " always did.
      field.chop(1);
      record << field;
      records << record;
      record.clear();
      field.clear();
      // Skips the space after the bar, which belongs to the separator and not to the next field.
      ++i;
    } else {
      field += c;
    }
  }
  // No separator follows the last field, so it and its record are added here.
  record << field;
  records << record;
  return records;
}

void LineFields::spill(std::string_view field) {
  // True only for the first field past kInline, so fields left from earlier use are dropped;
  // count_ then grows, and later calls append.
  if (count_ == kInline) spill_.clear();
  spill_.push_back({field.data(), field.size()});
  ++count_;
}

}  // namespace pos

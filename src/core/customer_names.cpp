#include "core/customer_names.h"

#include <unicode/localpointer.h>
#include <unicode/uchar.h>
#include <unicode/uspoof.h>

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/translator.h"

namespace pos {

namespace {

// Where a run of invisible marks alone stood between two letters: read as a space or as nothing,
// as a mark in place of a space reads as the space.
constexpr char32_t kGap = 0x1F;
constexpr char32_t kTatweel = 0x0640;

// Drawn as nothing: Unicode's default-ignorable code points, and control characters.
bool draws_nothing(char32_t c) {
  return u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT) ||
         u_charType(UChar32(c)) == U_CONTROL_CHAR;
}

bool is_mark(char32_t c) { return (U_GET_GC_MASK(UChar32(c)) & U_GC_M_MASK) != 0; }

// How a code point reads: its letters, U' ' for a space, kGap for what draws nothing; nothing
// for a combining mark or tatweel.
using Reading = std::u32string;

// `text` as read, its code points one by one.
void append_read(QStringView text, Reading& out) {
  for (const char32_t c : text.toUcs4()) {
    if (QChar::isSpace(c))
      out += U' ';
    else if (draws_nothing(c))
      out += kGap;
    else if (!is_mark(c) && c != kTatweel)
      out += c;
  }
}

bool only_letters(const Reading& read) {
  return !read.empty() && read.find(U' ') == Reading::npos && read.find(kGap) == Reading::npos;
}

const USpoofChecker* spoof_checker() {
  static const icu::LocalUSpoofCheckerPointer checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::LocalUSpoofCheckerPointer(uspoof_open(&status));
  }();
  return checker.getAlias();
}

// Unicode's confusable skeleton of `text` (UTS #39): a Cyrillic "а" as the Latin one, a Persian
// "ی" as the Arabic "ي", a fullwidth letter as its letter. The text as it is if the library
// gives none.
QString skeleton(const QString& text) {
  const QStringView in(text);
  QVarLengthArray<UChar, 32> out(in.size() + 8);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uspoof_getSkeleton(spoof_checker(), 0, in.utf16(), int32_t(in.size()),
                                      out.data(), int32_t(out.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(length);
    status = U_ZERO_ERROR;
    length = uspoof_getSkeleton(spoof_checker(), 0, in.utf16(), int32_t(in.size()), out.data(),
                                int32_t(out.size()), &status);
  }
  return U_SUCCESS(status) ? QString::fromUtf16(out.data(), length) : text;
}

// A code point's two readings. A skeleton keeps the case it draws: a "0" reads as the capital
// "O", a Cyrillic "Н" as the Latin "H", where the small letter of that capital ("н") has a
// skeleton of its own or none. So its letters are read folded into one case, then as their
// skeleton (`read`), and also as their skeleton first, folded, then as the skeleton of that
// (`other`: "0" as "o", "Н" as "h"); a name matches with either reading of each code point. The
// second is kept only where it differs and both are letters alone, so that the spaces and gaps
// of a name read the same either way.
struct CodePoint {
  Reading read;
  Reading other;
};

// One code point as it reads: its compatibility decomposition (NFKD) without combining marks or
// tatweel, then its readings.
CodePoint read_code_point(char32_t c) {
  Reading letters;
  append_read(QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD), letters);
  const QString text = QString::fromUcs4(letters.data(), qsizetype(letters.size()));
  CodePoint out;
  append_read(skeleton(text.toCaseFolded()), out.read);
  append_read(skeleton(skeleton(text).toCaseFolded()), out.other);
  if (out.other == out.read || !only_letters(out.read) || !only_letters(out.other))
    out.other.clear();
  return out;
}

// The readings of the code points below U+0800 (Latin, Greek, Cyrillic and Arabic among them),
// taken from the libraries once: the customers list reads every customer's name, a code point
// at a time, and a skeleton costs microseconds. Those above are read as they come.
class Readings {
 public:
  Readings() {
    for (char32_t c = 0; c < kTabled; ++c) tabled_[c] = read_code_point(c);
  }

  // `above` holds the reading of a code point above the table. The direction marks and spaces
  // of the punctuation block come often in names: they read without the look-ups.
  const CodePoint& of(char32_t c, CodePoint& above) const {
    if (c < kTabled) return tabled_[c];
    if (QChar::isSpace(c)) return space_;
    if (draws_nothing(c)) return gap_;
    above = read_code_point(c);
    return above;
  }

 private:
  static constexpr char32_t kTabled = 0x0800;
  std::array<CodePoint, kTabled> tabled_;
  const CodePoint space_{U" ", {}};
  const CodePoint gap_{Reading(1, kGap), {}};
};

const Readings& readings() {
  static const Readings all;
  return all;
}

// The code point at `i` of `text`, a surrogate pair as one; `i` moves past it.
char32_t code_point(QStringView text, qsizetype& i) {
  const char32_t c = text[i].unicode();
  if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
    ++i;
    return QChar::surrogateToUcs4(text[i - 1], text[i]);
  }
  return c;
}

// A name as it reads, handed to `take` a step at a time until it answers false: a step is the
// reading of one of its code points, with its other reading when it has one (read_code_point),
// or one letter of it; each run of spaces of any kind one space, a run of what draws nothing
// alone a gap; nothing at either end.
template <class Take>
void read_name(QStringView name, Take take) {
  const Readings& table = readings();
  CodePoint above;
  bool space = false;
  bool gap = false;
  bool started = false;
  const auto one = [](const char32_t& c) { return std::u32string_view(&c, 1); };
  const auto separate = [&] {
    const char32_t between = space ? U' ' : kGap;
    const bool go_on = !started || !(space || gap) || take(one(between), {});
    space = gap = false;
    started = true;
    return go_on;
  };
  for (qsizetype i = 0; i < name.size(); ++i) {
    const CodePoint& read = table.of(code_point(name, i), above);
    if (!read.other.empty()) {
      if (!separate() || !take(read.read, read.other)) return;
      continue;
    }
    for (const char32_t& c : read.read) {
      if (c == U' ') {
        space = true;
      } else if (c == kGap) {
        gap = true;
      } else if (!separate() || !take(one(c), {})) {
        return;
      }
    }
  }
}

// The reserved names as read, gaps left out: the stored ones and those the screens and
// documents show for them in every language (display_translation.h). The tables are the
// program's own, read once.
const std::vector<std::u32string>& reserved_as_read() {
  static const std::vector<std::u32string> all = [] {
    std::vector<std::u32string> out;
    const auto add = [&out](const QString& name) {
      std::u32string read;
      read_name(name, [&read](std::u32string_view letters, std::u32string_view) {
        for (const char32_t c : letters)
          if (c != kGap) read += c;
        return true;
      });
      if (!read.empty() && std::find(out.begin(), out.end(), read) == out.end())
        out.push_back(std::move(read));
    };
    for (const char* stored : {kCashCustomer, kOnlineStoreCustomer, kWalkInCustomer})
      add(QString::fromUtf8(stored));
    const Languages& tables = translator();
    for (const QString& lang : tables.get_all_languages()) {
      for (const char* key :
           {"cash_customer", "dorvane_online_store", "document_walk_in_customer"}) {
        if (const auto shown = tables.text(lang, QString::fromLatin1(key))) add(*shown);
      }
    }
    return out;
  }();
  return all;
}

}  // namespace

// The name as read followed along every reserved name at once, so that most names part from all
// of them within a letter or two. A gap of the name stands for the space a reserved name has
// there, or for nothing: a gap is always followed by a letter, so it is the space exactly where
// the reserved name has one. A code point of two readings may follow a reserved name both
// ways, to two places of it.
bool names_a_reserved_customer(const QString& name) {
  const std::vector<std::u32string>& reserved = reserved_as_read();
  struct Place {
    size_t name;
    size_t at;
    bool operator==(const Place&) const = default;
  };
  QVarLengthArray<Place, 24> places;
  QVarLengthArray<Place, 24> next;
  for (size_t k = 0; k < reserved.size(); ++k) places.append({k, 0});
  // `from` followed along `letters`, kept in `next` unless it parts or is there already.
  const auto follow = [&](Place from, std::u32string_view letters) {
    const std::u32string& r = reserved[from.name];
    for (const char32_t c : letters) {
      const bool here = from.at < r.size();
      if (c == kGap)
        from.at += here && r[from.at] == U' ' ? 1 : 0;
      else if (here && r[from.at] == c)
        ++from.at;
      else
        return;
    }
    // Places come in the order of the reserved names: a duplicate is among the last ones.
    for (qsizetype i = next.size() - 1; i >= 0 && next[i].name == from.name; --i)
      if (next[i] == from) return;
    next.append(from);
  };
  read_name(name, [&](std::u32string_view read, std::u32string_view other) {
    next.clear();
    for (const Place& place : places) {
      follow(place, read);
      if (!other.empty()) follow(place, other);
    }
    places = next;
    return !places.isEmpty();
  });
  for (const Place& place : places)
    if (place.at == reserved[place.name].size()) return true;
  return false;
}

}  // namespace pos

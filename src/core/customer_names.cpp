#include "core/customer_names.h"

#include <unicode/localpointer.h>
#include <unicode/uchar.h>
#include <unicode/uspoof.h>

#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>
#include <string>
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

// `text` with each run of spaces one space, each run of what draws nothing alone one gap, their
// marks and tatweel dropped, nothing at either end.
QString spaced(QStringView text) {
  QString out;
  bool space = false;
  bool gap = false;
  for (const char32_t c : text.toUcs4()) {
    if (QChar::isSpace(c)) {
      space = true;
    } else if (draws_nothing(c)) {
      gap = true;
    } else if (!is_mark(c) && c != kTatweel) {
      if (!out.isEmpty() && (space || gap)) out += QChar(space ? u' ' : char16_t(kGap));
      space = gap = false;
      out += QString::fromUcs4(&c, 1);
    }
  }
  return out;
}

const USpoofChecker* spoof_checker() {
  static const icu::LocalUSpoofCheckerPointer checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    return icu::LocalUSpoofCheckerPointer(uspoof_open(&status));
  }();
  return checker.getAlias();
}

// A name as it reads: its compatibility decomposition (NFKD) without combining marks or
// tatweel, in one case, as Unicode's confusable skeleton (UTS #39) draws its letters, so a
// Cyrillic "а" reads as the Latin one and a Persian "ی" as the Arabic "ي"; what draws nothing
// dropped, each run of spaces one space, a run of invisible marks alone a gap.
std::u32string read_name(const QString& name) {
  const QString letters = spaced(name.normalized(QString::NormalizationForm_KD)).toCaseFolded();
  UErrorCode status = U_ZERO_ERROR;
  QVarLengthArray<UChar, 128> skeleton(letters.size() + 16);
  int32_t length = uspoof_getSkeleton(spoof_checker(), 0, QStringView(letters).utf16(), int32_t(letters.size()),
                                      skeleton.data(), int32_t(skeleton.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    status = U_ZERO_ERROR;
    skeleton.resize(length);
    length = uspoof_getSkeleton(spoof_checker(), 0, QStringView(letters).utf16(), int32_t(letters.size()),
                                skeleton.data(), int32_t(skeleton.size()), &status);
  }
  if (U_FAILURE(status)) return spaced(letters).toStdU32String();
  return spaced(QStringView(skeleton.data(), length)).toStdU32String();
}

// The reserved names as read, gaps left out: the stored ones and those the screens and
// documents show for them in every language (display_translation.h). The tables are the
// program's own, read once.
const std::vector<std::u32string>& reserved_as_read() {
  static const std::vector<std::u32string> all = [] {
    std::vector<std::u32string> out;
    const auto add = [&out](const QString& name) {
      std::u32string read = read_name(name);
      std::erase(read, kGap);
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

// A gap of the name stands for the space a reserved name has there, or for nothing: a gap is
// always followed by a letter, so it is the space exactly where the reserved name has one.
bool reads_as(const std::u32string& name, const std::u32string& reserved) {
  size_t j = 0;
  for (const char32_t c : name) {
    const bool space_here = j < reserved.size() && reserved[j] == U' ';
    if (c == kGap)
      j += space_here ? 1 : 0;
    else if (j < reserved.size() && reserved[j] == c)
      ++j;
    else
      return false;
  }
  return j == reserved.size();
}

}  // namespace

bool names_a_reserved_customer(const QString& name) {
  const std::vector<std::u32string>& reserved = reserved_as_read();
  const std::u32string read = read_name(name);
  return std::any_of(reserved.begin(), reserved.end(),
                     [&](const std::u32string& r) { return reads_as(read, r); });
}

}  // namespace pos

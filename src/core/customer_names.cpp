#include "core/customer_names.h"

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

// Drawn as nothing (Unicode's default-ignorable code points, and control characters): format
// marks (Cf), and the joiner, variation selectors and fillers among the other categories.
bool draws_nothing(char32_t c, QChar::Category category) {
  if (category == QChar::Other_Format || category == QChar::Other_Control) return true;
  return c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x2060 && c <= 0x206F) || c == 0x3164 ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

bool is_mark(QChar::Category category) {
  return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
         category == QChar::Mark_Enclosing;
}

// Reads a name's code points as it shows them, as `read_name` below hands them on. Each code
// point is taken in its compatibility decomposition (NFKD: "è" as "e" and its grave, an Arabic
// presentation form as its letter, a ligature as its letters), whose marks are dropped: the
// order NFKD gives marks does not matter once they go.
template <class Take>
class NameReader {
 public:
  explicit NameReader(Take& take) : take_(take) {}

  // False once `take` answered false.
  bool read(char32_t c) {
    // Most names start in ASCII, where nothing decomposes and no mark is: read without a look-up.
    if (c < 0x80) {
      if (c == U' ' || (c >= 0x09 && c <= 0x0D)) {
        space_ = true;
        return true;
      }
      if (c < 0x20 || c == 0x7F) {
        gap_ = true;
        return true;
      }
      return put(c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c);
    }
    if (c == kTatweel) return true;
    const QChar::Category category = QChar::category(c);
    const bool nothing = draws_nothing(c, category);
    if (is_mark(category) && !nothing) return true;
    if (QChar::isSpace(c)) {
      space_ = true;
      return true;
    }
    if (nothing) {
      gap_ = true;
      return true;
    }
    if (QChar::decompositionTag(c) != QChar::NoDecomposition) {
      const QString parts = QChar::decomposition(c);
      for (qsizetype i = 0; i < parts.size(); ++i)
        if (!read(code_point(parts, i))) return false;
      return true;
    }
    // A fold that decomposes is read in its parts, as the letter's own decomposition would be.
    const char32_t folded = QChar::toCaseFolded(c);
    if (folded != c && QChar::decompositionTag(folded) != QChar::NoDecomposition)
      return read(folded);
    return put(folded);
  }

  // The code point at `i` of `text`, a surrogate pair as one; `i` moves past it.
  static char32_t code_point(QStringView text, qsizetype& i) {
    const char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
      return QChar::surrogateToUcs4(text[i - 1], text[i]);
    }
    return c;
  }

 private:
  // A letter as read, after the space or gap that came before it.
  bool put(char32_t letter) {
    if (started_ && (space_ || gap_) && !take_(space_ ? U' ' : kGap)) return false;
    space_ = gap_ = false;
    started_ = true;
    return take_(letter);
  }

  Take& take_;
  bool space_ = false;
  bool gap_ = false;
  bool started_ = false;
};

// A name as it reads, handed to `take` a code point at a time until it answers false: its
// letters in their compatibility decomposition (NFKD, as QString::normalized gives it) without
// combining marks, in one case, without tatweel; what draws nothing (format marks, control
// characters, the other default-ignorable code points) dropped; each run of spaces of any kind
// one space, a run of invisible marks alone a gap; nothing at either end. Nothing is copied but
// a letter that decomposes: the customers list reads every customer's name.
template <class Take>
void read_name(QStringView name, Take take) {
  NameReader<Take> reader(take);
  for (qsizetype i = 0; i < name.size(); ++i)
    if (!reader.read(NameReader<Take>::code_point(name, i))) return;
}

// The reserved names as read, gaps left out: the stored ones and those the screens and
// documents show for them in every language (display_translation.h). The tables are the
// program's own, read once.
const std::vector<std::u32string>& reserved_as_read() {
  static const std::vector<std::u32string> all = [] {
    std::vector<std::u32string> out;
    const auto add = [&out](const QString& name) {
      std::u32string read;
      read_name(name, [&read](char32_t c) {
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
// the reserved name has one.
bool names_a_reserved_customer(const QString& name) {
  const std::vector<std::u32string>& reserved = reserved_as_read();
  QVarLengthArray<qsizetype, 16> at(qsizetype(reserved.size()), 0);  // -1: parted
  read_name(name, [&](char32_t c) {
    bool any = false;
    for (size_t k = 0; k < reserved.size(); ++k) {
      qsizetype& j = at[qsizetype(k)];
      if (j < 0) continue;
      const std::u32string& r = reserved[k];
      const bool space_here = size_t(j) < r.size() && r[size_t(j)] == U' ';
      if (c == kGap)
        j += space_here ? 1 : 0;
      else if (size_t(j) < r.size() && r[size_t(j)] == c)
        ++j;
      else
        j = -1;
      any = any || j >= 0;
    }
    return any;
  });
  for (size_t k = 0; k < reserved.size(); ++k)
    if (at[qsizetype(k)] == qsizetype(reserved[k].size())) return true;
  return false;
}

}  // namespace pos

#include "core/customer_names.h"

#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/translator.h"

namespace pos {

namespace {

// Where a run of marks alone stood between two letters: read as a space or as nothing, as a mark
// in place of a space reads as the space.
constexpr char32_t kGap = 0x1F;
constexpr char32_t kTatweel = 0x0640;

// A name as it reads, handed to `take` a code point at a time until it answers false: its
// letters in one case, without tatweel, format marks (Unicode Cf: direction marks, joiners, the
// zero-width space) and control characters; each run of spaces of any kind one space, a run of
// marks alone a gap; nothing at either end. Nothing is copied: the customers list reads every
// customer's name.
template <class Take>
void read_name(QStringView name, Take take) {
  bool space = false;
  bool gap = false;
  bool started = false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    char32_t c = name[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(name[i], name[i + 1]);
      ++i;
    }
    if (c == kTatweel) continue;
    if (QChar::isSpace(c)) {
      space = true;
      continue;
    }
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Format || category == QChar::Other_Control) {
      gap = true;
      continue;
    }
    if (started && (space || gap) && !take(space ? U' ' : kGap)) return;
    space = gap = false;
    started = true;
    if (!take(QChar::toCaseFolded(c))) return;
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

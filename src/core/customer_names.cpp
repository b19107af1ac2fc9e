#include "core/customer_names.h"

#include <initializer_list>

#include "core/translator.h"

namespace pos {

namespace {

// Where a run of invisible marks alone stood between two letters: read as a space or as
// nothing, as a mark in place of a space reads as the space.
constexpr char16_t kGap = u'\x1f';
constexpr char32_t kTatweel = 0x0640;

// A name as it reads, in one case: without tatweel, format marks (Unicode Cf: direction marks,
// joiners, the zero-width space) and control characters; each run of spaces of any kind one
// space, a run of marks alone a gap; nothing at either end.
QString as_read(const QString& name) {
  QString out;
  out.reserve(name.size());
  bool space = false;
  bool gap = false;
  for (const char32_t c : name.toUcs4()) {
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
    if (!out.isEmpty() && (space || gap)) out += space ? QChar(u' ') : QChar(kGap);
    space = gap = false;
    out += QString::fromUcs4(&c, 1);
  }
  return out.toCaseFolded();
}

// Whether `name`, as read, is `reserved`, a name as read without gaps: each gap of the name
// stands for the space the reserved name has there, or for nothing. A gap is always followed by
// a letter, so it is the space exactly where the reserved name has one.
bool reads_as(QStringView name, QStringView reserved) {
  qsizetype j = 0;
  for (const QChar c : name) {
    if (c == QChar(kGap)) {
      if (j < reserved.size() && reserved[j] == u' ') ++j;
      continue;
    }
    if (j >= reserved.size() || reserved[j] != c) return false;
    ++j;
  }
  return j == reserved.size();
}

// The reserved names as read: the stored ones and those the screens and documents show for
// them in every language (display_translation.h). The tables are the program's own, read once.
const QStringList& reserved_as_read() {
  static const QStringList all = [] {
    QStringList out;
    const auto add = [&out](const QString& name) {
      const QString read = as_read(name).remove(QChar(kGap));
      if (!read.isEmpty() && !out.contains(read)) out << read;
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

bool names_a_reserved_customer(const QString& name) {
  const QString read = as_read(name);
  if (read.isEmpty()) return false;
  for (const QString& reserved : reserved_as_read())
    if (reads_as(read, reserved)) return true;
  return false;
}

}  // namespace pos

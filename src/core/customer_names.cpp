#include "core/customer_names.h"

#include <initializer_list>

#include "core/translator.h"

namespace pos {

namespace {

// A name as it reads: without invisible marks (direction marks, joiners), its spaces collapsed,
// in one case.
QString as_read(const QString& name) {
  QString out;
  out.reserve(name.size());
  for (const QChar c : name)
    if (c.category() != QChar::Other_Format) out += c;
  return out.simplified().toCaseFolded();
}

}  // namespace

bool names_a_reserved_customer(const QString& name) {
  const QString read = as_read(name);
  if (read.isEmpty()) return false;
  for (const char* stored : {kCashCustomer, kOnlineStoreCustomer, kWalkInCustomer})
    if (as_read(QString::fromUtf8(stored)) == read) return true;
  // The names the screens and documents show for them (display_translation.h).
  const Languages& tables = translator();
  for (const QString& lang : tables.get_all_languages()) {
    for (const char* key : {"cash_customer", "dorvane_online_store", "document_walk_in_customer"}) {
      const auto shown = tables.text(lang, QString::fromLatin1(key));
      if (shown && as_read(*shown) == read) return true;
    }
  }
  return false;
}

}  // namespace pos

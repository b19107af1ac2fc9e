#pragma once
// Customer names the database stores in Arabic whatever the interface language: the program
// writes and matches them as they are; a screen shows them through a translation.

#include <QString>

namespace pos {

// The walk-in customer of a web order without one, as old sales store it too: it never carries
// a debt.
inline constexpr const char* kWalkInCustomer = "نقدي عميل";

// The two customers every database starts with: the cash customer, the sale's customer until
// another is chosen, and the online store's.
inline constexpr const char* kCashCustomer = "العميل النقدي";
inline constexpr const char* kOnlineStoreCustomer = "دورفان (المتجر الالكتروني)";

// One of those two: the sales screen sells to them by their stored names, so neither is renamed
// or deleted, here or by a pull.
inline bool is_built_in_customer(const QString& stored_name) {
  return stored_name == QString::fromUtf8(kCashCustomer) ||
         stored_name == QString::fromUtf8(kOnlineStoreCustomer);
}

// A built-in customer or the walk-in one: names the sales screen and old sales stand for, which
// no other computer's record renames, merges or takes a sale onto.
inline bool is_reserved_customer_name(const QString& stored_name) {
  return is_built_in_customer(stored_name) || stored_name == QString::fromUtf8(kWalkInCustomer);
}

// A name no form gives a customer and no rename from the service takes: a reserved one, or one
// that a reserved customer shows in any interface language ("Cash Customer", "Client Espèces",
// "عميل نقدي", the online store's), in whatever case, with whatever spaces, tatweel, combining
// marks (accents, Arabic vowel marks) or marks that draw nothing (Unicode's default-ignorable
// code points), a mark standing in for a space too, in any compatibility form of its letters
// (compared after NFKD: a decomposed "è", the Arabic presentation forms), and with letters of
// another script that look the same (compared by Unicode's confusable skeletons: a Cyrillic "а"
// in "Cash", the Persian "ی" and "ک" for the Arabic letters, fullwidth letters; a letter's
// skeleton taken before its case is folded too, so that the digit "0" and a Cyrillic or Greek
// capital in a name in capitals count, "CASН CUST0MER"). A customer
// under it would read as one of them on screens and documents. The one match of these names:
// every check of a name that passes for a reserved one asks it.
bool names_a_reserved_customer(const QString& name);

// A customer stored under such a name before the forms and the pulls refused it: an ordinary
// customer to the pulls, which keep her records, who reads as a built-in one on some screens and
// is to be renamed.
inline bool reads_as_reserved_customer(const QString& stored_name) {
  return names_a_reserved_customer(stored_name) && !is_reserved_customer_name(stored_name);
}

}  // namespace pos

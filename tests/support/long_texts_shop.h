#pragma once
// A shop filled as a busy one reads, for the layout audits: long supplier, customer, product and
// user names, amounts in the thousands and millions, full dates with their times, in the rows
// every page lists, and reminders due. The audits fill their pages with it, so a text or figure
// that only a short test text left whole shows cut.

#include <QString>

namespace pos::test {

inline constexpr const char* kLongSupplier = "Entreprise Nour de Distribution Alimentaire";
inline constexpr const char* kLongCustomer = "Boulangerie et Pâtisserie Ben Youcef du Centre-Ville";
// The default administrator's stored name, shown as "Directeur Général" in French.
inline constexpr const char* kDefaultAdminName = "المدير العام";
inline constexpr const char* kLongDate = "2026-12-29 16:32:05";
inline constexpr const char* kLongProductBarcode = "6139876543210";

// Into the current program folder's database; commits. Adds to what is there. Its rows are of
// `stamp` ("yyyy-MM-dd hh:mm:ss"): a page that shows a period of a fixed clock gets them on its
// day.
void seed_long_texts_shop(const QString& stamp = QString::fromUtf8(kLongDate));

// The longest a shop keeper types: a product of 1,250,000 named the same in every language,
// and its supplier.
inline constexpr const char* kCabinetName =
    "Refrigerated display cabinet, stainless steel, four glass doors";
inline constexpr const char* kCabinetBarcode = "6139876543230";
inline constexpr double kCabinetPrice = 1250000;
inline constexpr const char* kCabinetSupplier =
    "Entreprise Nour de Distribution Alimentaire et équipements Frigorifiques";
// Adds the cabinet, its supplier and a cash sale of one cabinet to the long customer, of
// `stamp`; commits and returns the sale's number.
qint64 seed_cabinet_sale(const QString& stamp = QString::fromUtf8(kLongDate));

}  // namespace pos::test

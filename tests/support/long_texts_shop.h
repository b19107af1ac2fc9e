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

// A product's name wider than a document's name column, sold at a price in the millions, and a
// company's name wider than half an A4 page.
inline constexpr const char* kLongProductName =
    "Refrigerated display cabinet, stainless steel, four glass doors";
inline constexpr double kLongProductPrice = 1250000;
inline constexpr const char* kLongCompanyName =
    "Entreprise Nour de Distribution Alimentaire et équipements Frigorifiques";

}  // namespace pos::test
